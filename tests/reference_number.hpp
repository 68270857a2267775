// A second, independent route to the number field: a regular expression for its rules and the
// field rewritten, implied point included, in the syntax of the C library's strtod and strtof.
#pragma once

#include <cstddef>
#include <regex>
#include <string>

#include "number_field.hpp"

struct reference_number {
    bool valid = false;    // the field keeps every rule
    std::string c_number;  // when valid: the same value as strtod reads it
};

inline reference_number reference_read(const char* text, std::size_t size)
{
    // Sign, digits with at most one point, then an exponent: a letter and a
    // signed or unsigned integer, or a sign and an integer.
    static const std::regex grammar(
        R"(([+-]?)([0-9]*)(\.?)([0-9]*)(?:[EeDd]([+-]?[0-9]+)|([+-][0-9]+))?)");

    std::string compact;  // the field without its blanks
    for (std::size_t i = 0; i < size && i < number_field_width; ++i)
        if (text[i] != ' ')
            compact += text[i];
    if (compact.empty())
        return {true, "0"};

    std::smatch m;
    if (!std::regex_match(compact, m, grammar) || m[2].length() + m[4].length() == 0)
        return {};
    std::string mantissa = m[2].str() + m[3].str() + m[4].str();
    if (m[3].length() == 0) {
        // Without a point the last three digits are decimals.
        const std::string digits =
            std::string(mantissa.size() < 3 ? 3 - mantissa.size() : 0, '0') + mantissa;
        mantissa = digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
    }
    const std::string exponent = m[5].matched ? m[5].str() : m[6].matched ? m[6].str() : "0";
    return {true, m[1].str() + mantissa + "e" + exponent};
}
