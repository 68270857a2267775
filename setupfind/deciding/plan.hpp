// The fewest setups that observe a whole line list, each line at every instant of its window.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "lookup.hpp"

// The most lines a plan is made for.
inline constexpr std::size_t max_plan_lines = 100000;

// A line to observe: the sky frequencies it takes over the observing window, in kHz (low ==
// high for a single instant). A setup holds it with margin m if rf1 + m <= low and
// high <= rf2 - m. Lines of several sources may have windows of any widths, one inside
// another's. (No default values: an array of them is zero bytes, which take no room in the
// program file.)
struct plan_line {
    std::int64_t low;
    std::int64_t high;
    int setup;  // set by make_plan: the plan's setup that holds it best, or -1 for a miss
};

struct plan {
    int n = 0;                // setups in the plan
    int setup[max_setups];    // their positions in the catalogue, ascending
    std::int64_t margin = 0;  // the smallest margin of a line in its setup (0 with no setup)
    std::size_t held = 0;     // lines held; the others are misses
};

// How far inside setup s line l lies: its distance to the nearer edge at the worst instant
// (negative if it leaves the setup). Inline: a picture without a plan asks it of every
// setup for every line.
inline std::int64_t line_margin(const setup_table& t, int s, const plan_line& l)
{
    return std::min(l.low - t.rf1[s], t.rf2[s] - l.high);
}

// Finds the fewest setups of t (whose rf2 ascend with their rf1, as in the catalogue, where
// every setup spans 512 MHz) that together hold, with at least margin kHz, every line of
// lines[0..n) that some setup holds so; among plans of that size the one whose smallest line
// margin is largest, then the one whose setups' First IFs start nearest 14200 MHz (their
// if1_offset values as a sorted list, compared in order), then the one of the earliest
// catalogue positions (sorted, compared in order). Sets each line's setup to the plan's
// setup that holds it best, as goes_before orders them. order is storage for n indices
// (n <= max_plan_lines); on return, order[0..p.held) are the held lines grouped by setup in
// catalogue order and in input order within a setup, and order[p.held..n) are the misses in
// input order. Allocates nothing.
void make_plan(const setup_table& t, std::int64_t margin, plan_line* lines, std::size_t n,
               int* order, plan& p);
