// Checks fixed_field against the exact reference on every float in [2^-27, 2^38), of both
// signs, as F15.3, F6.0 and F4.1 (and whole_field as F6.0), then on random doubles at random widths
// and decimals. Usage: exhaustive_field [THREADS [STRIDE [RANDOM]]]
//   THREADS  threads to share the work (default 4)
//   STRIDE   check every STRIDE-th float of the range only (default 1: all of them)
//   RANDOM   how many random doubles to check (default 4000000)
// Prints the first mismatches and a summary; the status is 1 if any field differs.
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "exact_field.hpp"
#include "fixed_field.hpp"

namespace {

std::atomic<long long> mismatches{0};
std::mutex report_lock;

// Compares one field with the reference's; reports the first few that differ.
void check(double v, const exact_decimal& x, int w, int d)
{
    char got[fixed_field_max_width];
    char want[fixed_field_max_width];
    const char* end = fixed_field(got, v, w, d);
    if (std::isfinite(v))
        exact_field(want, x, std::signbit(v), w, d);
    else
        std::memset(want, '*', static_cast<std::size_t>(w));
    const auto n = static_cast<std::size_t>(w);
    if (end == got + w && std::memcmp(got, want, n) == 0)
        return;
    if (++mismatches <= 10) {
        const std::lock_guard<std::mutex> hold(report_lock);
        std::fprintf(stderr, "%a as F%d.%d: got \"%.*s\", want \"%.*s\"%s\n", v, w, d, w, got, w,
                     want, end == got + w ? "" : " (wrong end)");
    }
}

// whole_field, fixed_field's F6.0 by a shorter route, against the same reference.
void check_whole(float f, const exact_decimal& x)
{
    char got[6];
    char want[6];
    whole_field(got, f, 6);
    exact_field(want, x, std::signbit(f), 6, 0);
    if (std::memcmp(got, want, sizeof got) != 0 && ++mismatches <= 10) {
        const std::lock_guard<std::mutex> hold(report_lock);
        std::fprintf(stderr, "%a by whole_field as F6.0: got \"%.6s\", want \"%.6s\"\n", double{f},
                     got, want);
    }
}

// Every stride-th float whose bits lie in [first, last), the thread's share of them.
void sweep_floats(std::uint32_t first, std::uint32_t last, std::uint32_t stride, int thread,
                  int threads)
{
    constexpr std::uint32_t block = 1U << 16;
    for (std::uint64_t start = first + std::uint64_t{block} * static_cast<unsigned>(thread);
         start < last; start += std::uint64_t{block} * static_cast<unsigned>(threads)) {
        const std::uint64_t stop = start + block < last ? start + block : last;
        for (std::uint64_t bits = start; bits < stop; bits += stride) {
            const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            const exact_decimal x = exact_expansion(f);
            for (const double v : {double{f}, -double{f}}) {
                check(v, x, 15, 3);
                check(v, x, 6, 0);
                check(v, x, 4, 1);
            }
            check_whole(f, x);
            check_whole(-f, x);
        }
    }
}

// Random doubles: half of them any bit pattern, half with an exponent near the fields' range;
// any width the header allows and decimals up to beyond it.
void random_doubles(long long count, int thread)
{
    std::mt19937_64 rng(20261220U + static_cast<unsigned>(thread));
    for (long long i = 0; i < count; ++i) {
        double v = std::bit_cast<double>(rng());
        if (i % 2 == 0 && std::isfinite(v)) {
            int e = 0;
            v = std::ldexp(std::frexp(v, &e), static_cast<int>(rng() % 140) - 70);
        }
        const int w = 1 + static_cast<int>(rng() % fixed_field_max_width);
        const int d = static_cast<int>(rng() % 70);
        const exact_decimal x = std::isfinite(v) ? exact_expansion(v) : exact_decimal{};
        check(v, x, w, d);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int threads = argc > 1 ? std::atoi(argv[1]) : 4;
    const long long stride = argc > 2 ? std::atoll(argv[2]) : 1;
    const long long random = argc > 3 ? std::atoll(argv[3]) : 4000000;
    if (threads < 1 || stride < 1 || stride > (1LL << 30) || random < 0) {
        std::fprintf(stderr, "usage: exhaustive_field [THREADS [STRIDE [RANDOM]]]\n");
        return 2;
    }
    const auto first = std::bit_cast<std::uint32_t>(std::ldexp(1.0F, -27));
    const auto last = std::bit_cast<std::uint32_t>(std::ldexp(1.0F, 38));

    const auto share = [=](int t) {
        sweep_floats(first, last, static_cast<std::uint32_t>(stride), t, threads);
        random_doubles(random / threads + (t < random % threads ? 1 : 0), t);
    };
    // The first share on this thread: one thread needs no other.
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(share, t);
    share(0);
    for (std::thread& t : pool)
        t.join();

    const long long floats = (last - first + stride - 1) / stride;
    std::printf("%lld floats in [2^-27, 2^38) (every %lld), both signs, as F15.3, F6.0 and F4.1, "
                "and %lld random doubles: %lld fields differ\n",
                floats, stride, random, mismatches.load());
    return mismatches == 0 ? 0 : 1;
}
