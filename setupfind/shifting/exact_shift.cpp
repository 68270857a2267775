// The sky frequency of a line by the radio definition in the observer's own frame: the rest
// frequency in 10^-9 MHz times (c - v) as a 128-bit product, divided by c and by 10^6 with the
// remainders kept, so that the kHz are rounded once.
#include "exact_shift.hpp"

#include "multiply_64x64.hpp"

namespace {

// Divides hi * 2^64 + lo by d, bit by bit. Requires d < 2^63 and a quotient below 2^64.
std::uint64_t divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& rem)
{
    std::uint64_t q = 0;
    rem = 0;
    for (int i = 127; i >= 0; --i) {
        const std::uint64_t bit = i >= 64 ? (hi >> (i - 64)) & 1 : (lo >> i) & 1;
        rem = (rem << 1) | bit;
        if (rem >= d) {
            rem -= d;
            if (i < 64)
                q |= std::uint64_t{1} << i;
        }
    }
    return q;
}

}  // namespace

std::int64_t sky_khz(const frequency& f, std::int64_t v)
{
    if (v == 0)
        return f.khz;
    // sky in kHz = nano * (c - v) / (c * 10^6): first divide by c, then by 10^6,
    // keeping what the first division left over for the rounding.
    const auto factor = static_cast<std::uint64_t>(light_speed - v);
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    mul_64x64(f.nano, factor, hi, lo);
    std::uint64_t left = 0;
    const std::uint64_t q = divide(hi, lo, static_cast<std::uint64_t>(light_speed), left);
    const std::uint64_t million = 1000000;
    const std::uint64_t khz = q / million;
    const std::uint64_t r = q % million;
    const bool up = r > million / 2 || (r == million / 2 && (left != 0 || khz % 2 != 0));
    return static_cast<std::int64_t>(up ? khz + 1 : khz);
}
