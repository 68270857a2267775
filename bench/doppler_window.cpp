// Times the Doppler extremes over a year's window against the Doppler factor at one instant,
// and ten sources' extremes with and without a 30-degree elevation limit: the best of several
// runs of each, in milliseconds.
#include <chrono>
#include <cstdio>

#include "doppler.hpp"
#include "elevation.hpp"
#include "observation.hpp"

namespace {

// Runs f the given number of times and keeps the shortest time, because interruptions and cold
// caches only lengthen a run. The clock is steady, so a change of the system time cannot distort a
// result.
template <typename F>
double best_ms(int runs, F f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = took.count() < best ? took.count() : best;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* window = argc > 1 ? argv[1] : "2027-01-01/2028-01-01";
    source s;
    geodetic_site site;
    observing_time t;
    if (read_source("05:35:14.5 -05:22:30", s) != nullptr ||
        read_site("-3.4,37.07,2850", site) != nullptr)
        return 2;
    if (const char* why = read_observing_time(window, t)) {
        std::fprintf(stderr, "doppler_window: %s: %s\n", window, why);
        return 2;
    }
    const observer o{s.ra, s.dec, frame::lsrk, &site};
    doppler d;
    doppler_extremes e;
    const double one = best_ms(20, [&] { doppler_at(o, t.start.at, d); });
    const double over = best_ms(5, [&] { doppler_over(o, t.start.at, t.end.at, e); });
    std::printf("window %s: %.3f ms, one instant %.3f ms, difference %.3f ms\n", window, over, one,
                over - one);
    std::printf("low %.12f (%.6f km/s), high %.12f (%.6f km/s)\n", e.low.factor, e.low.velocity,
                e.high.factor, e.high.velocity);
    // Ten sources from Dec -40 to +80, each run keeping its ERFA values for all of them.
    const auto ten = [&](bool limited) {
        window_cache kept;
        sky_cache sky;
        for (int k = 0; k < 10; ++k) {
            const observer ok{k * 0.6, (-40 + 13.0 * k) * 3.14159265358979 / 180, frame::lsrk,
                              &site};
            if (!limited) {
                doppler_over(ok, t.start.at, t.end.at, kept, e);
                continue;
            }
            up_spans up;
            spans_over(site, ok.ra, ok.dec, 30 * 3.14159265358979 / 180, t.start.at, t.end.at, sky,
                       up);
            if (up.n > 0)
                doppler_over(ok, t.start.at, t.end.at, kept, up.from, up.to, up.n, e);
            forget_spans(up);
        }
        forget_window(kept);
        forget_sky(sky);
    };
    const double plain = best_ms(3, [&] { ten(false); });
    const double limited = best_ms(3, [&] { ten(true); });
    std::printf("ten sources: %.3f ms, with --elevation=30 %.3f ms, ratio %.2f\n", plain, limited,
                limited / plain);
}
