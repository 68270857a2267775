// How a run turns a line's rest frequency into the sky frequencies the receiver sees: the
// velocity or redshift in its frame, then the observer's motion relative to that frame at
// the time, or over the window, of the observation.
#include "sky_shift.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "cells.hpp"
#include "output.hpp"

namespace {

const settings* run = nullptr;
bool exact = true;       // the radio definition in the observer's frame, worked out exactly
double frame_ratio = 1;  // frequency in the frame over rest frequency
double low_factor = 1;   // the Doppler factor, or its extremes over the window
double high_factor = 1;
bool low_first = true;
char comment[1024];
bool corrected = false;

// Text as typed with each run of commas and blanks made one blank, into room bytes; a text
// too long for them is cut and ends in "...", so that the cut shows.
void put_words(char* p, std::size_t room, const char* text)
{
    std::size_t n = 0;
    bool gap = false;
    const char* t = text;
    for (; *t != '\0' && n + 5 < room; ++t) {
        const bool separator = *t == ',' || *t == ' ' || *t == '\t';
        if (separator) {
            gap = n > 0;
            continue;
        }
        if (gap)
            p[n++] = ' ';
        gap = false;
        p[n++] = *t;
    }
    if (*t != '\0') {
        std::memcpy(p + n, "...", 3);
        n += 3;
    }
    p[n] = '\0';
}

void put_time(char* p, std::size_t room, const utc_time& t)
{
    std::snprintf(p, room, "%04d-%02d-%02d %02d:%02d:%02d%s%s", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.fraction[0] != '\0' ? "." : "", t.fraction);
}

void make_comment(double v_low, double v_high)
{
    char source_text[256];
    put_words(source_text, sizeof source_text, run->where_from.text);
    char when[128];
    put_time(when, sizeof when, run->at.start);
    if (run->at.window) {
        const std::size_t n = std::strlen(when);
        std::memcpy(when + n, " to ", 5);
        put_time(when + n + 4, sizeof when - n - 4, run->at.end);
    }
    char site[256] = "Earth's centre";
    if (run->has_site) {
        char words[240];
        put_words(words, sizeof words, run->site_text);
        std::snprintf(site, sizeof site, "site %s m", words);
    }
    // A velocity of -0.0004 km/s is shown as 0.000, not -0.000.
    const double lo = std::fabs(v_low) < 0.0005 ? 0.0 : v_low;
    const double hi = std::fabs(v_high) < 0.0005 ? 0.0 : v_high;
    if (run->at.window)
        std::snprintf(comment, sizeof comment,
                      "%s, source %s, %s UTC, %s: observer %.3f to %.3f km/s",
                      frame_name(run->velocity_frame), source_text, when, site, lo, hi);
    else
        std::snprintf(comment, sizeof comment, "%s, source %s, %s UTC, %s: observer %.3f km/s",
                      frame_name(run->velocity_frame), source_text, when, site, lo);
}

void work_out_motion()
{
    observer o;
    o.ra = run->where_from.ra;
    o.dec = run->where_from.dec;
    o.rest = run->velocity_frame;
    o.site = run->has_site ? &run->site : nullptr;
    if (!run->at.window) {
        doppler d;
        if (!doppler_at(o, run->at.start.at, d))
            fail(program, "the time is outside what ERFA can place", status_trouble);
        low_factor = high_factor = d.factor;
        make_comment(d.velocity, d.velocity);
        return;
    }
    doppler_extremes e;
    if (!doppler_over(o, run->at.start.at, run->at.end.at, e))
        fail(program, "the window is outside what ERFA can place", status_trouble);
    low_factor = e.low.factor;
    high_factor = e.high.factor;
    const double low_at = e.low_at.jd1 + e.low_at.jd2;
    const double high_at = e.high_at.jd1 + e.high_at.jd2;
    low_first = low_at <= high_at;
    // The highest factor is where the observer comes fastest toward the source.
    make_comment(e.high.velocity, e.low.velocity);
}

// x in kHz, held between 0 and a bound beyond any rest frequency in kHz (a velocity near the
// speed of light divides by almost nothing).
std::int64_t khz_within(double x)
{
    constexpr double top = 1e18;
    if (!(x > 0))
        return 0;
    return static_cast<std::int64_t>(x < top ? x : top);
}

std::int64_t to_khz(double mhz) { return static_cast<std::int64_t>(std::nearbyint(mhz * 1000)); }

}  // namespace

void begin_sky_shift(const settings& s)
{
    run = &s;
    const bool radio = !s.has_convention || s.velocity_convention == convention::radio;
    exact = s.velocity_frame == frame::topo && radio && !s.has_redshift;
    if (s.has_redshift) {
        frame_ratio = redshifted_frequency(1.0, s.redshift);
    } else if (s.has_velocity) {
        const double v = static_cast<double>(s.velocity) / 1e9;  // km/s
        frame_ratio = frame_frequency(s.velocity_convention, 1.0, v);
    }
    corrected = s.velocity_frame != frame::topo;
    if (corrected)
        work_out_motion();
}

sky_range sky_of(const frequency& f)
{
    if (exact) {
        const std::int64_t khz = run->has_velocity ? sky_khz(f, run->velocity) : f.khz;
        return {khz, khz, false};
    }
    const double rest = static_cast<double>(f.nano) / 1e9;  // MHz
    const double in_frame = rest * frame_ratio;
    const double low = in_frame * low_factor;
    const double high = in_frame * high_factor;
    if (!(high < 1e12))
        return {0, 0, true};
    return {to_khz(low), to_khz(high), false};
}

double lowest_sky_mhz(double rest_mhz)
{
    if (!exact)
        return rest_mhz * frame_ratio * low_factor;
    const double c = static_cast<double>(light_speed);
    return run->has_velocity ? rest_mhz * (c - static_cast<double>(run->velocity)) / c : rest_mhz;
}

rest_bounds rest_bounds_for(std::int64_t sky_low, std::int64_t sky_high)
{
    double low_factor_now = frame_ratio * low_factor;
    double high_factor_now = frame_ratio * high_factor;
    if (exact) {
        const double c = static_cast<double>(light_speed);
        low_factor_now = high_factor_now =
            run->has_velocity ? (c - static_cast<double>(run->velocity)) / c : 1.0;
    }
    // A millionth more either way than double arithmetic and the kHz rounding can move it.
    constexpr double slack = 1e-6;
    const double low = static_cast<double>(sky_low) / high_factor_now * (1 - slack) - 2;
    const double high = static_cast<double>(sky_high) / low_factor_now * (1 + slack) + 2;
    return {khz_within(low), khz_within(high)};
}

bool sky_shifted() { return run->has_velocity || run->has_redshift || corrected; }

bool low_comes_first() { return low_first; }

const char* frame_comment() { return corrected ? comment : nullptr; }
