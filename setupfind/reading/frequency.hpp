// Frequencies and velocities as typed, read into exact integers: no binary rounding anywhere.
#pragma once

#include <cstdint>

#include <erfam.h>  // ERFA_CMPS

#include "decimal_scan.hpp"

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

// d, digits with an optional point, in MHz (shift 3) or GHz (shift 6), as a frequency. False if
// it is 10^9 MHz or more: f is then left as it was.
bool frequency_of(const decimal& d, int shift, frequency& f);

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
