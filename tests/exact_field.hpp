// The Fw.d field from a double's exact decimal expansion, in big-integer arithmetic of its own:
// the reference that the sweeps of fixed_field check against.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// The exact decimal expansion of |v|: digits[0] to digits[count - 1], most significant first
// and without leading zeros (none for zero), the last `decimals` of them after the point.
struct exact_decimal {
    char digits[800];  // 2^-1074 has 767 significant digits, DBL_MAX 309
    int count;
    int decimals;
};

namespace exact_detail {

constexpr std::uint32_t base = 1000000000;

// A non-negative integer in base 10^9, least significant limb first.
struct decimal_big {
    std::uint32_t limb[90];
    int size;
};

inline void multiply(decimal_big& x, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < x.size; ++i) {
        carry += std::uint64_t{x.limb[i]} * factor;
        x.limb[i] = static_cast<std::uint32_t>(carry % base);
        carry /= base;
    }
    for (; carry != 0; carry /= base)
        x.limb[x.size++] = static_cast<std::uint32_t>(carry % base);
}

}  // namespace exact_detail

// Finite v only.
inline exact_decimal exact_expansion(double v)
{
    using namespace exact_detail;
    // |v| = m * 2^e with m an integer below 2^53, by frexp rather than by the bits.
    int e = 0;
    const double f = std::frexp(std::fabs(v), &e);
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    e -= 53;

    decimal_big x = {{}, 0};
    for (; m != 0; m /= base)
        x.limb[x.size++] = static_cast<std::uint32_t>(m % base);
    exact_decimal out = {{}, 0, 0};
    if (e >= 0) {
        for (int k = e; k > 0; k -= 29)
            multiply(x, std::uint32_t{1} << (k < 29 ? k : 29));
    } else {
        // m * 2^e = m * 5^-e / 10^-e: the digits of m * 5^-e, -e of them after the point.
        for (int k = -e; k > 0; k -= 13) {
            std::uint32_t five = 1;
            for (int i = 0; i < (k < 13 ? k : 13); ++i)
                five *= 5;
            multiply(x, five);
        }
        out.decimals = -e;
    }
    for (int i = x.size - 1; i >= 0; --i) {
        char nine[10];
        for (int j = 8, t = static_cast<int>(x.limb[i]); j >= 0; --j, t /= 10)
            nine[j] = static_cast<char>('0' + t % 10);
        int j = 0;
        if (i == x.size - 1)
            while (nine[j] == '0')
                ++j;
        for (; j < 9; ++j)
            out.digits[out.count++] = nine[j];
    }
    return out;
}

// Writes into out[0] .. out[w - 1] the Fw.d field of a value whose magnitude has the exact
// expansion x, negative or not. NaN and infinities are for the caller.
inline void exact_field(char* out, const exact_decimal& x, bool negative, int w, int d)
{
    // r: the digits of |v| * 10^d rounded to an integer, ties to even.
    char r[900];
    int n = 0;
    const int drop = x.decimals - d;  // digits that fall behind the last decimal
    if (drop <= 0) {
        std::memcpy(r, x.digits, static_cast<std::size_t>(x.count));
        n = x.count;
        if (n > 0)
            for (int i = 0; i < -drop; ++i)
                r[n++] = '0';
    } else {
        const int keep = x.count - drop;
        for (int i = 0; i < keep; ++i)
            r[n++] = x.digits[i];
        const char first = keep >= 0 && keep < x.count ? x.digits[keep] : '0';
        bool rest = false;
        for (int i = keep + 1 > 0 ? keep + 1 : 0; i < x.count; ++i)
            rest = rest || x.digits[i] != '0';
        const bool odd = keep > 0 && (x.digits[keep - 1] - '0') % 2 == 1;
        if (first > '5' || (first == '5' && (rest || odd))) {
            int i = n - 1;
            for (; i >= 0 && r[i] == '9'; --i)
                r[i] = '0';
            if (i >= 0) {
                ++r[i];
            } else {
                std::memmove(r + 1, r, static_cast<std::size_t>(n));
                r[0] = '1';
                ++n;
            }
        }
    }
    int lead = 0;
    while (lead < n && r[lead] == '0')
        ++lead;
    const bool nonzero = lead < n;

    // The text: sign, integer digits ("0" for none), point, d decimals.
    char text[1000];
    int len = 0;
    if (negative && nonzero)
        text[len++] = '-';
    const int digits = n - lead;
    const int int_digits = digits > d ? digits - d : 0;
    const bool zero_before_point = int_digits == 0;
    if (zero_before_point)
        text[len++] = '0';
    for (int i = 0; i < int_digits; ++i)
        text[len++] = r[lead + i];
    text[len++] = '.';
    for (int i = 0; i < d - digits; ++i)
        text[len++] = '0';
    for (int i = int_digits; i < digits; ++i)
        text[len++] = r[lead + i];
    // The zero before the point goes first when the text is too long, but d = 0 keeps it.
    if (len > w && zero_before_point && d > 0) {
        const int at = negative && nonzero ? 1 : 0;
        std::memmove(text + at, text + at + 1, static_cast<std::size_t>(len - at - 1));
        --len;
    }
    if (len > w) {
        std::memset(out, '*', static_cast<std::size_t>(w));
        return;
    }
    std::memset(out, ' ', static_cast<std::size_t>(w - len));
    std::memcpy(out + w - len, text, static_cast<std::size_t>(len));
}
