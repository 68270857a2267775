// Frequencies and velocities as typed, read into exact integers: no binary rounding anywhere.
#include "frequency.hpp"

#include <cstddef>
#include <cstring>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the word [w, e) is the lowercase text s in any case.
bool word_is(const char* w, const char* e, const char* s)
{
    const auto n = static_cast<std::size_t>(e - w);
    if (std::strlen(s) != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (lower(w[i]) != s[i])
            return false;
    }
    return true;
}

bool ends_in_hz(const char* w, const char* e)
{
    return e - w >= 2 && lower(e[-2]) == 'h' && lower(e[-1]) == 'z';
}

// The digits of a decimal number, with the point moved right by some places.
struct decimal {
    const char* whole;  // integer digits, leading zeros skipped
    const char* whole_end;
    const char* frac;  // digits after the point
    const char* frac_end;

    // Digit i of the fraction, counted from 0; zero past its end.
    [[nodiscard]] char frac_digit(std::ptrdiff_t i) const
    {
        return i < frac_end - frac ? frac[i] : '0';
    }
};

// The integer part of d times 10^shift, the fraction digits beyond cut off. Requires it to
// have at most 18 digits.
std::uint64_t shifted_whole(const decimal& d, int shift)
{
    std::uint64_t v = 0;
    for (const char* p = d.whole; p < d.whole_end; ++p)
        v = v * 10 + static_cast<std::uint64_t>(*p - '0');
    for (int i = 0; i < shift; ++i)
        v = v * 10 + static_cast<std::uint64_t>(d.frac_digit(i) - '0');
    return v;
}

// Rounds d times 10^shift to an integer, an exact tie going to the even one.
std::int64_t rounded(const decimal& d, int shift)
{
    auto v = static_cast<std::int64_t>(shifted_whole(d, shift));
    const char first = d.frac_digit(shift);
    bool up = first > '5';
    if (first == '5') {
        bool beyond = false;
        for (const char* p = d.frac + shift + 1; p < d.frac_end; ++p)
            beyond = beyond || *p != '0';
        up = beyond || v % 2 != 0;
    }
    return up ? v + 1 : v;
}

// Reads digits with an optional point, at least one digit, and moves p past them.
bool read_decimal(const char*& p, const char* end, decimal& d)
{
    const char* begin = p;
    while (p < end && is_digit(*p))
        ++p;
    d.whole_end = p;
    d.frac = d.frac_end = p;
    if (p < end && *p == '.') {
        d.frac = ++p;
        while (p < end && is_digit(*p))
            ++p;
        d.frac_end = p;
    }
    if (d.whole_end == begin && d.frac_end == d.frac)
        return false;
    d.whole = begin;
    while (d.whole < d.whole_end && *d.whole == '0')
        ++d.whole;
    return true;
}

}  // namespace

number_status read_frequency(const char* text, const char* end, frequency& f, const char*& rest,
                             const char*& word, const char*& word_end)
{
    const char* p = text;
    decimal d{};
    if (!read_decimal(p, end, d))
        return number_status::bad_syntax;
    const char* after = p;
    p = skip_blanks(p, end);
    const char* w = p;
    while (p < end && !is_blank(*p))
        ++p;
    int shift = 3;  // MHz to kHz
    rest = after;
    if (w != p) {
        if (word_is(w, p, "mhz")) {
            rest = p;
        } else if (word_is(w, p, "ghz")) {
            shift = 6;
            rest = p;
        } else if (ends_in_hz(w, p)) {
            word = w;
            word_end = p;
            return number_status::unknown_unit;
        } else if (w == after) {
            return number_status::bad_syntax;  // a word stuck to the number
        }
    }
    f.zero = d.whole == d.whole_end;
    for (const char* q = d.frac; q < d.frac_end; ++q)
        f.zero = f.zero && *q == '0';
    // Below 10^12 kHz, the value in 10^-9 MHz has at most 18 digits.
    if ((d.whole_end - d.whole) + shift > 12)
        return number_status::too_large;
    f.khz = rounded(d, shift);
    f.nano = shifted_whole(d, shift + 6);
    return number_status::ok;
}

velocity_status read_velocity(const char* text, std::int64_t& v)
{
    const char* p = text;
    const char* end = p + std::strlen(p);
    trim_blanks(p, end);
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    decimal d{};
    if (!read_decimal(p, end, d) || p != end)
        return velocity_status::bad_syntax;
    if (d.whole_end - d.whole > 6)  // 10^6 km/s or more
        return velocity_status::too_fast;
    // Cut to 10^-9 km/s: a value at c with more digits beyond is still too fast, and one
    // cut below c was below it.
    const auto magnitude = static_cast<std::int64_t>(shifted_whole(d, 9));
    if (magnitude >= light_speed)
        return velocity_status::too_fast;
    v = negative ? -magnitude : magnitude;
    return velocity_status::ok;
}
