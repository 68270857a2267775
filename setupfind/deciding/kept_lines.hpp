// The lines of a run kept in memory, for the answers that need them all at once: a plan of
// setups, or a picture. With a list of sources a line is kept once for each source, as one
// item of its own; its name is kept once for them all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plan.hpp"

// The most items kept: lines, or with a list of sources (source, line) pairs. Every kept item
// goes into one plan, so the plan's limit is the same.
inline constexpr std::size_t max_kept_lines = max_plan_lines;

struct kept_line {
    std::int64_t rest_khz;
    std::uint32_t name_at;  // its name, in the pool of names
    std::uint32_t name_len;
    int source;  // the listed source it is shifted for, 0 without a list
    bool held;   // some setup holds it
};

// Keeps the name of the line whose items come next, back to back with the names before it;
// false if there is no memory for it.
bool keep_name(const char* name, std::size_t name_len);

// Keeps an item of the line whose name was kept last, and its sky frequency low .. high (or
// its lowest and highest over a window); false if max_kept_lines are kept already.
bool keep_line(const kept_line& l, std::int64_t low, std::int64_t high);

std::size_t kept_count();
const kept_line& kept(std::size_t i);
const char* kept_name(const kept_line& l);
// The sky ranges of the items, in the order kept, for make_plan to set their setups.
plan_line* kept_ranges();
