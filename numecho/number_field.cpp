// The input number field: parsed to digits and a decimal exponent, then rounded once by the C
// library's strtod or strtof, which are correctly rounded.
#include "number_field.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

// The field's exact value: (-1)^negative * digits * 10^exponent.
struct decimal {
    bool negative = false;
    char digits[number_field_width] = {};  // significant digits, no leading zeros
    int count = 0;
    std::int64_t exponent = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Past this the exponent stops growing: any non-zero value is then far
// outside every type's range, and the arithmetic cannot overflow.
constexpr std::int64_t exponent_cap = 1000000000;

field_result parse(const char* text, std::size_t len, decimal& dec)
{
    bool nonblank = false;
    bool sign_allowed = true;  // only before anything else
    bool point = false;
    bool mantissa_digit = false;
    int decimals = 0;
    bool in_exponent = false;
    bool exponent_sign_allowed = false;  // only right after the letter
    bool exponent_digit = false;
    bool exponent_negative = false;
    std::int64_t exponent = 0;

    if (len > number_field_width)
        len = number_field_width;
    for (std::size_t i = 0; i < len; ++i) {
        const char c = text[i];
        if (c == ' ')
            continue;
        nonblank = true;
        if (!in_exponent) {
            if (is_sign(c) && sign_allowed) {
                dec.negative = c == '-';
            } else if (is_digit(c)) {
                mantissa_digit = true;
                decimals += point ? 1 : 0;
                if (c != '0' || dec.count > 0)
                    dec.digits[dec.count++] = c;
            } else if (c == '.' && !point) {
                point = true;
            } else if (is_exponent_letter(c)) {
                in_exponent = true;
                exponent_sign_allowed = true;
            } else if (is_sign(c)) {  // an exponent given by its sign alone
                in_exponent = true;
                exponent_negative = c == '-';
            } else {
                return {field_result::bad_character, static_cast<int>(i) + 1};
            }
            sign_allowed = false;
        } else {
            if (is_sign(c) && exponent_sign_allowed) {
                exponent_negative = c == '-';
            } else if (is_digit(c)) {
                exponent_digit = true;
                if (exponent < exponent_cap)
                    exponent = exponent * 10 + (c - '0');
            } else {
                return {field_result::bad_character, static_cast<int>(i) + 1};
            }
            exponent_sign_allowed = false;
        }
    }
    if (nonblank && !mantissa_digit)
        return {field_result::no_digits, 0};
    if (in_exponent && !exponent_digit)
        return {field_result::no_exponent_digits, 0};
    dec.exponent = (exponent_negative ? -exponent : exponent) - (point ? decimals : 3);
    return {};
}

template <class T>
field_result convert(const decimal& dec, T& value)
{
    const T zero = dec.negative ? -T(0) : T(0);
    if (dec.count == 0) {
        value = zero;
        return {};
    }
    // The value lies in [10^(magnitude - 1), 10^magnitude). Beyond 10^400 or
    // below 10^-400 every type overflows or underflows, so the text below
    // only ever holds a short exponent.
    const std::int64_t magnitude = dec.exponent + dec.count;
    if (magnitude > 400)
        return {field_result::out_of_range, 0};
    if (magnitude < -400) {
        value = zero;
        return {};
    }
    // Digits, 'e' and the exponent: no point, so the locale cannot change how it reads.
    char text[number_field_width + 8];
    for (int i = 0; i < dec.count; ++i)
        text[i] = dec.digits[i];
    std::snprintf(text + dec.count, sizeof text - static_cast<std::size_t>(dec.count), "e%d",
                  static_cast<int>(dec.exponent));

    // Both round once to the nearest value, ties to even; a value below the
    // type's range comes back as its nearest value (zero included), one above
    // it as infinity.
    T magnitude_value{};
    if constexpr (std::is_same_v<T, float>)
        magnitude_value = std::strtof(text, nullptr);
    else
        magnitude_value = std::strtod(text, nullptr);
    if (std::isinf(magnitude_value))
        return {field_result::out_of_range, 0};
    value = dec.negative ? -magnitude_value : magnitude_value;
    return {};
}

template <class T>
field_result read_field(const char* text, std::size_t len, T& value)
{
    decimal dec;
    const field_result parsed = parse(text, len, dec);
    if (parsed.kind != field_result::ok)
        return parsed;
    return convert(dec, value);
}

}  // namespace

field_result read_number_field(const char* text, std::size_t len, double& value)
{
    return read_field(text, len, value);
}

field_result read_number_field(const char* text, std::size_t len, float& value)
{
    return read_field(text, len, value);
}
