// A list of sources, one a line: NAME RA DEC VELOCITY, for a run that looks every line up
// for every source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cells.hpp"
#include "observation.hpp"

inline constexpr int max_sources = 1000;
// Bytes of a source's RA and Dec text kept for the "# " line; a longer one ends in "...".
inline constexpr std::size_t place_max = 64;

struct listed_source {
    source where;           // its text is `place`
    std::int64_t velocity;  // 10^-9 km/s, positive receding
    char name[name_max + 1];
    std::size_t name_len;  // at most name_max bytes, cut between UTF-8 characters
    char place[place_max + 4];
};

// The sources of a run's list, in the order of the file, and the line each stands on.
struct source_list {
    int n;
    listed_source at[max_sources];
    std::uintmax_t line_of[max_sources];
};

// Reads the list in the file at path into list, which is empty before. Blank lines and lines whose
// first non-blank byte is '#' are skipped; the fields of a line are separated by blanks: a name, RA
// and Dec in the forms of read_source (or one field RA,DEC), and the velocity in km/s as
// read_velocity reads it, then optionally blanks and a comment from a '#'. Every bad line is named
// on standard error as "setupfind: FILE:N: why"; after a bad line, or if the file cannot be read or
// lists no source, the run ends with status 2.
void read_sources(const char* path, source_list& list);

// The name of source k for a row or a miss, or nullptr if no list was read.
inline const char* source_name(const source_list& l, int k)
{
    return l.n > 0 ? l.at[k].name : nullptr;
}
inline std::size_t source_name_len(const source_list& l, int k)
{
    return l.n > 0 ? l.at[k].name_len : 0;
}
