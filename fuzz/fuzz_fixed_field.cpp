// Fuzzes the Fw.d writer with arbitrary doubles, floats, widths and digit counts against
// printf's exact rounding and the field's own rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fixed_field.hpp"
#include "reference_field.hpp"

namespace {

// Prints v with %a, which shows the double exactly so that the case can be replayed, then aborts
// so that the fuzzer records the input.
[[noreturn]] void finding(double v, int w, int d, const std::string& got, const char* what)
{
    std::fprintf(stderr, "%a as F%d.%d gave \"%s\": %s (want \"%s\")\n", v, w, d, got.c_str(), what,
                 reference_field(v, w, d).c_str());
    std::abort();
}

void check(double v, int w, int d)
{
    // Eight bytes beyond the widest field stay as guards: the fill character never occurs in a
    // field, so any write past w shows up as a changed byte.
    char out[fixed_field_max_width + 8];
    std::memset(out, '#', sizeof out);
    const char* end = fixed_field(out, v, w, d);
    const std::string got(out, static_cast<std::size_t>(w));
    if (end != out + w)
        finding(v, w, d, got, "did not return out + w");
    for (std::size_t i = static_cast<std::size_t>(w); i < sizeof out; ++i)
        if (out[i] != '#')
            finding(v, w, d, got, "wrote past the field");
    if (got != reference_field(v, w, d))
        finding(v, w, d, got, "text differs");
    // A field of asterisks has neither point nor sign, so the two rules below do not apply to it.
    if (got.find_first_not_of('*') == std::string::npos)
        return;
    if (got.find('.') == std::string::npos)
        finding(v, w, d, got, "no point");
    if (got.find('-') != std::string::npos && got.find_first_of("123456789") == std::string::npos)
        finding(v, w, d, got, "minus sign on a zero");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double v = 0;
    float f = 0;
    if (size < sizeof v + sizeof f + 2)
        return 0;
    std::memcpy(&v, data, sizeof v);
    std::memcpy(&f, data + sizeof v, sizeof f);
    // The width runs from 1 to 64: a byte of 64 gives 1, one of 63 gives 64. The decimals run from
    // 0 to 79, which covers d >= w and the digit counts above 19 that need wide arithmetic.
    const int w = 1 + data[sizeof v + sizeof f] % fixed_field_max_width;
    const int d = data[sizeof v + sizeof f + 1] % 80;
    check(v, w, d);
    // The float widens to double exactly, so the same reference applies to it.
    check(f, w, d);
    return 0;
}
