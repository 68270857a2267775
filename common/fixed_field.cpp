// Exact Fw.d formatting: the binary value is scaled by 10^d in integer arithmetic and rounded once.
#include "fixed_field.hpp"

#include <bit>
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

// The decimal digits of x, right to left ending at end, with zeros on the left to at
// least d + 1 digits, so that the one before the last d is the units digit. Returns the first.
char* wide_digits(wide x, int d, char* end)
{
    char* p = end;
    while (x.size > 0) {
        std::uint32_t chunk = divide_small(x, 1000000000U);
        for (int i = 0; i < 9; ++i, chunk /= 10)
            *--p = static_cast<char>('0' + chunk % 10);
    }
    while (end - p > d + 1 && *p == '0')
        ++p;
    while (end - p < d + 1)
        *--p = '0';
    return p;
}

// n = m * 2^e * 10^d rounded to an integer, in wide arithmetic: for every m < 2^53 and
// m * 2^e < 10^64. Returns its digits as wide_digits does.
char* wide_scaled_digits(std::uint64_t m, int e, int d, char* end, bool& nonzero)
{
    wide n = {{}, 0};
    set_u64(n, m);
    mul_pow10(n, d);
    if (e >= 0)
        shift_left(n, e);
    else if (-e > bit_length(n))
        n.size = 0;  // below half a unit of the last place
    else
        shift_right_rounded(n, -e);
    nonzero = n.size > 0;
    return wide_digits(n, d, end);
}

// hi * 2^64 + lo = a * b.
void mul_64x64(std::uint64_t a, std::uint64_t b, std::uint64_t& hi, std::uint64_t& lo)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using u128 = unsigned __int128;
    const u128 p = u128{a} * b;
    hi = static_cast<std::uint64_t>(p >> 64);
    lo = static_cast<std::uint64_t>(p);
#else
    // Schoolbook on 32-bit halves; mid collects the carries into the upper word.
    const std::uint64_t a0 = a & 0xffffffffU;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & 0xffffffffU;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
    lo = (mid << 32) | (p00 & 0xffffffffU);
    hi = a1 * b1 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

// t = p / 2^k rounded down and sticky = (p mod 2^k != 0), for p = hi * 2^64 + lo and k >= 0.
// Returns false when t needs more than 64 bits.
bool shift_right_128(std::uint64_t hi, std::uint64_t lo, int k, std::uint64_t& t, bool& sticky)
{
    if (k >= 64) {
        const int r = k - 64;
        t = r < 64 ? hi >> r : 0;
        sticky = lo != 0 || (r < 64 ? hi & ((std::uint64_t{1} << r) - 1) : hi) != 0;
        return true;
    }
    if (k == 0) {
        t = lo;
        sticky = false;
        return hi == 0;
    }
    t = (hi << (64 - k)) | (lo >> k);
    sticky = (lo << (64 - k)) != 0;
    return hi >> k == 0;
}

const std::uint64_t pow10_u64[20] = {1,
                                     10,
                                     100,
                                     1000,
                                     10000,
                                     100000,
                                     1000000,
                                     10000000,
                                     100000000,
                                     1000000000,
                                     10000000000,
                                     100000000000,
                                     1000000000000,
                                     10000000000000,
                                     100000000000000,
                                     1000000000000000,
                                     10000000000000000,
                                     100000000000000000,
                                     1000000000000000000,
                                     10000000000000000000U};

// n = m * 10^d / 2^s rounded to nearest, ties to even, for d <= 19 and s >= 1: the product
// has at most 117 bits. Returns false when n might need 64 bits or more.
bool scaled_rounded(std::uint64_t m, int d, int s, std::uint64_t& n)
{
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    mul_64x64(m, pow10_u64[d], hi, lo);
    // t keeps one bit below the units: the half.
    std::uint64_t t = 0;
    bool sticky = false;
    if (!shift_right_128(hi, lo, s - 1, t, sticky))
        return false;
    n = t >> 1;
    if ((t & 1) != 0 && (sticky || (n & 1) != 0))
        ++n;
    return true;
}

// The digits of n, as wide_digits gives them.
char* u64_digits(std::uint64_t n, int d, char* end)
{
    char* p = end;
    do {
        const std::uint64_t q = n / 10;
        *--p = static_cast<char>('0' + (n - q * 10));
        n = q;
    } while (n != 0 || end - p <= d);
    return p;
}

char* stars(char* out, int w)
{
    std::memset(out, '*', static_cast<std::size_t>(w));
    return out + w;
}

}  // namespace

char* fixed_field(char* out, double v, int w, int d)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
    // The point alone takes one character, so d >= w never fits; nor does a value of 10^64 or
    // more, whose integer part alone has over 64 digits. NaN and the infinities lie above it.
    if (magnitude >= std::bit_cast<std::uint64_t>(1e64) || d >= w)
        return stars(out, w);

    // |v| = m * 2^e exactly.
    const int biased = static_cast<int>(magnitude >> 52);
    std::uint64_t m = magnitude & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;  // subnormals and zero
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }

    // The rounded value n = |v| * 10^d as digits: in 64 bits where it fits, else wide.
    char buffer[160];
    char* const end = buffer + sizeof buffer;
    const char* first = nullptr;
    bool nonzero = false;
    std::uint64_t n = 0;
    if (e < 0 && d <= 19 && scaled_rounded(m, d, -e, n)) {
        first = u64_digits(n, d, end);
        nonzero = n != 0;
    } else {
        first = wide_scaled_digits(m, e, d, end, nonzero);
    }

    const bool minus = (bits >> 63) != 0 && nonzero;
    int len = (minus ? 1 : 0) + static_cast<int>(end - first) + 1;
    // A lone zero before the point is dropped if it does not fit, but kept when d = 0.
    if (len > w && d > 0 && end - first == d + 1 && *first == '0') {
        ++first;
        --len;
    }
    if (len > w)
        return stars(out, w);

    // Right to left: the decimals, the point, the integer digits, the sign, the blanks.
    char* p = out + w;
    const char* q = end;
    for (int i = 0; i < d; ++i)
        *--p = *--q;
    *--p = '.';
    while (q != first)
        *--p = *--q;
    if (minus)
        *--p = '-';
    while (p != out)
        *--p = ' ';
    return out + w;
}
