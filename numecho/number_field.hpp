// The input number field: fifteen characters read with three implied decimal places.
#pragma once

#include <cstddef>

inline constexpr std::size_t number_field_width = 15;

struct field_result {
    enum kind_t {
        ok,
        bad_character,       // a byte that no number may hold, at column
        no_digits,           // a sign, point or exponent without a digit before the exponent
        no_exponent_digits,  // an exponent letter or sign with no integer after it
        out_of_range,        // nearer infinity than any finite value of the type
    };
    kind_t kind = ok;
    int column = 0;  // bad_character: the byte's column, the first being 1
};

// Reads the number field text[0] .. text[len - 1]; a field shorter than
// number_field_width counts as filled out with blanks, and bytes past that
// width are not looked at.
//
// Blanks anywhere are ignored, and an all-blank field is zero. Otherwise the
// field is an optional sign, digits with at most one point, and an optional
// exponent: E, e, D or d and a signed or unsigned integer, or a sign and an
// integer alone. Without a point the last three digits are decimals (123 is
// 0.123); the value is then multiplied by ten to the exponent.
//
// On ok, value is the double (or float) nearest to the field's exact decimal
// value, ties to even, rounded once and directly from the digits. A value too
// small for the type reads as the nearest one, possibly a zero of the field's
// sign. Otherwise value is left as it was. An exponent may fill the rest of the field.
// Never allocates or throws.
field_result read_number_field(const char* text, std::size_t len, double& value);
field_result read_number_field(const char* text, std::size_t len, float& value);
