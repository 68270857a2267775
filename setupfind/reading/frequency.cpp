// Frequencies and velocities as typed, read into exact integers: no binary rounding anywhere.
// The decimal scan finds the digits; a frequency's unit is the word after them, and its kHz
// and 10^-9 MHz are the digits with the point moved, the kHz rounded once.
#include "frequency.hpp"

#include <cstddef>
#include <cstring>

#include "multiply_64x64.hpp"

namespace {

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

// A frequency's number: digits with an optional point.
constexpr decimal_form plain{false, decimal_point::optional, false};

// Divides hi * 2^64 + lo by d, bit by bit. Requires d < 2^63 and a quotient below 2^64.
std::uint64_t divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& rem)
{
    std::uint64_t q = 0;
    rem = 0;
    for (int i = 127; i >= 0; --i) {
        const std::uint64_t bit = i >= 64 ? (hi >> (i - 64)) & 1 : (lo >> i) & 1;
        rem = (rem << 1) | bit;
        if (rem >= d) {
            rem -= d;
            if (i < 64)
                q |= std::uint64_t{1} << i;
        }
    }
    return q;
}

}  // namespace

number_status read_frequency(const char* text, const char* end, frequency& f, const char*& rest,
                             const char*& word, const char*& word_end)
{
    const char* p = text;
    decimal d;
    if (!scan_decimal(p, end, plain, d))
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
    f.zero = is_zero(d);
    if (!frequency_of(d, shift, f))
        return number_status::too_large;
    return number_status::ok;
}

bool frequency_of(const decimal& d, int shift, frequency& f)
{
    // Below 10^12 kHz, the value in 10^-9 MHz has at most 18 digits.
    if (d.whole_digits() + shift > 12)
        return false;
    f.khz = static_cast<std::int64_t>(rounded_whole(d, shift));
    f.nano = shifted_whole(d, shift + 6);
    f.zero = is_zero(d);
    return true;
}

velocity_status read_velocity(const char* text, std::int64_t& v)
{
    const char* p = text;
    const char* end = p + std::strlen(p);
    trim_blanks(p, end);
    decimal d;
    if (!read_decimal(p, end, decimal_form{true, decimal_point::optional, false}, d))
        return velocity_status::bad_syntax;
    if (d.whole_digits() > 6)  // 10^6 km/s or more
        return velocity_status::too_fast;
    // Cut to 10^-9 km/s: a value at c with more digits beyond is still too fast, and one
    // cut below c was below it.
    const auto magnitude = static_cast<std::int64_t>(shifted_whole(d, 9));
    if (magnitude >= light_speed)
        return velocity_status::too_fast;
    v = d.negative ? -magnitude : magnitude;
    return velocity_status::ok;
}

std::int64_t sky_khz(const frequency& f, std::int64_t v)
{
    if (v == 0)
        return f.khz;
    // sky in kHz = nano * (c - v) / (c * 10^6): first divide by c, then by 10^6,
    // keeping what the first division left over for the rounding.
    const auto factor = static_cast<std::uint64_t>(light_speed - v);
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    mul_64x64(f.nano, factor, hi, lo);
    std::uint64_t left = 0;
    const std::uint64_t q = divide(hi, lo, static_cast<std::uint64_t>(light_speed), left);
    const std::uint64_t million = 1000000;
    const std::uint64_t khz = q / million;
    const std::uint64_t r = q % million;
    const bool up = r > million / 2 || (r == million / 2 && (left != 0 || khz % 2 != 0));
    return static_cast<std::int64_t>(up ? khz + 1 : khz);
}
