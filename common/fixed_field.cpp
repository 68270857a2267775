// Exact Fw.d formatting: the binary value is scaled by 10^d in integer arithmetic and rounded once.
#include "fixed_field.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// An unsigned integer of up to 16 * 32 bits, least significant limb first.
// Large enough for m * 2^e * 10^d with m < 2^53, m * 2^e < 10^64 and d < 64.
struct wide {
    std::uint32_t limb[16];
    int size;  // limbs in use; the top one is non-zero, size 0 means zero
};

void trim(wide& x)
{
    while (x.size > 0 && x.limb[x.size - 1] == 0)
        --x.size;
}

void set_u64(wide& x, std::uint64_t v)
{
    x.limb[0] = static_cast<std::uint32_t>(v);
    x.limb[1] = static_cast<std::uint32_t>(v >> 32);
    x.size = 2;
    trim(x);
}

void mul_small(wide& x, std::uint32_t f)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < x.size; ++i) {
        std::uint64_t t = std::uint64_t{x.limb[i]} * f + carry;
        x.limb[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0)
        x.limb[x.size++] = static_cast<std::uint32_t>(carry);
}

void mul_pow10(wide& x, int d)
{
    static const std::uint32_t pow10[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
    for (; d >= 9; d -= 9)
        mul_small(x, pow10[9]);
    mul_small(x, pow10[d]);
}

void shift_left(wide& x, int bits)
{
    if (x.size == 0)
        return;
    const int limbs = bits / 32;
    const int rest = bits % 32;
    int top = x.size + limbs;
    x.limb[top] = 0;
    for (int i = x.size - 1; i >= 0; --i) {
        const std::uint64_t t = std::uint64_t{x.limb[i]} << rest;
        x.limb[i + limbs + 1] |= static_cast<std::uint32_t>(t >> 32);
        x.limb[i + limbs] = static_cast<std::uint32_t>(t);
    }
    for (int i = 0; i < limbs; ++i)
        x.limb[i] = 0;
    x.size = top + 1;
    trim(x);
}

int bit_length(const wide& x)
{
    if (x.size == 0)
        return 0;
    int bits = (x.size - 1) * 32;
    for (std::uint32_t top = x.limb[x.size - 1]; top != 0; top >>= 1)
        ++bits;
    return bits;
}

bool bit(const wide& x, int n)
{
    return n / 32 < x.size && ((x.limb[n / 32] >> (n % 32)) & 1U) != 0;
}

bool any_bit_below(const wide& x, int n)
{
    for (int i = 0; i < n / 32 && i < x.size; ++i)
        if (x.limb[i] != 0)
            return true;
    const int rest = n % 32;
    return rest != 0 && n / 32 < x.size && (x.limb[n / 32] & ((1U << rest) - 1U)) != 0;
}

// x = x / 2^bits rounded to nearest, ties to even.
void shift_right_rounded(wide& x, int bits)
{
    if (bits <= 0)
        return;
    const bool half = bit(x, bits - 1);
    const bool sticky = any_bit_below(x, bits - 1);
    const int limbs = bits / 32;
    const int rest = bits % 32;
    int size = 0;
    for (int i = limbs; i < x.size; ++i) {
        const std::uint32_t next = i + 1 < x.size ? x.limb[i + 1] : 0;
        const std::uint64_t pair = (std::uint64_t{next} << 32) | x.limb[i];
        x.limb[size++] = static_cast<std::uint32_t>(pair >> rest);
    }
    x.size = size;
    trim(x);
    if (half && (sticky || bit(x, 0))) {
        x.limb[x.size] = 0;
        int i = 0;
        while (++x.limb[i] == 0)
            ++i;
        if (i == x.size)
            ++x.size;
    }
}

std::uint32_t divide_small(wide& x, std::uint32_t divisor)
{
    std::uint64_t rem = 0;
    for (int i = x.size - 1; i >= 0; --i) {
        const std::uint64_t t = (rem << 32) | x.limb[i];
        x.limb[i] = static_cast<std::uint32_t>(t / divisor);
        rem = t % divisor;
    }
    trim(x);
    return static_cast<std::uint32_t>(rem);
}

// Writes the decimal digits of x, most significant first, into digits[];
// returns how many (none for zero).
int decimal_digits(wide x, char digits[])
{
    char reversed[160];
    int n = 0;
    while (x.size > 0) {
        std::uint32_t chunk = divide_small(x, 1000000000U);
        for (int i = 0; i < 9; ++i, chunk /= 10)
            reversed[n++] = static_cast<char>('0' + chunk % 10);
    }
    while (n > 0 && reversed[n - 1] == '0')
        --n;
    for (int i = 0; i < n; ++i)
        digits[i] = reversed[n - 1 - i];
    return n;
}

char* stars(char* out, int w)
{
    std::memset(out, '*', static_cast<std::size_t>(w));
    return out + w;
}

}  // namespace

char* fixed_field(char* out, double v, int w, int d)
{
    // The point alone takes one character, so d >= w never fits; nor does a
    // value of 10^64 or more, whose integer part alone has over 64 digits.
    const double a = std::fabs(v);
    if (!(a < 1e64) || d >= w)
        return stars(out, w);

    // a = m * 2^e exactly, m a 53-bit integer.
    int e = 0;
    const double f = std::frexp(a, &e);
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    e -= 53;

    // n = a * 10^d rounded to an integer.
    wide n = {{}, 0};
    set_u64(n, m);
    mul_pow10(n, d);
    if (e >= 0)
        shift_left(n, e);
    else if (-e > bit_length(n))
        n.size = 0;  // below half a unit of the last place
    else
        shift_right_rounded(n, -e);

    char digits[160];
    const int count = decimal_digits(n, digits);
    const bool minus = std::signbit(v) && count > 0;
    const int int_digits = count > d ? count - d : 0;
    // A lone zero before the point: required when d = 0, dropped if it does not fit.
    const bool lead_zero = int_digits == 0 && (d == 0 || (minus ? 1 : 0) + 2 + d <= w);
    const int len = (minus ? 1 : 0) + int_digits + (lead_zero ? 1 : 0) + 1 + d;
    if (len > w)
        return stars(out, w);

    char* p = out;
    for (int i = len; i < w; ++i)
        *p++ = ' ';
    if (minus)
        *p++ = '-';
    if (lead_zero)
        *p++ = '0';
    std::memcpy(p, digits, static_cast<std::size_t>(int_digits));
    p += int_digits;
    *p++ = '.';
    const int frac_zeros = count > d ? 0 : d - count;
    for (int i = 0; i < frac_zeros; ++i)
        *p++ = '0';
    const int frac_digits = d - frac_zeros;
    std::memcpy(p, digits + int_digits, static_cast<std::size_t>(frac_digits));
    return p + frac_digits;
}
