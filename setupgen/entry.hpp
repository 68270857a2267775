// One catalogue entry: six keyword = value lines for a kept setup. setupgen writes them to
// standard output; setupfind writes the same text for the setups of its answer, and checks
// setup files against it.
#pragma once

#include <cstddef>
#include <cstdint>

struct catalogue;

// The most bytes of an entry's six lines.
inline constexpr std::size_t entry_max = 512;

// The line that closes an entry.
inline constexpr char entry_close[] = " /\n";
inline constexpr std::size_t entry_close_len = sizeof entry_close - 1;

// Writes the entry of one setup into out, all but its closing line, and returns the end.
// name is the seven-character setup name; frequencies are in MHz, syn1 and syn3 in GHz.
char* put_entry_lines(char* out, const char name[7], float rflow, float rfhigh, float lo1,
                      float syn1, float syn3, float if1low, float if1high);

// The same for candidate c (a position in c's arrays, candidate c + 1) of the catalogue.
char* put_catalogue_entry_lines(char* out, const catalogue& s, std::int32_t c);

// Writes the entry of one setup, closing line included, to standard output. A failed write
// ends the run with a diagnostic.
void write_entry(const char name[7], float rflow, float rfhigh, float lo1, float syn1, float syn3,
                 float if1low, float if1high);
