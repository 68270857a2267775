// The numecho dialogue as the built program holds it, from standard input to output and status.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "line_reader.hpp"
#include "run_program.hpp"

namespace {

const std::string prompt = " a many-digit number to 15 dig\n";
// What an echo shows when its number does not fit 15 columns: 123456789012.345 needs 16.
const std::string stars15(15, '*');

// label must be unique within its suite and made of letters, digits and underscores, because the
// suites use it as the GoogleTest test name.
struct dialogue {
    const char* label;
    std::string input;
    std::string out;
    int status;
    std::string err;
};

void PrintTo(const dialogue& c, std::ostream* os) { *os << c.label; }

// A whole run: prompt, first echo, prompt, last line.
dialogue run(const char* label, std::string input, const std::string& first,
             const std::string& last)
{
    // first is one 15-column echo and last is two side by side; a run that succeeds must leave
    // standard error empty.
    return {label, std::move(input), prompt + first + "\n" + prompt + last + "\n", 0, ""};
}

// A run ended by a diagnostic after what it had written.
dialogue stops(const char* label, std::string input, std::string out, const std::string& message)
{
    // out is all that had been written by then, so a failure on the second number includes the
    // first echo and both prompts.
    return {label, std::move(input), std::move(out), 1, "numecho: " + message + "\n"};
}

// A first line of n bytes, its field 1.000, and no newline.
std::string long_line(std::size_t n) { return "1." + std::string(n - 2, '0'); }

class numecho_dialogue : public testing::TestWithParam<dialogue> {};

TEST_P(numecho_dialogue, writes_expected_lines)
{
    const dialogue& c = GetParam();
    const run_result r = run_program(NUMECHO_PATH, c.input);
    // These checks do not stop at the first mismatch, so a failing case shows output, diagnostic
    // and status together.
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
}

// The first number is read in double precision and the second in single, so the same text can echo
// differently: near 98765.432 floats are 1/128 apart, and the nearest, 98765.4296875, shows as
// 98765.430. 1.0625 is exact in binary, so rounding it to three decimals is a true tie and goes to
// the even 1.062. -0.0004 must lose its minus sign once it rounds to zero. In full_field_then_crlf
// the number fills all 15 columns and the carriage return is the 16th byte, outside the field.
INSTANTIATE_TEST_SUITE_P(
    echoes, numecho_dialogue,
    testing::Values(
        run("implied_decimals", "123\n2.1\n", "          0.123", "          2.100          2.100"),
        run("fifteen_digits_overflow", "123456789012345\n123456789012345\n", stars15,
            stars15 + stars15),
        run("sixteenth_character_ignored", "            1.05\n            1.05\n",
            "          1.000", "          1.000          1.000"),
        run("negative_and_negative_zero", "-0.0004\n-2.5\n", "          0.000",
            "         -2.500         -2.500"),
        run("empty_lines_are_zero", "\n   \n", "          0.000", "          0.000          0.000"),
        run("exact_tie_to_even", "1.0625\n1.0625\n", "          1.062",
            "          1.062          1.062"),
        // 4.1865 is stored below the tie as a double and above it as a float
        run("halfway_sides_differ", "4.1865\n4.1865\n", "          4.186",
            "          4.187          4.187"),
        run("single_precision_loses_digits", "98765.432\n98765.432\n", "      98765.432",
            "      98765.430      98765.430"),
        run("exponent_letters", "15d2\n15e1\n", "          1.500",
            "          0.150          0.150"),
        run("last_line_without_newline", "1.\n2.", "          1.000",
            "          2.000          2.000"),
        run("rest_of_long_line_skipped",
            "1." + std::string(13, '0') + std::string(5000, '9') + "\n2.\n", "          1.000",
            "          2.000          2.000"),
        run("second_line_in_same_block", "1\n2\n", "          0.001",
            "          0.002          0.002"),
        // the newline as the last byte of the first block, the first of the
        // second, and the last of the second
        run("newline_ends_block", long_line(input_block - 1) + "\n2.\n", "          1.000",
            "          2.000          2.000"),
        run("newline_starts_block", long_line(input_block) + "\n2.\n", "          1.000",
            "          2.000          2.000"),
        run("newline_ends_second_block", long_line(2 * input_block - 1) + "\n2.\n",
            "          1.000", "          2.000          2.000"),
        // a carriage return before the end of a line belongs to the line ending
        run("crlf_endings", "1.5\r\n2.5\r\n", "          1.500", "          2.500          2.500"),
        run("full_field_then_crlf", "12345678901.123\r\n1234.5678901234\r\n", "12345678901.123",
            "       1234.568       1234.568"),
        run("cr_at_end_of_input", "1.5\r\n2.5\r", "          1.500",
            "          2.500          2.500")),
    [](const testing::TestParamInfo<dialogue>& info) { return info.param.label; });

// The NUL case passes its length, 4, because a string built from the literal alone would stop at
// the NUL, and it splits the literal so that \0 and 5 do not merge into one octal escape.
// cr_in_column_15_of_longer_line has 3 + 11 = 14 characters before its carriage return, which
// stays in the field since a 5 follows it. Of two carriage returns only the last goes with the
// newline, and the other is reported at column 4. 1.0E39 fits a double, so it is out of range only
// as the second number.
INSTANTIATE_TEST_SUITE_P(
    failures, numecho_dialogue,
    testing::Values(
        stops("no_input", "", prompt, "first number: end of input: no number given"),
        stops("no_second_line", "1.\n", prompt + "          1.000\n" + prompt,
              "second number: end of input: no number given"),
        stops("decimal_comma", "1,5\n", prompt,
              "first number: invalid number field \"1,5\": unexpected ',' at column 2"),
        stops("no_digits", "+\n", prompt, "first number: invalid number field \"+\": no digits"),
        stops("empty_exponent", "1.\n  1.5E\n", prompt + "          1.000\n" + prompt,
              "second number: invalid number field \"  1.5E\": exponent has no digits"),
        // control and non-ASCII bytes as three octal digits, which a digit cannot extend
        stops("control_bytes_escaped", "1\x1b[2J\"\t\n", prompt,
              "first number: invalid number field \"1\\033[2J\\\"\\011\": unexpected "
              "'\\033' at column 2"),
        stops("nul_before_digit",
              std::string("1\0"
                          "5\n",
                          4),
              prompt,
              "first number: invalid number field \"1\\0005\": unexpected '\\000' at column 2"),
        stops("delete_and_high_bytes", "\x7f\xff\n", prompt,
              "first number: invalid number field \"\\177\\377\": unexpected '\\177' at column 1"),
        stops("cr_inside_field", "1.\r5\r\n", prompt,
              "first number: invalid number field \"1.\\0155\": unexpected '\\015' at column 3"),
        stops("cr_first", "\r1.5\r\n", prompt,
              "first number: invalid number field \"\\0151.5\": unexpected '\\015' at column 1"),
        stops("cr_in_column_15_of_longer_line", "1.5" + std::string(11, ' ') + "\r5\n", prompt,
              "first number: invalid number field \"1.5           \\015\": unexpected "
              "'\\015' at column 15"),
        stops("two_crs_end_line", "1.5\r\r\n", prompt,
              "first number: invalid number field \"1.5\\015\": unexpected '\\015' at column 4"),
        stops("double_out_of_range", "1E400\n", prompt,
              "first number: \"1E400\" is out of range for double precision"),
        stops("single_out_of_range", "1.\n1.0E39\n", prompt + "          1.000\n" + prompt,
              "second number: \"1.0E39\" is out of range for single precision")),
    [](const testing::TestParamInfo<dialogue>& info) { return info.param.label; });

// Here the input fails and does not merely end, so the message gives the system's reason and not
// which number was being read.
TEST(numecho_input, read_errors_are_reported_with_status_1)
{
    // The reasons are the system's texts for EBADF and EISDIR, compared word for word.
    const struct {
        stdin_from from;
        const char* reason;
    } cases[] = {{stdin_from::closed, "Bad file descriptor"},
                 {stdin_from::directory, "Is a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // The text argument is empty because standard input comes from c.from instead.
        const run_result r = run_program(NUMECHO_PATH, "", stdout_to::capture, {}, c.from);
        // The prompt is written before the first read, so it is there even though that read fails.
        EXPECT_EQ(r.out, prompt);
        EXPECT_EQ(r.err, std::string("numecho: read error: ") + c.reason + "\n");
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
