// The species directory that comes with the catalogues: a species' name by its tag, and its
// partition function at the temperatures the directory gives.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t max_species = 16384;

// Bytes of a species' name at most: the widest NAME cell of the tabular directory.
inline constexpr std::size_t species_name_max = 32;

// Temperatures a directory gives its partition function at, at most.
inline constexpr int max_partition_points = 11;

enum class species_status {
    ok,
    header,  // the tabular directory's header line, taken
    bad_tag,
    no_name,
    full,
    twice,
    cells,       // a row of the tabular directory without its 14 cells
    long_name,   // a NAME longer than species_name_max
    bad_header,  // a tabular first line that does not name the columns
};

// The two layouts of a directory, told by its first line that is not blank: by column (TAG,
// NAME, NLINE, seven log10 Q at 300 to 9.375 K), or a table of cells split by '|' under a
// header line that starts with "TAG" and names the temperature of each log10 Q.
enum class directory_form { unknown, columns, table };

struct species_entry {
    std::int32_t tag;
    std::uintmax_t line;  // where the directory gives it
    unsigned char len;
    bool garbled;         // a partition-function cell is no number: none of them is used
    std::uint16_t has_q;  // bit i: lg_q[i] is given
    char name[species_name_max];
    double lg_q[max_partition_points];  // log10 Q at the directory's kelvin[i]
};

// The species read, in ascending order of tag for a binary search, and the place of the last
// one asked for: the lines of one species come together, so it is asked for again.
struct species_directory {
    std::size_t n;
    species_entry all[max_species];
    std::size_t last;
    directory_form form;
    bool header;                          // a table's header line was read
    int points;                           // how many temperatures a line may give
    double kelvin[max_partition_points];  // the temperatures, as the directory orders them
};

// Takes line number `line` of the directory into d; the first line decides d's form.
// By column: TAG (I6, columns 1-6), a blank, NAME (A13, columns 8-20), NLINE (I6, 21-26) and
// seven log10 Q (F7.4 each, 27-75) at 300, 225, 150, 75, 37.5, 18.75 and 9.375 K. A line whose
// columns 21-26 are no integer was written with a NAME of 14 bytes (8-21). As a table: TAG,
// NAME, NLINE and eleven log10 Q cells, "---" where one is missing. A line may stop before its
// partition function or any part of it: it still names its species. A partition-function
// field that is neither blank, "---" nor a number makes the species' partition function
// unusable, never the line. The name is kept without the blanks at either end. A tag taken
// already is refused as twice, with first set to the line that gave it.
species_status add_species(species_directory& d, const char* text, std::size_t len,
                           std::uintmax_t line, std::uintmax_t& first);

// Why add_species refused a line in a directory of form f; for twice, the caller says where
// the tag stands.
const char* species_fault_text(species_status s, directory_form f = directory_form::columns);

// Reads the directory at path into d, a line of it at a time (blank ones skipped) as
// add_species takes them, and says what is wrong with each line it refuses. Returns whether it
// refused any; a file that cannot be opened or read, or that holds no line at all, ends the
// program.
bool read_species(const char* path, species_directory& d);

// The species with this tag; nullptr if the directory has none.
const species_entry* find_species(species_directory& d, std::int32_t tag);

// The name of the species with this tag, and its length; nullptr if the directory has none.
const char* species_name(species_directory& d, std::int32_t tag, std::size_t& len);

enum class partition_status { ok, none, garbled, below, above };

// log10 Q at kelvin for species s of d, interpolated linearly in log10 T between the two
// nearest temperatures the directory gives for it (exactly the given value at one of them).
// none: no partition function given; garbled: a field of it is no number; below, above:
// kelvin lies outside the temperatures given, and low and high are set to them.
partition_status lg_partition(const species_directory& d, const species_entry& s, double kelvin,
                              double& lg_q, double& low, double& high);
