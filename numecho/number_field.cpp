// The input number field: parsed to digits and a decimal exponent, then rounded once: by one
// exact-enough scaling where the digits and the power of ten are small, otherwise by the C
// library's strtod or strtof, which are correctly rounded.
#include "number_field.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "decimal_scan.hpp"  // is_digit

namespace {

// The field's exact value: (-1)^negative * digits * 10^exponent.
struct field_digits {
    bool negative = false;
    char digits[number_field_width] = {};  // significant digits, no leading zeros
    int count = 0;
    std::int64_t exponent = 0;
};

bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The field's characters in order with its blanks skipped, each known by its column.
class field_text {
public:
    field_text(const char* text, std::size_t len)
        : text_(text), len_(len < number_field_width ? len : number_field_width)
    {
        skip_blanks();
    }
    bool done() const { return at_ == len_; }
    int column() const { return static_cast<int>(at_) + 1; }

    // Takes the next character if is(c) holds for it.
    bool take(bool (*is)(char), char& c)
    {
        if (done() || !is(text_[at_]))
            return false;
        c = text_[at_++];
        skip_blanks();
        return true;
    }

private:
    void skip_blanks()
    {
        while (at_ < len_ && text_[at_] == ' ')
            ++at_;
    }

    const char* text_;
    std::size_t len_;
    std::size_t at_ = 0;
};

bool is_point(char c) { return c == '.'; }

// digits [ "." digits ]: the significant digits go to dec, without leading zeros.
struct mantissa {
    bool any_digit = false;
    bool point = false;
    int decimals = 0;  // digits after the point
};

int read_digits(field_text& in, field_digits& dec)
{
    int n = 0;
    for (char c = 0; in.take(is_digit, c); ++n) {
        if (c != '0' || dec.count > 0)
            dec.digits[dec.count++] = c;
    }
    return n;
}

mantissa read_mantissa(field_text& in, field_digits& dec)
{
    mantissa m;
    m.any_digit = read_digits(in, dec) > 0;
    char c = 0;
    m.point = in.take(is_point, c);
    if (m.point) {
        m.decimals = read_digits(in, dec);
        m.any_digit = m.any_digit || m.decimals > 0;
    }
    return m;
}

// [ letter [ sign ] | sign ] digits. Fifteen characters hold at most 13 digits, so the
// value cannot overflow.
struct exponent {
    bool present = false;
    bool any_digit = false;
    std::int64_t value = 0;
};

exponent read_exponent(field_text& in)
{
    exponent e;
    char c = 0;
    char sign = '+';
    if (in.take(is_exponent_letter, c))
        in.take(is_sign, sign);
    else if (!in.take(is_sign, sign))
        return e;
    e.present = true;
    while (in.take(is_digit, c)) {
        e.any_digit = true;
        e.value = e.value * 10 + (c - '0');
    }
    if (sign == '-')
        e.value = -e.value;
    return e;
}

// field = [ sign ] mantissa [ exponent ], blanks anywhere; all blanks is zero. The first
// character out of place is the fault; then a missing digit in the mantissa, then in the
// exponent.
field_result parse(const char* text, std::size_t len, field_digits& dec)
{
    field_text in(text, len);
    if (in.done())
        return {};
    char sign = '+';
    in.take(is_sign, sign);
    dec.negative = sign == '-';
    const mantissa m = read_mantissa(in, dec);
    const exponent e = read_exponent(in);
    if (!in.done())
        return {field_result::bad_character, in.column()};
    if (!m.any_digit)
        return {field_result::no_digits, 0};
    if (e.present && !e.any_digit)
        return {field_result::no_exponent_digits, 0};
    dec.exponent = e.value - (m.point ? m.decimals : 3);
    return {};
}

// Writes 'e', the exponent's digits and a terminating zero, as strtod reads them.
void put_exponent(char* p, int exponent)
{
    *p++ = 'e';
    if (exponent < 0)
        *p++ = '-';
    unsigned magnitude =
        exponent < 0 ? 0U - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        *p++ = digits[--n];
    *p = '\0';
}

// The nearest value to dec's magnitude by one division or multiplication, where that is exact
// enough: digits that make an integer the type holds exactly (at most 7 for a float, 15 for a
// double) and a power of ten it also holds exactly (up to 10^10 and 10^22), so that the one
// operation rounds once, to the nearest value, as strtod would. False for any other field.
template <class T>
bool exact_scaling(const field_digits& dec, T& magnitude)
{
    constexpr int max_digits = std::is_same_v<T, float> ? 7 : 15;
    constexpr std::int64_t max_power = std::is_same_v<T, float> ? 10 : 22;
    if (dec.count > max_digits || dec.exponent > max_power || dec.exponent < -max_power)
        return false;
    std::int64_t digits = 0;
    for (int i = 0; i < dec.count; ++i)
        digits = digits * 10 + (dec.digits[i] - '0');
    T power = 1;
    for (std::int64_t k = dec.exponent < 0 ? -dec.exponent : dec.exponent; k > 0; --k)
        power *= 10;
    const auto whole = static_cast<T>(digits);
    magnitude = dec.exponent < 0 ? whole / power : whole * power;
    return true;
}

template <class T>
field_result convert(const field_digits& dec, T& value)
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
    T magnitude_value{};
    if (!exact_scaling(dec, magnitude_value)) {
        // Digits, 'e' and the exponent: no point, so the locale cannot change how it reads.
        char text[number_field_width + 8];
        for (int i = 0; i < dec.count; ++i)
            text[i] = dec.digits[i];
        put_exponent(text + dec.count, static_cast<int>(dec.exponent));
        // Both round once to the nearest value, ties to even; a value below the
        // type's range comes back as its nearest value (zero included), one above
        // it as infinity.
        if constexpr (std::is_same_v<T, float>)
            magnitude_value = std::strtof(text, nullptr);
        else
            magnitude_value = std::strtod(text, nullptr);
    }
    if (std::isinf(magnitude_value))
        return {field_result::out_of_range, 0};
    value = dec.negative ? -magnitude_value : magnitude_value;
    return {};
}

template <class T>
field_result read_field(const char* text, std::size_t len, T& value)
{
    field_digits dec;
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
