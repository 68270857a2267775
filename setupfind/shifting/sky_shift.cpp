// How a run turns a line's rest frequency into the sky frequencies the receiver sees: the
// velocity or redshift in its frame, then the observer's motion relative to that frame at
// the time, or over the window, of the observation.
#include "sky_shift.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "cells.hpp"
#include "doppler.hpp"
#include "exact_shift.hpp"
#include "output.hpp"
#include "setups.hpp"
#include "sources.hpp"

namespace {

const settings* run = nullptr;
bool from_list = false;  // the run's sources come from a list
bool exact = true;       // the radio definition in the observer's frame, worked out exactly
bool corrected = false;  // for the observer's motion

// How the sky frequency of one source follows from the rest frequency.
struct shift {
    std::int64_t velocity = 0;  // 10^-9 km/s, for the exact arithmetic
    double frame_ratio = 1;     // frequency in the frame over rest frequency
    double low_factor = 1;      // the Doppler factor, or its extremes over the window
    double high_factor = 1;
    bool low_first = true;
    double v_low = 0;  // the observer's velocity, or its extremes, for the "# " line
    double v_high = 0;
};
shift shifts[max_sources];
int nshifts = 1;
char comment[2048];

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

// A velocity in 10^-9 km/s as a decimal with no trailing zeros.
void put_velocity(char* p, std::size_t room, std::int64_t v)
{
    const std::uint64_t magnitude =
        v < 0 ? static_cast<std::uint64_t>(-v) : static_cast<std::uint64_t>(v);
    const int n = std::snprintf(p, room, "%s%llu.%09llu", v < 0 ? "-" : "",
                                static_cast<unsigned long long>(magnitude / 1000000000),
                                static_cast<unsigned long long>(magnitude % 1000000000));
    int end = n;
    while (p[end - 1] == '0')
        --end;
    if (p[end - 1] == '.')
        --end;
    p[end] = '\0';
}

// The source as the "# " line names it: as typed, or a listed source's name, place and
// velocity.
void put_source(char* p, std::size_t room, int k)
{
    if (!from_list)
        return put_words(p, room < 256 ? room : 256, run->where_from.text);  // as typed
    const listed_source& s = listed(k);
    char place[2 * place_max];
    put_words(place, sizeof place, s.place);
    char speed[48];
    put_velocity(speed, sizeof speed, s.velocity);
    std::snprintf(p, room, "%s %s at %s km/s", s.name, place, speed);
}

void make_comment(int k)
{
    const shift& h = shifts[k];
    char source_text[name_max + 256];
    put_source(source_text, sizeof source_text, k);
    if (!corrected) {
        std::snprintf(comment, sizeof comment, "%s, source %s", frame_name(run->velocity_frame),
                      source_text);
        return;
    }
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
    const double lo = std::fabs(h.v_low) < 0.0005 ? 0.0 : h.v_low;
    const double hi = std::fabs(h.v_high) < 0.0005 ? 0.0 : h.v_high;
    if (run->at.window)
        std::snprintf(comment, sizeof comment,
                      "%s, source %s, %s UTC, %s: observer %.3f to %.3f km/s",
                      frame_name(run->velocity_frame), source_text, when, site, lo, hi);
    else
        std::snprintf(comment, sizeof comment, "%s, source %s, %s UTC, %s: observer %.3f km/s",
                      frame_name(run->velocity_frame), source_text, when, site, lo);
}

// The observer's motion toward the source at where, for shift h.
void work_out_motion(const source& where, shift& h)
{
    observer o;
    o.ra = where.ra;
    o.dec = where.dec;
    o.rest = run->velocity_frame;
    o.site = run->has_site ? &run->site : nullptr;
    if (!run->at.window) {
        doppler d;
        if (!doppler_at(o, run->at.start.at, d))
            fail(program, "the time is outside what ERFA can place", status_trouble);
        h.low_factor = h.high_factor = d.factor;
        h.v_low = h.v_high = d.velocity;
        return;
    }
    doppler_extremes e;
    if (!doppler_over(o, run->at.start.at, run->at.end.at, e))
        fail(program, "the window is outside what ERFA can place", status_trouble);
    h.low_factor = e.low.factor;
    h.high_factor = e.high.factor;
    const double low_at = e.low_at.jd1 + e.low_at.jd2;
    const double high_at = e.high_at.jd1 + e.high_at.jd2;
    h.low_first = low_at <= high_at;
    // The highest factor is where the observer comes fastest toward the source.
    h.v_low = e.high.velocity;
    h.v_high = e.low.velocity;
}

// The shift of a source at velocity v (10^-9 km/s), or at the run's redshift.
void begin_shift(shift& h, const source& where, bool has_velocity, std::int64_t v)
{
    h.velocity = v;
    if (run->has_redshift) {
        h.frame_ratio = redshifted_frequency(1.0, run->redshift);
    } else if (has_velocity) {
        const double km_s = static_cast<double>(v) / 1e9;
        h.frame_ratio = frame_frequency(run->velocity_convention, 1.0, km_s);
    }
    if (corrected)
        work_out_motion(where, h);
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
    from_list = s.sources_file != nullptr;
    const bool radio = !s.has_convention || s.velocity_convention == convention::radio;
    exact = s.velocity_frame == frame::topo && radio && !s.has_redshift;
    corrected = s.velocity_frame != frame::topo;
    if (!from_list)
        return begin_shift(shifts[0], s.where_from, s.has_velocity, s.velocity);
    nshifts = source_count();
    for (int k = 0; k < nshifts; ++k)
        begin_shift(shifts[k], listed(k).where, true, listed(k).velocity);
}

int shift_count() { return nshifts; }

sky_range sky_of(const frequency& f, int k)
{
    const shift& h = shifts[k];
    if (exact) {
        const std::int64_t khz = h.velocity != 0 ? sky_khz(f, h.velocity) : f.khz;
        return {khz, khz, false};
    }
    const double rest = static_cast<double>(f.nano) / 1e9;  // MHz
    const double in_frame = rest * h.frame_ratio;
    const double low = in_frame * h.low_factor;
    const double high = in_frame * h.high_factor;
    if (!(high < 1e12))
        return {0, 0, true};
    return {to_khz(low), to_khz(high), false};
}

bool reaches_band(const sky_range& sky)
{
    return !sky.beyond && sky.high >= band_low && sky.low <= band_high;
}

bool too_large_may_reach_band()
{
    // The lowest sky frequency of 10^9 MHz for each source, roughly, against twice the band.
    const double c = static_cast<double>(light_speed);
    for (int k = 0; k < nshifts; ++k) {
        const shift& h = shifts[k];
        double lowest = 1e9;
        if (!exact)
            lowest *= h.frame_ratio * h.low_factor;
        else if (h.velocity != 0)
            lowest *= (c - static_cast<double>(h.velocity)) / c;
        if (lowest <= 2.0 * static_cast<double>(band_high) / 1000)
            return true;
    }
    return false;
}

rest_bounds rest_bounds_for(std::int64_t sky_low, std::int64_t sky_high)
{
    // The smallest and the largest ratio of sky to rest frequency of any source.
    double lowest = 1;
    double highest = 1;
    for (int k = 0; k < nshifts; ++k) {
        const shift& h = shifts[k];
        double low = h.frame_ratio * h.low_factor;
        double high = h.frame_ratio * h.high_factor;
        if (exact) {
            const double c = static_cast<double>(light_speed);
            low = high = (c - static_cast<double>(h.velocity)) / c;
        }
        lowest = k == 0 || low < lowest ? low : lowest;
        highest = k == 0 || high > highest ? high : highest;
    }
    // A millionth more either way than double arithmetic and the kHz rounding can move it.
    constexpr double slack = 1e-6;
    const double low = static_cast<double>(sky_low) / highest * (1 - slack) - 2;
    const double high = static_cast<double>(sky_high) / lowest * (1 + slack) + 2;
    return {khz_within(low), khz_within(high)};
}

bool sky_shifted() { return run->has_velocity || run->has_redshift || corrected || from_list; }

bool low_comes_first(int k) { return shifts[k].low_first; }

const char* frame_comment(int k)
{
    if (!corrected && !from_list)
        return nullptr;
    make_comment(k);
    return comment;
}
