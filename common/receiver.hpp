// The receiver's limits in whole MHz, which setupgen builds its catalogue from and setupfind
// looks frequencies up against: one copy, so that the two programs cannot disagree.
#pragma once

#include <cstdint>

// The receiver band; its edges count as inside.
inline constexpr std::int32_t band_low_mhz = 79700;
inline constexpr std::int32_t band_high_mhz = 96200;
// The final IF band that both IF channels deliver.
inline constexpr std::int32_t final_if_low_mhz = 512;
inline constexpr std::int32_t final_if_high_mhz = 1024;
// Where the first IF that setups prefer starts.
inline constexpr std::int32_t preferred_first_if_mhz = 14200;
