// The species directory that comes with the catalogues: a species' name by its tag.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t max_species = 16384;

enum class species_status { ok, bad_tag, no_name, full, twice };

struct species_entry {
    std::int32_t tag;
    std::uintmax_t line;  // where the directory gives it
    unsigned char len;
    char name[14];
};

// The species read, in ascending order of tag for a binary search, and the place of the last
// one asked for: the lines of one species come together, so it is asked for again.
struct species_directory {
    std::size_t n;
    species_entry all[max_species];
    std::size_t last;
};

// Takes line number `line` of the directory into d: TAG (I6, columns 1-6), a blank, NAME (A14,
// columns 8-21), then NLINE and the partition function, which setupfind does not read. The
// name is kept without the blanks at either end. A tag taken already is refused as twice,
// with first set to the line that gave it.
species_status add_species(species_directory& d, const char* text, std::size_t len,
                           std::uintmax_t line, std::uintmax_t& first);

// Why add_species refused a line; for twice, the caller says where the tag stands.
const char* species_fault_text(species_status s);

// Reads the directory at path into d, a line of it at a time (blank ones skipped) as
// add_species takes them, and says what is wrong with each line it refuses. Returns whether it
// refused any; a file that cannot be opened or read, or that holds no line at all, ends the
// program.
bool read_species(const char* path, species_directory& d);

// The name of the species with this tag, and its length; nullptr if the directory has none.
const char* species_name(species_directory& d, std::int32_t tag, std::size_t& len);
