// How a run turns a line's rest frequency into the sky frequencies the receiver sees: the
// velocity or redshift in its frame, then the observer's motion relative to that frame at
// the time, or over the window, of the observation.
#pragma once

#include <cstdint>

#include "frequency.hpp"
#include "settings.hpp"

// A line's sky frequency in kHz, or its lowest and highest over an observing window.
struct sky_range {
    std::int64_t low;
    std::int64_t high;
    bool beyond;  // above 10^12 MHz, more than a kHz count holds: low and high are not set
};

// Works the observer's motion out once for the run, for each listed source if it has a list
// (read_sources first); ends the run with status 2 if ERFA cannot.
void begin_sky_shift(const settings& s);

// How many sources the run shifts for: 1, or the number of listed sources. Source k of the
// functions below is 0 for a run without a list.
int shift_count();

sky_range sky_of(const frequency& f, int k);

// Whether some of sky lies in the receiver band.
bool reaches_band(const sky_range& sky);

// Whether a rest frequency of 10^9 MHz or more, too large to hold in kHz, could still come
// into the band for some source: a velocity or redshift near the speed of light, more than
// the arithmetic holds.
bool too_large_may_reach_band();

// The rest frequencies in kHz outside which no sky frequency of this run, at any instant of
// it, lies in sky_low .. sky_high: a little wider than the exact bounds, so that a rest
// frequency outside them can be passed over without working its sky frequency out.
struct rest_bounds {
    std::int64_t low;
    std::int64_t high;
};
rest_bounds rest_bounds_for(std::int64_t sky_low, std::int64_t sky_high);

// Whether a velocity, a redshift or a frame moves the sky frequency off the rest frequency.
bool sky_shifted();

// For a window: whether source k's lowest sky frequency comes before its highest.
bool low_comes_first(int k);

// The text of the line that says which correction was made for source k, or nullptr if none
// was: "lsrk, source RA DEC, TIME UTC, site LON LAT HEIGHT m: observer V km/s". A listed
// source always has one, "source NAME RA DEC at V km/s" in it, and only the frame and that
// in the observer's own frame. The text stays until the next call.
const char* frame_comment(int k);
