// Frequencies and velocities as typed, read into exact integers: no binary rounding anywhere.
#pragma once

#include <cstdint>

#include <erfam.h>  // ERFA_CMPS

// The blanks of a frequency's text: spaces and tabs.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// p moved past the blanks at it, up to end.
inline const char* skip_blanks(const char* p, const char* end)
{
    while (p < end && is_blank(*p))
        ++p;
    return p;
}

// begin .. end without the blanks at either end.
inline void trim_blanks(const char*& begin, const char*& end)
{
    begin = skip_blanks(begin, end);
    while (end > begin && is_blank(end[-1]))
        --end;
}

enum class number_status {
    ok,
    bad_syntax,    // not digits with an optional point, or followed by something else
    unknown_unit,  // a word ending in "hz" other than MHz and GHz
    too_large,     // 10^9 MHz or more: f.zero is still set
};

// A frequency read from digits with an optional decimal point and an optional unit.
struct frequency {
    std::int64_t khz = 0;    // rounded once to a whole kHz, exact ties to even
    std::uint64_t nano = 0;  // in units of 10^-9 MHz, the digits beyond cut off
    bool zero = true;        // every digit is 0
};

// Reads a frequency from text[0] .. end[-1]: digits with an optional point (at least one
// digit), then optional blanks or tabs, then optionally the unit MHz (the default) or GHz
// in any case. On ok, rest points past the number and its unit (at the end, a blank or a
// tab); anything else there is for the caller to judge. On unknown_unit, word and
// word_end span the unit as typed.
number_status read_frequency(const char* text, const char* end, frequency& f, const char*& rest,
                             const char*& word, const char*& word_end);

// The speed of light in units of 10^-9 km/s.
inline constexpr std::int64_t light_speed = static_cast<std::int64_t>(ERFA_CMPS) * 1000000;

enum class velocity_status { ok, bad_syntax, too_fast };

// Reads a radial velocity in km/s from a NUL-terminated text: an optional sign, then digits
// with an optional point, blanks around them allowed. v is in units of 10^-9 km/s, the digits
// beyond cut off. too_fast: at or beyond the speed of light either way.
velocity_status read_velocity(const char* text, std::int64_t& v);
