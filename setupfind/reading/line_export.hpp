// The line-search service's colon-separated export as a line list: a header line naming the
// columns, then a row per transition, its cells split at ':'.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frequency.hpp"

// Where the columns that setupfind reads stand in a row, counted from 0, and how many cells a
// row has.
struct export_columns {
    int cells;
    int species;    // Species
    int freq;       // Freq-GHz(rest frame,redshifted): the calculated frequency
    int measured;   // Meas Freq-GHz(rest frame,redshifted)
    int qns;        // Resolved QNs
    int intensity;  // CDMS/JPL Intensity: log10, as LGINT
    int eu;         // E_U (K)
};

// Whether a list's first line that is not blank or a comment is the export's header: cells
// split at ':', the first "Species", and every column above named once. Sets h.
bool read_export_header(const char* text, std::size_t len, export_columns& h);

enum class export_fault {
    none,
    cells,           // not as many cells as the header
    no_frequency,    // neither frequency given
    freq,            // the frequency is not digits with an optional point
    freq_too_large,  // 10^9 MHz or more
    freq_zero,
    intensity,  // a value given that is not a number
    eu,
};

struct export_row {
    frequency freq;  // the measured frequency if the row has one, else the calculated one
    bool has_lgint;
    std::int64_t lgint;  // in units of 10^-9, digits beyond cut toward -infinity
    bool has_eu;
    double eu;            // K, the double nearest to the cell's value
    const char* species;  // the cells of the name, without blanks around them
    std::size_t species_len;
    const char* qns;
    std::size_t qns_len;
};

// Reads a row of the export whose header gave h; the first fault in the order above.
export_fault read_export_row(const export_columns& h, const char* text, std::size_t len,
                             export_row& r);

// Why read_export_row refused a row.
const char* export_fault_text(export_fault f);

// The row's name: Species, a blank, Resolved QNs (either alone if the other is empty), cut
// at room bytes (never inside a UTF-8 character). Returns its length.
std::size_t put_export_name(char* out, std::size_t room, const export_row& r);
