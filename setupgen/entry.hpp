// One catalogue entry: six keyword = value lines for a kept setup. setupgen writes them to
// standard output; setupfind writes the same text for the setups of its answer, and checks
// setup files against it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue.hpp"

// The most bytes of an entry's six lines.
inline constexpr std::size_t entry_max = 512;

// The line that closes an entry.
inline constexpr char entry_close[] = " /\n";
inline constexpr std::size_t entry_close_len = sizeof entry_close - 1;

// The syn(1) and syn(3) fields (F4.1) of every value of the two synthesizer tables, so that
// each is formatted once rather than once per entry. Candidate c (a position in the
// catalogue's arrays) pairs wlo1 entry c / nwlo2 with wlo2 entry c % nwlo2.
struct syn_fields {
    char wlo1[nwlo1][4];
    char wlo2[nwlo2][4];
};
void put_syn_fields(syn_fields& f, const catalogue& s);

// Writes the entry of candidate c of the catalogue into out, all but its closing line, and
// returns the end.
char* put_catalogue_entry_lines(char* out, const catalogue& s, std::int32_t c);

// The same from the syn fields formatted before.
char* put_catalogue_entry_lines(char* out, const catalogue& s, std::int32_t c, const syn_fields& f);
