// numecho: reads a number into double precision and echoes it, then one into single precision
// and echoes it beside its widened value.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

#include "fixed_field.hpp"
#include "line_reader.hpp"
#include "number_field.hpp"
#include "output.hpp"
#include "shown_text.hpp"

namespace {

const char program[] = "numecho";
const char prompt[] = " a many-digit number to 15 dig\n";
char input[input_block];
constexpr int echo_width = 15;
constexpr int echo_decimals = 3;

// Which number a diagnostic is about, and the precision it is read into.
struct number {
    const char* name;
    const char* precision;
};

// Ends the run with "numecho: <name> number: <message>".
[[noreturn]] void fail_number(const number& which, const char* message)
{
    char text[quoted_max + 128];
    std::snprintf(text, sizeof text, "%s number: %s", which.name, message);
    fail(program, text);
}

// Returns if r is ok; otherwise ends the run with a diagnostic naming the field as typed
// (trailing blanks dropped).
void check_field(const number& which, const char field[], std::size_t len, field_result r)
{
    while (len > 0 && field[len - 1] == ' ')
        --len;
    char quoted[quoted_max];
    quote(quoted, field, len);  // never cut: a field is shorter than quote_max

    char message[quoted_max + 64];
    switch (r.kind) {
    case field_result::ok:
        return;
    case field_result::bad_character: {
        char shown[8] = {};
        put_escaped(shown, field[r.column - 1], '\'');
        std::snprintf(message, sizeof message,
                      "invalid number field %s: unexpected '%s' at column %d", quoted, shown,
                      r.column);
        break;
    }
    case field_result::no_digits:
        std::snprintf(message, sizeof message, "invalid number field %s: no digits", quoted);
        break;
    case field_result::no_exponent_digits:
        std::snprintf(message, sizeof message, "invalid number field %s: exponent has no digits",
                      quoted);
        break;
    case field_result::out_of_range:
        std::snprintf(message, sizeof message, "%s is out of range for %s precision", quoted,
                      which.precision);
        break;
    }
    fail_number(which, message);
}

// The dialogue's output. It goes out by write(2), not through a stream: a prompt together
// with any echo line before it, so that the user sees both before the program reads on.
struct dialogue_text {
    char text[2 * echo_width + 1 + sizeof prompt];
    std::size_t used = 0;

    void put(const char* s, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            text[used + i] = s[i];
        used += n;
    }
    void write_out()
    {
        write_stdout_direct(program, text, used);
        used = 0;
    }
};

// Prompts, then reads one line and converts its number field.
template <class T>
T ask(dialogue_text& out, line_reader& in, const number& which)
{
    out.put(prompt, sizeof prompt - 1);
    out.write_out();
    input_line line{};
    switch (in.read_line(line)) {
    case line_status::line:
        break;
    case line_status::end_of_input:
        fail_number(which, "end of input: no number given");
    case line_status::read_error:
        fail_errno(program, "read error", errno);
    }
    T value{};
    check_field(which, line.text, line.len, read_number_field(line.text, line.len, value));
    return value;
}

// Adds the echo line of first, and of second beside it if there is one.
void echo(dialogue_text& out, double first, const double* second)
{
    char line[2 * echo_width + 1];
    char* p = fixed_field(line, first, echo_width, echo_decimals);
    if (second != nullptr)
        p = fixed_field(p, *second, echo_width, echo_decimals);
    *p++ = '\n';
    out.put(line, static_cast<std::size_t>(p - line));
}

}  // namespace

int main()
{
    line_reader in(STDIN_FILENO, input, sizeof input, number_field_width);
    dialogue_text out;
    double d = ask<double>(out, in, {"first", "double"});
    echo(out, d, nullptr);
    const float r = ask<float>(out, in, {"second", "single"});
    d = r;  // exact: every float is a double
    echo(out, r, &d);
    out.write_out();
    return 0;
}
