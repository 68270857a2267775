// When a source stands at least a given elevation above a site's horizon: the topocentric
// observed place from ERFA without refraction, at one instant, and the spans of a window in
// which the source is up, their rising and setting instants found to well under a second.
#pragma once

#include "observing.hpp"

// The source's elevation in radians at site and UTC instant t (UT1 taken as UTC, no polar
// motion, no refraction). False if ERFA cannot place t in TT.
bool elevation_at(const geodetic_site& site, double ra, double dec, utc_instant t, double& el);

// What a window holds apart from the source: the geocentric astrometry every node_days of
// TT from the window's start. The caller keeps one for a run, so that many sources over one
// window ask ERFA for it once.
struct sky_cache {
    double tt1 = 0;  // TT of the window's start
    double tt2 = 0;
    double length = 0;  // seconds of TT
    int nodes = 0;
    void* astrom = nullptr;  // an eraASTROM a node
    double lag = 0;          // TT - UT1 in days at the start; leap: it changes in the window
    bool leap = false;
};

// Frees what kept holds, which is then empty.
void forget_sky(sky_cache& kept);

// The spans of the window in which the source's elevation is at least limit (radians), in
// seconds of TT from the window's start, in order and apart: from[i] to to[i]. A span that
// starts or ends at an end of the window starts at 0 or ends at the window's length.
struct up_spans {
    int n = 0;
    double* from = nullptr;
    double* to = nullptr;
    double length = 0;  // the window's, seconds of TT
    double up = 0;      // seconds in all the spans
};

// Frees the spans, which are then empty.
void forget_spans(up_spans& spans);

// The spans from start to end (end after start). Each rising and setting instant is within
// a millisecond of where the elevation reaches limit, and a span is missed only if it is
// shorter than that. False if ERFA cannot place an end in TT or memory runs out. The
// window's astrometry is taken from kept if it holds it, and left there for the next call.
bool spans_over(const geodetic_site& site, double ra, double dec, double limit, utc_instant start,
                utc_instant end, sky_cache& kept, up_spans& spans);
