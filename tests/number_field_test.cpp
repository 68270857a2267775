// The number-field reader: the grammar, implied decimals, correct rounding and the range limits.
#include "number_field.hpp"

#include "reference_number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

namespace {

using kind = field_result::kind_t;

// The precisions have separate kinds because a field may fit a double and still overflow a float,
// as 1.0E39 does. Where a kind is not ok, its number is never compared.
struct reader_case {
    std::string field;
    kind double_kind;
    double d;  // expected on ok
    kind float_kind;
    float f;
    int column = 0;  // on bad_character
};

// f comes as its own literal, not converted from d: the conversion would round a second time and
// could ask for the wrong float, as it would for .37535260617733.
reader_case ok(std::string field, double d, float f)
{
    return {std::move(field), kind::ok, d, kind::ok, f};
}
reader_case too_big_for_float(std::string field, double d)
{
    return {std::move(field), kind::ok, d, kind::out_of_range, 0};
}
// Both precisions must fail in the same way; the two zeros only fill their places and are never
// compared.
reader_case fails(std::string field, kind k, int column = 0)
{
    return {std::move(field), k, 0, k, 0, column};
}

void PrintTo(const reader_case& c, std::ostream* os) { *os << '"' << c.field << '"'; }

// Compares representations because == holds 0.0 and -0.0 equal and would let a lost sign pass in
// cases such as "-0".
bool same_bits(double a, double b)
{
    return __builtin_bit_cast(std::uint64_t, a) == __builtin_bit_cast(std::uint64_t, b);
}
bool same_bits(float a, float b)
{
    return __builtin_bit_cast(std::uint32_t, a) == __builtin_bit_cast(std::uint32_t, b);
}

class number_field_table : public testing::TestWithParam<reader_case> {};

TEST_P(number_field_table, reads_as_expected)
{
    const reader_case& c = GetParam();
    // No case expects -7, so it shows whether a failed read wrote to its output: unless the kind
    // is ok, the value must still be -7 bit for bit.
    const double d_before = -7.0;
    const float f_before = -7.0F;
    double d = d_before;
    float f = f_before;
    const field_result rd = read_number_field(c.field.data(), c.field.size(), d);
    const field_result rf = read_number_field(c.field.data(), c.field.size(), f);

    EXPECT_EQ(rd.kind, c.double_kind);
    EXPECT_EQ(rf.kind, c.float_kind);
    EXPECT_TRUE(same_bits(d, c.double_kind == kind::ok ? c.d : d_before))
        << std::hexfloat << "double " << d << ", want " << c.d;
    EXPECT_TRUE(same_bits(f, c.float_kind == kind::ok ? c.f : f_before))
        << std::hexfloat << "float " << f << ", want " << c.f;
    if (c.double_kind == kind::bad_character) {
        EXPECT_EQ(rd.column, c.column);
    }
}

// "123E2" is 0.123 times 100, so 12.3, and "15D2" is 0.015 times 100, so 1.5. Twelve blanks stand
// before 1.05, so the fifteenth character is its 0 and the 5 falls away, leaving 1.0.
INSTANTIATE_TEST_SUITE_P(
    grammar, number_field_table,
    testing::Values(
        // three implied decimals without a point; the point overrides them
        ok("123", 0.123, 0.123F), ok("5", 0.005, 0.005F), ok("123E2", 12.3, 12.3F),
        ok("123.", 123.0, 123.0F), ok(".5", 0.5, 0.5F),
        // blanks anywhere are ignored; nothing at all is zero
        ok("", 0.0, 0.0F), ok("               ", 0.0, 0.0F), ok("1 2 3", 0.123, 0.123F),
        ok("  -1.5   ", -1.5, -1.5F), ok(" 1 . 5 E 1 ", 15.0, 15.0F),
        // signs, and zeros keeping theirs
        ok("+2.5", 2.5, 2.5F), ok("-0", -0.0, -0.0F), ok("-0.000E5", -0.0, -0.0F),
        // exponent forms: letter and integer, or a sign alone
        ok("1.5+3", 1500.0, 1500.0F), ok("1.5-3", 0.0015, 0.0015F), ok("15D2", 1.5, 1.5F),
        ok("15d2", 1.5, 1.5F), ok("15e-2", 0.00015, 0.00015F), ok("15E+2", 1.5, 1.5F),
        // only the first fifteen characters count
        ok("            1.05", 1.0, 1.0F),
        ok("123456789012345", 123456789012.345, 123456789012.345F)));

// From 16777216 up floats are 2 apart, so 16777217 ties between 16777216 and 16777218.
// "17976931348E301" has no point: three implied decimals make it 17976931.348E301, or
// 1.7976931348E308, just inside the range of a double. The smallest positive double is about
// 4.94E-324, so 2.5E-324 lies above half of it and rounds up, while 2.4E-324 goes to zero; for
// floats that halfway point lies just above 7.0E-46. The eleven-digit exponents do not fit a
// 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    rounding_and_range, number_field_table,
    testing::Values(
        ok("1.0625", 1.0625, 1.0625F), ok("2.1", 2.1, 2.1F), ok("4.1865", 4.1865, 4.1865F),
        // rounded directly from the digits: by way of the double this gives 0x1.805c70p-2
        ok(".37535260617733", .37535260617733, .37535260617733F),
        // exactly halfway between two floats: to the even one
        ok("16777217.", 16777217.0, 16777216.0F), ok("16777219.", 16777219.0, 16777220.0F),
        // the largest values and just past them
        ok("3.402823567E38", 3.402823567E38, 3.402823567E38F),
        too_big_for_float("3.402823568E38", 3.402823568E38), too_big_for_float("1.0E39", 1.0E39),
        too_big_for_float("17976931348E301", 1.7976931348E308),
        fails("17976931349E301", kind::out_of_range), fails("1E400", kind::out_of_range),
        fails("-1E99999999999", kind::out_of_range),
        // too small: the nearest value, zero included, is no error
        ok("4.9E-324", 4.9E-324, 0.0F), ok("2.5E-324", 4.9E-324, 0.0F), ok("2.4E-324", 0.0, 0.0F),
        ok("8.E-46", 8.E-46, 8.E-46F), ok("7.E-46", 7.E-46, 0.0F), ok("-7.E-46", -7.E-46, -0.0F),
        ok("1E-99999999999", 0.0, 0.0F), ok("0E99999999999", 0.0, 0.0F)));

// Columns count from 1 and include blanks, so the x in "1 5 x" is at 5. A sign after digits opens
// an exponent, which is why "1-" lacks exponent digits and is not a bad character.
INSTANTIATE_TEST_SUITE_P(
    invalid, number_field_table,
    testing::Values(fails("1,5", kind::bad_character, 2), fails("\t1", kind::bad_character, 1),
                    fails("x", kind::bad_character, 1), fails("Inf", kind::bad_character, 1),
                    fails("1..5", kind::bad_character, 3), fails("1.5E3.0", kind::bad_character, 6),
                    fails("\xc3\xa9", kind::bad_character, 1),
                    fails("1E+-5", kind::bad_character, 4), fails("1 5 x", kind::bad_character, 5),
                    fails("+", kind::no_digits), fails(".", kind::no_digits),
                    fails("-.", kind::no_digits), fails("E5", kind::no_digits),
                    fails("--1", kind::no_digits), fails("1.5E", kind::no_exponent_digits),
                    fails("1.5E+", kind::no_exponent_digits),
                    fails("1-", kind::no_exponent_digits)));

// Random fields built from the bytes a number may hold, each value checked exactly against the
// field's decimal value.
TEST(number_field, reads_random_fields_to_the_nearest_value)
{
    static const char alphabet[] = "0123456789000999.. +-+-EeDd";
    std::mt19937 rng(20261220);
    int failures = 0;
    int valid = 0;
    for (int round = 0; round < 100000 && failures < 5; ++round) {
        // Lengths run from 1 to number_field_width, so neither an empty nor an overlong field
        // arises here.
        std::string field(1 + rng() % number_field_width, ' ');
        // The 1 taken off sizeof keeps the string's terminating NUL out of the draw.
        for (char& c : field)
            c = alphabet[rng() % (sizeof alphabet - 1)];
        const reference_number ref = reference_read(field.data(), field.size());
        double d = 0;
        float f = 0;
        const field_result rd = read_number_field(field.data(), field.size(), d);
        const field_result rf = read_number_field(field.data(), field.size(), f);
        // Which error an invalid field gives is not compared with the reference, only that it is
        // neither ok nor out_of_range and that both precisions agree on it.
        if (!ref.valid) {
            if (rd.kind == kind::ok || rd.kind == kind::out_of_range || rf.kind != rd.kind) {
                ++failures;
                ADD_FAILURE() << '"' << field << "\" breaks the rules but was not rejected";
            }
            continue;
        }
        ++valid;
        if (!reads_correctly(ref, rd, d) || !reads_correctly(ref, rf, f)) {
            ++failures;
            ADD_FAILURE() << std::hexfloat << '"' << field << "\" (" << ref.digits << "e"
                          << ref.exponent << "): got " << d << " (" << rd.kind << ") and " << f
                          << " (" << rf.kind << ")";
        }
    }
    // Guards against a loop that passes because nearly every field was invalid. Five early
    // failures can trip it too, as they cut the loop short.
    EXPECT_GT(valid, 1000) << "the generator should make many valid fields";
}

}  // namespace
