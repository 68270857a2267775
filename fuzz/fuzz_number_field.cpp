// Fuzzes the number-field reader against a second route: a regular expression for the rules
// and the C library's strtod and strtof on the field rewritten with its implied point.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "number_field.hpp"

namespace {

// Sign, digits with at most one point, then an exponent: a letter and a
// signed or unsigned integer, or a sign and an integer.
const std::regex grammar(R"(([+-]?)([0-9]*)(\.?)([0-9]*)(?:[EeDd]([+-]?[0-9]+)|([+-][0-9]+))?)");

[[noreturn]] void finding(const std::string& field, const char* what)
{
    std::fprintf(stderr, "field \"%s\": %s\n", field.c_str(), what);
    std::abort();
}

// The decimal text the field stands for, in strtod's syntax.
std::string as_c_number(const std::smatch& m)
{
    std::string mantissa = m[2].str() + m[3].str() + m[4].str();
    if (m[3].length() == 0) {
        // Without a point the last three digits are decimals.
        while (mantissa.size() < 3)
            mantissa.insert(0, "0");
        mantissa.insert(mantissa.size() - 3, ".");
    }
    const std::string exponent = m[5].matched ? m[5].str() : m[6].matched ? m[6].str() : "0";
    return m[1].str() + mantissa + "e" + exponent;
}

template <class T>
void check_value(const std::string& field, const char* text, std::size_t size, T reference)
{
    T value{};
    const field_result r = read_number_field(text, size, value);
    if (std::isinf(reference)) {
        if (r.kind != field_result::out_of_range)
            finding(field, "beyond the range but not reported so");
        return;
    }
    if (r.kind != field_result::ok)
        finding(field, "valid but rejected");
    if (std::memcmp(&value, &reference, sizeof value) != 0) {
        std::fprintf(stderr, "got %a, want %a\n", static_cast<double>(value),
                     static_cast<double>(reference));
        finding(field, "value is not the nearest");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const std::string field(text, size < number_field_width ? size : number_field_width);
    std::string compact;
    for (const char c : field)
        if (c != ' ')
            compact += c;

    std::smatch m;
    const bool valid = std::regex_match(compact, m, grammar) && m[2].length() + m[4].length() > 0;
    if (compact.empty() || valid) {
        const std::string c_number = compact.empty() ? "0" : as_c_number(m);
        check_value(field, text, size, std::strtod(c_number.c_str(), nullptr));
        check_value(field, text, size, std::strtof(c_number.c_str(), nullptr));
        return 0;
    }

    double d = 0;
    float f = 0;
    const field_result rd = read_number_field(text, size, d);
    const field_result rf = read_number_field(text, size, f);
    if (rd.kind == field_result::ok || rd.kind == field_result::out_of_range)
        finding(field, "breaks the rules but was accepted");
    if (rf.kind != rd.kind || rf.column != rd.column)
        finding(field, "double and float readers disagree on the fault");
    if (rd.kind == field_result::bad_character &&
        (rd.column < 1 || static_cast<std::size_t>(rd.column) > field.size() ||
         field[static_cast<std::size_t>(rd.column - 1)] == ' '))
        finding(field, "column of the bad character is off");
    return 0;
}
