// The catalogue's setups with their edges as printed, and the receiver band.
#pragma once

#include <cstdint>

#include "receiver.hpp"

inline constexpr int max_setups = 132;

struct catalogue;

// The kept setups in catalogue order, which is ascending order of rf1, with every frequency
// in whole kHz: the whole MHz the catalogue prints for it, times 1000.
struct setup_table {
    int n = 0;
    std::int64_t widest = 0;   // the largest rf2 - rf1
    char name[max_setups][8];  // NUL-terminated
    std::int64_t rf1[max_setups];
    std::int64_t rf2[max_setups];
    std::int64_t lo1[max_setups];
    std::int64_t if1low[max_setups];
    const catalogue* from = nullptr;     // the catalogue the setups come from, and each one's
    std::int32_t candidate[max_setups];  // position in its arrays, for the text of its entry
};

// Builds the catalogue and fills t with the setups it keeps.
void load_setups(setup_table& t);

// Keeps in t only the setups s with keep[s] true, in the same order.
void keep_setups(setup_table& t, const bool keep[max_setups]);

// The receiver band and IF limits in kHz; the band's edges count as inside.
inline constexpr std::int64_t band_low = std::int64_t{band_low_mhz} * 1000;
inline constexpr std::int64_t band_high = std::int64_t{band_high_mhz} * 1000;
// The final IF band, and the width of the first IF that it comes from.
inline constexpr std::int64_t final_if_low = std::int64_t{final_if_low_mhz} * 1000;
inline constexpr std::int64_t final_if_high = std::int64_t{final_if_high_mhz} * 1000;
inline constexpr std::int64_t first_if_width = final_if_high - final_if_low;
inline constexpr std::int64_t preferred_first_if = std::int64_t{preferred_first_if_mhz} * 1000;
