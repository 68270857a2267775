// The answer of a run drawn as an SVG picture: each setup's sky band with its IF axes, the
// lines it holds marked at their sky frequencies, and the lines that none holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lookup.hpp"

// A line marked in one setup: the sky frequency its row shows, its sky range over the
// observing window (low == high for one instant), its margin, its name, and the name of the
// listed source it is shifted for (nullptr without a list).
struct svg_mark {
    int setup;
    std::int64_t sky_khz;
    std::int64_t low_khz;
    std::int64_t high_khz;
    std::int64_t margin_khz;
    const char* name;
    std::size_t name_len;
    const char* source;
    std::size_t source_len;
};

// A line that no setup holds: its rest frequency (negative for one of 10^9 MHz or more,
// too large to hold in kHz), its name and its source's, as for a mark.
struct svg_miss {
    std::int64_t rest_khz;
    const char* name;
    std::size_t name_len;
    const char* source;
    std::size_t source_len;
};

struct svg_picture {
    const int* setups;  // in the order drawn
    int nsetups;
    const svg_mark* marks;  // grouped by setup, in the order of setups
    int nmarks;
    const svg_miss* misses;
    int nmisses;
    const char* title;
    // The lines of plain text under the title, each from caption(i) (nullptr: empty) before
    // the next is asked for.
    int ncaptions;
    const char* (*caption)(int i);
};

// Writes the picture to standard output.
void write_svg(const setup_table& t, const svg_picture& p);

// The x of a sky frequency in a setup's band, in hundredths of a pixel: the band starts
// band_left pixels from the left at rf1 and runs band_width pixels to rf2, 512 MHz.
inline constexpr int band_left = 120;
inline constexpr int band_width = 720;
std::int64_t band_x(const setup_table& t, int setup, std::int64_t khz);
