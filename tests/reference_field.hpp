// A second, independent route to the Fw.d field: printf's exact rounding plus the field rules.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

// glibc's %.*f rounds the exact binary value, ties to even, so only the
// field's own rules are added here.
inline std::string reference_field(double v, int w, int d)
{
    std::string stars(static_cast<std::size_t>(w), '*');
    if (!std::isfinite(v))
        return stars;
    char buf[2048];
    std::snprintf(buf, sizeof buf, "%.*f", d, std::fabs(v));
    std::string text = buf;
    if (d == 0)
        text += '.';
    const bool nonzero = text.find_first_of("123456789") != std::string::npos;
    const std::string sign = std::signbit(v) && nonzero ? "-" : "";
    if (sign.size() + text.size() > static_cast<std::size_t>(w) && d > 0 && text[0] == '0')
        text.erase(0, 1);  // the zero before the point goes first
    text = sign + text;
    if (text.size() > static_cast<std::size_t>(w))
        return stars;
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}
