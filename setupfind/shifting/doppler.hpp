// The observer's motion relative to a chosen rest frame, from ERFA, and the Doppler factor it
// gives a source: at one instant, and its extremes over an observing window.
#pragma once

#include <erfam.h>  // ERFA_CMPS

#include "observing.hpp"

inline constexpr double light_km_s = ERFA_CMPS / 1000;

// Who observes what: the source's ICRS direction in radians, the rest frame, and the site;
// without a site the observer is at the Earth's centre.
struct observer {
    double ra = 0;
    double dec = 0;
    frame rest = frame::topo;
    const geodetic_site* site = nullptr;
};

// The Doppler factor (sky frequency over frame frequency) and the observer's radial velocity
// in km/s relative to the frame, positive when the observer moves away from the source.
struct doppler {
    double factor = 1;
    double velocity = 0;
};

// The Doppler factor at one instant. False if ERFA cannot place the instant in TT.
bool doppler_at(const observer& o, utc_instant t, doppler& d);

// The observer's velocity relative to the frame in km/s, ICRS axes. False as doppler_at.
bool observer_velocity(const observer& o, utc_instant t, double v[3]);

// Where the Doppler factor is lowest and highest over a window, ends included.
struct doppler_extremes {
    doppler low;
    utc_instant low_at;
    doppler high;
    utc_instant high_at;
};

// What the nodes and axis values of a window hold apart from the source: the Earth's
// velocity, TT - UT1 and the GCRS-to-CIRS matrices. The caller keeps one for a run, so that
// many sources over one window ask ERFA for them once, not once a source.
struct window_cache {
    double tt1 = 0;  // the window's start and length, and how many values each holds
    double tt2 = 0;
    double length = 0;
    int nodes = 0;
    bool earth = false;          // velocity holds the Earth's velocity at each node
    double* velocity = nullptr;  // km/s, 3 a node
    double* lag = nullptr;       // TT - UT1 at each node, days
    int spans = 0;               // matrix holds spans + 1 matrices, 0 without
    double* matrix = nullptr;    // 9 a value
};

// Frees what kept holds, which is then empty.
void forget_window(window_cache& kept);

// The extremes of the Doppler factor from start to end (end not before start), each within
// 1e-9 of the true extreme. False if ERFA cannot place an end in TT. The window's values are
// taken from kept if it holds them, and left there for the next call; kept may hold none.
bool doppler_over(const observer& o, utc_instant start, utc_instant end, window_cache& kept,
                  doppler_extremes& e);

// The same over the n spans from[i] to to[i] of the window only (n at least 1), in seconds
// of TT from its start, in order: the instants when the source can be observed.
bool doppler_over(const observer& o, utc_instant start, utc_instant end, window_cache& kept,
                  const double* from, const double* to, int n, doppler_extremes& e);

// The same with nothing kept from one call to the next.
bool doppler_over(const observer& o, utc_instant start, utc_instant end, doppler_extremes& e);

// A frequency in the frame from a rest frequency f0 and a velocity v in km/s (positive
// receding) by each convention, or from a redshift z (above -1).
double radio_frequency(double f0, double v);
double optical_frequency(double f0, double v);
double relativistic_frequency(double f0, double v);
double frame_frequency(convention c, double f0, double v);
double redshifted_frequency(double f0, double z);
