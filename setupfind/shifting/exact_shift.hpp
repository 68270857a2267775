// The sky frequency of a line by the radio definition in the observer's own frame, worked out
// exactly in integers from the rest frequency as typed.
#pragma once

#include <cstdint>

#include "frequency.hpp"

// The sky frequency in kHz, rounded once (exact ties to even), of a line at rest frequency
// f emitted by a source moving at radial velocity v (10^-9 km/s, positive receding), by the
// radio definition: sky = rest * (1 - v / c). Requires |v| < light_speed.
std::int64_t sky_khz(const frequency& f, std::int64_t v);
