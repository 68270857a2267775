// The exact radio shift against hand-worked values: rest frequencies as typed, velocities at
// which the sky frequency is a whole or a half kHz, and the single rounding to even.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "exact_shift.hpp"
#include "frequency.hpp"

namespace {

frequency typed(const char* text)
{
    frequency f;
    const char* rest = nullptr;
    const char* word = nullptr;
    const char* word_end = nullptr;
    EXPECT_EQ(read_frequency(text, text + std::strlen(text), f, rest, word, word_end),
              number_status::ok)
        << text;
    return f;
}

TEST(exact_shift, sky_khz_rounds_once_to_even)
{
    const std::int64_t half_c = light_speed / 2;  // sky = rest / 2
    const struct {
        const char* rest;  // MHz
        std::int64_t v;    // 10^-9 km/s
        std::int64_t khz;
    } cases[] = {
        {"86243.4449", 0, 86243445},                // no shift: the rest frequency's kHz
        {"100000", light_speed / 1000, 99900000},   // receding at c / 1000
        {"1000", -half_c, 1500000},                 // approaching at c / 2
        {"1.001", half_c, 500},                     // 500.5: the tie goes to even, down
        {"1.003", half_c, 502},                     // 501.5: the tie goes to even, up
        {"1.001000001", half_c, 501},               // just past the tie, in the remainder
        {"1.000999999", half_c, 500},               // just short of it
        {"999999999.999999999", 1, 1000000000000},  // the largest rest frequency: no overflow
        {"86000", light_speed - 1, 0},              // at nearly c nothing is left
    };
    for (const auto& c : cases)
        EXPECT_EQ(sky_khz(typed(c.rest), c.v), c.khz) << c.rest << " at " << c.v;
}

}  // namespace
