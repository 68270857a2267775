// The decimal scan on each form it takes, and its exact conversions: where a number ends, what
// a form refuses, and the one rounding with its tie rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "decimal_scan.hpp"

namespace {

constexpr decimal_form plain{false, decimal_point::optional, false};
constexpr decimal_form signed_number{true, decimal_point::optional, false};
constexpr decimal_form with_point{false, decimal_point::required, false};
constexpr decimal_form integer{true, decimal_point::none, false};
constexpr decimal_form fortran{true, decimal_point::optional, true};

TEST(decimal_scan, finds_the_number_at_the_start_of_the_text)
{
    const struct {
        const char* text;
        decimal_form form;
        int length;  // how much the scan takes, -1 for no number
        const char* whole;
        const char* frac;
        bool negative;
        long long exponent;
    } cases[] = {
        {"86243", plain, 5, "86243", "", false, 0},
        {"0086.50x", plain, 7, "86", "50", false, 0},  // leading zeros are not digits of it
        {"000", plain, 3, "", "", false, 0},
        {".5", plain, 2, "", "5", false, 0},
        {"5.", plain, 2, "5", "", false, 0},
        {".", plain, -1, "", "", false, 0},
        {"", plain, -1, "", "", false, 0},
        {"x1", plain, -1, "", "", false, 0},
        {"+5", plain, -1, "", "", false, 0},
        {"1,5", plain, 1, "1", "", false, 0},  // a comma ends the number
        {"1e5", plain, 1, "1", "", false, 0},
        {"1.2.3", plain, 3, "1", "2", false, 0},
        {"+5", signed_number, 2, "5", "", false, 0},
        {"-0.0", signed_number, 4, "", "0", true, 0},
        {"--5", signed_number, -1, "", "", false, 0},
        {"- 5", signed_number, -1, "", "", false, 0},
        {"12", with_point, -1, "", "", false, 0},
        {"12.", with_point, 3, "12", "", false, 0},
        {"-12.5", integer, 3, "12", "", true, 0},  // no point: the number ends before it
        {"1e5", fortran, 3, "1", "", false, 5},
        {"-1.5D-03", fortran, 8, "1", "5", true, -3},
        {"2.d+1,", fortran, 5, "2", "", false, 1},
        {"1E123456789", fortran, 11, "1", "", false, 123456789},
        {"1e1234567890", fortran, -1, "", "", false, 0},  // ten digits of exponent
        {"1e", fortran, -1, "", "", false, 0},
        {"1e+", fortran, -1, "", "", false, 0},
        {"1.5+3", fortran, 3, "1", "5", false, 0},  // a sign alone starts no exponent
        {"+.e5", fortran, -1, "", "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* p = c.text;
        const char* end = c.text + std::strlen(c.text);
        decimal whole_text;
        EXPECT_EQ(read_decimal(c.text, end, c.form, whole_text), c.length == end - c.text);
        decimal d;
        const bool found = scan_decimal(p, end, c.form, d);
        EXPECT_EQ(found, c.length >= 0);
        EXPECT_EQ(p - c.text, c.length >= 0 ? c.length : 0);
        if (!found)
            continue;
        EXPECT_EQ(std::string(d.whole, d.whole_end), c.whole);
        EXPECT_EQ(std::string(d.frac, d.frac_end), c.frac);
        EXPECT_EQ(d.negative, c.negative);
        EXPECT_EQ(d.exponent, c.exponent);
    }
}

TEST(decimal_scan, converts_exactly_with_one_rounding)
{
    const struct {
        const char* text;
        std::uint64_t cut;  // shifted_whole
        std::uint64_t rounded;
        int places;
        bool cut_nonzero;
        bool zero;
    } cases[] = {
        {"86243.0005", 86243000, 86243000, 3, true, false},  // a tie goes to the even one
        {"86243.0015", 86243001, 86243002, 3, true, false},
        {"86243.00050001", 86243000, 86243001, 3, true, false},
        {"86243.0004999", 86243000, 86243000, 3, true, false},
        {"86243.0006", 86243000, 86243001, 3, true, false},
        {"2.5", 2, 2, 0, true, false},
        {"2.50000000000000000001", 2, 3, 0, true, false},
        {"3.5", 3, 4, 0, true, false},
        {"7", 7000, 7000, 3, false, false},
        {"1.2", 1200000000, 1200000000, 9, false, false},
        {"1.0000000000", 1000000000, 1000000000, 9, false, false},
        {"1.0000000001", 1000000000, 1000000000, 9, true, false},
        {"999999999.9999999999", 999999999999999999, 1000000000000000000, 9, true, false},
        {"000.000", 0, 0, 3, false, true},
        {"0.0001", 0, 0, 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        decimal d;
        ASSERT_TRUE(read_decimal(c.text, c.text + std::strlen(c.text), plain, d));
        EXPECT_EQ(shifted_whole(d, c.places), c.cut);
        EXPECT_EQ(rounded_whole(d, c.places), c.rounded);
        EXPECT_EQ(cut_nonzero(d, c.places), c.cut_nonzero);
        EXPECT_EQ(is_zero(d), c.zero);
    }
}

}  // namespace
