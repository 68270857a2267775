// The time scales that the observer's motion and a source's elevation are worked out in: TT
// for the Earth's orbit and axis, UTC (and UT1, taken as UTC) for its rotation, and the rate
// at which it turns.
#pragma once

#include <erfam.h>  // ERFA_DAYSEC, ERFA_DPI

#include "observing.hpp"

inline constexpr double day_seconds = ERFA_DAYSEC;
// The Earth rotation angle's rate, radians per second of UT1.
inline constexpr double earth_rate = 1.00273781191135448 * 2 * ERFA_DPI / day_seconds;

// TT of the UTC instant u, in two parts; false if ERFA cannot place it.
bool tt_of_utc(utc_instant u, double& tt1, double& tt2);

// UTC of TT tt1 + tt2; false if ERFA cannot place it.
bool utc_of_tt(double tt1, double tt2, utc_instant& u);
