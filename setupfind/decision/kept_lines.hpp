// The lines of a run kept in memory, for the answers that need them all at once: a plan of
// setups, or a picture.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t max_kept_lines = 100000;

struct kept_line {
    std::int64_t rest_khz;
    std::int64_t low_khz;  // the sky frequency, or its lowest and highest over a window
    std::int64_t high_khz;
    std::uint32_t name_at;  // its name, in the pool of names
    std::uint32_t name_len;
    bool held;  // some setup holds it
};

// Keeps a line; false if max_kept_lines are kept already.
bool keep_line(const kept_line& l, const char* name, std::size_t name_len);

std::size_t kept_count();
const kept_line& kept(std::size_t i);
const char* kept_name(const kept_line& l);
