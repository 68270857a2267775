// A second, independent route to the number field: a regular expression for its rules, and an
// exact big-integer comparison of the field's decimal value with the binary midpoints on either
// side of a value, which tells whether that value is the nearest one, ties to even.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

#include "number_field.hpp"

struct reference_number {
    bool valid = false;  // the field keeps every rule
    // When valid, the field's exact value: (-1)^negative * digits * 10^exponent.
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    long long exponent = 0;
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
    reference_number ref;
    if (compact.empty()) {
        ref.valid = true;
        return ref;
    }
    std::smatch m;
    if (!std::regex_match(compact, m, grammar) || m[2].length() + m[4].length() == 0)
        return ref;
    ref.valid = true;
    ref.negative = m[1].str() == "-";
    ref.digits = m[2].str() + m[4].str();
    ref.digits.erase(0, ref.digits.find_first_not_of('0'));
    // Without a point the last three digits are decimals.
    const long long decimals = m[3].length() != 0 ? m[4].length() : 3;
    const std::string exponent = m[5].matched ? m[5].str() : m[6].matched ? m[6].str() : "0";
    ref.exponent = std::stoll(exponent) - decimals;
    return ref;
}

namespace reference_detail {

// A non-negative integer, 32 bits a word, least significant first.
using big = std::vector<std::uint32_t>;

// n = n * factor + addend
inline void multiply(big& n, std::uint32_t factor, std::uint32_t addend = 0)
{
    std::uint64_t carry = addend;
    for (std::uint32_t& w : n) {
        carry += std::uint64_t{w} * factor;
        w = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0)
        n.push_back(static_cast<std::uint32_t>(carry));
}

inline void times_ten_to(big& n, long long power)
{
    for (; power >= 9; power -= 9)
        multiply(n, 1000000000);
    for (; power > 0; --power)
        multiply(n, 10);
}

inline void times_two_to(big& n, long long power)
{
    n.insert(n.begin(), static_cast<std::size_t>(power / 32), 0);
    for (long long i = 0; i < power % 32; ++i)
        multiply(n, 2);
}

inline int compare(big a, big b)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
    while (!b.empty() && b.back() == 0)
        b.pop_back();
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// An exact binary number: significand * 2^exponent.
struct binary {
    std::uint64_t significand;
    long long exponent;
};

// Compares |ref| with b exactly: -1, 0 or 1.
inline int compare(const reference_number& ref, const binary& b)
{
    if (ref.digits.empty())
        return b.significand == 0 ? 0 : -1;
    // Far outside every type's range: no need to build the numbers.
    const long long magnitude = ref.exponent + static_cast<long long>(ref.digits.size());
    if (magnitude > 1000)
        return 1;
    if (magnitude < -1000)
        return -1;
    big left{0};
    for (const char c : ref.digits)
        multiply(left, 10, static_cast<std::uint32_t>(c - '0'));
    big right{static_cast<std::uint32_t>(b.significand),
              static_cast<std::uint32_t>(b.significand >> 32)};
    // Move every power to the side where it is positive.
    times_ten_to(ref.exponent >= 0 ? left : right,
                 ref.exponent >= 0 ? ref.exponent : -ref.exponent);
    times_two_to(b.exponent >= 0 ? right : left, b.exponent >= 0 ? b.exponent : -b.exponent);
    return compare(left, right);
}

// The significand and exponent of a finite non-negative value, and whether it
// is the smallest of a binade above the subnormals.
template <class T>
binary decompose(T value, bool& binade_start)
{
    using bits_t = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    constexpr int precision = std::numeric_limits<T>::digits;  // with the hidden bit
    constexpr long long lowest_exponent = std::numeric_limits<T>::min_exponent - precision;
    const auto bits = __builtin_bit_cast(bits_t, value);
    const std::uint64_t fraction = bits & ((bits_t{1} << (precision - 1)) - 1);
    const auto biased =
        static_cast<long long>((bits & ~(bits_t{1} << (sizeof(T) * 8 - 1))) >> (precision - 1));
    binade_start = biased > 1 && fraction == 0;
    if (biased == 0)
        return {fraction, lowest_exponent};
    return {fraction | std::uint64_t{1} << (precision - 1), lowest_exponent + biased - 1};
}

// Halfway between value and the next value up, infinity's stand-in 2^max_exponent included.
template <class T>
binary midpoint_above(T value)
{
    bool binade_start = false;
    const binary b = decompose(value, binade_start);
    return {2 * b.significand + 1, b.exponent - 1};
}

}  // namespace reference_detail

// Whether r and value are right for the field ref when it is read into T: the
// value nearest to the exact decimal, ties to even and of the field's sign, or
// out_of_range exactly when that nearest value would be infinite.
template <class T>
bool reads_correctly(const reference_number& ref, field_result r, T value)
{
    using namespace reference_detail;
    const bool overflows = compare(ref, midpoint_above(std::numeric_limits<T>::max())) >= 0;
    if (overflows || r.kind != field_result::ok)
        return overflows && r.kind == field_result::out_of_range;
    if (!std::isfinite(value) || std::signbit(value) != ref.negative)
        return false;
    bool binade_start = false;
    const binary b = decompose(std::fabs(value), binade_start);
    const bool even = b.significand % 2 == 0;
    const int above = compare(ref, midpoint_above(std::fabs(value)));
    if (above > 0 || (above == 0 && !even))
        return false;
    if (b.significand == 0)
        return true;
    // The next value down is half as far off where a binade starts.
    const binary below = binade_start ? binary{4 * b.significand - 1, b.exponent - 2}
                                      : binary{2 * b.significand - 1, b.exponent - 1};
    const int under = compare(ref, below);
    return under > 0 || (under == 0 && even);
}
