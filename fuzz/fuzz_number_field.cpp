// Fuzzes the number-field reader against a second route: a regular expression for the rules
// and an exact comparison of each value with the field's decimal value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "number_field.hpp"
#include "reference_number.hpp"

namespace {

// Lets the reference reading choose the path: a field it finds valid is converted as double and as
// float and each result judged, while any other must be refused by both readers with the same kind
// and column. A mismatch aborts, which the fuzzer records as a crash.
[[noreturn]] void finding(const std::string& field, const char* what)
{
    std::fprintf(stderr, "field \"%s\": %s\n", field.c_str(), what);
    std::abort();
}

template <class T>
void check_value(const std::string& field, const reference_number& ref, const char* text,
                 std::size_t size)
{
    T value{};
    const field_result r = read_number_field(text, size, value);
    if (!reads_correctly(ref, r, value)) {
        // %a prints the value exactly, and widening a float to double loses nothing.
        std::fprintf(stderr, "got %a (result %d)\n", static_cast<double>(value), r.kind);
        finding(field, "not the nearest value, or its range misjudged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    // Holds just the bytes the reader looks at: 15 of a 20-byte input. The readers still get the
    // full size, so their own cut is exercised.
    const std::string field(text, size < number_field_width ? size : number_field_width);
    const reference_number ref = reference_read(text, size);
    if (ref.valid) {
        check_value<double>(field, ref, text, size);
        check_value<float>(field, ref, text, size);
        return 0;
    }

    double d = 0;
    float f = 0;
    const field_result rd = read_number_field(text, size, d);
    const field_result rf = read_number_field(text, size, f);
    // out_of_range counts as accepted, since it arises only after the syntax has passed.
    if (rd.kind == field_result::ok || rd.kind == field_result::out_of_range)
        finding(field, "breaks the rules but was accepted");
    if (rf.kind != rd.kind || rf.column != rd.column)
        finding(field, "double and float readers disagree on the fault");
    // Columns count from 1, so column 15 is field[14]; the bounds are tested before indexing.
    // Blanks are skipped, so none can be the fault.
    if (rd.kind == field_result::bad_character &&
        (rd.column < 1 || static_cast<std::size_t>(rd.column) > field.size() ||
         field[static_cast<std::size_t>(rd.column - 1)] == ' '))
        finding(field, "column of the bad character is off");
    return 0;
}
