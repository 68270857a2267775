// The setup catalogue: every pairing of the two synthesizer tables, the rejected ones marked,
// all in order of rf1. setupgen writes it; setupfind looks frequencies up in it.
#pragma once

#include <cstdint>

#include "fixed_field.hpp"

inline constexpr std::int32_t nwlo1 = 12;
inline constexpr std::int32_t nwlo2 = 11;
inline constexpr std::int32_t ncand = nwlo1 * nwlo2;

// The candidates as parallel arrays, position i - 1 for candidate i. Frequencies are in
// MHz, syn1 and syn3 in GHz, all single precision.
struct catalogue {
    char name[ncand][7];  // o3mm_ and the letters of the two table positions
    float lo1[ncand];
    float rflow[ncand];
    float rfhigh[ncand];
    float if1low[ncand];
    float if1high[ncand];
    float syn1[ncand];
    float syn3[ncand];
    std::int32_t reject[ncand];  // 0 for a setup the catalogue keeps
    float sortkey[ncand];
    std::int32_t order[ncand];  // candidate numbers, 1 to ncand, in ascending order of rflow
};

// Fills c: generates the candidates, marks the out-of-band and duplicated ones and orders
// them all. Candidate order[n] - 1 is the n-th in the catalogue if its reject is 0.
// Never allocates.
void build_catalogue(catalogue& c);

// The text of a catalogue frequency (rf1, rf2, lo1, the First IF limits): F6.0, the value
// rounded to a whole MHz with a trailing point. Returns out + catalogue_mhz_width.
inline constexpr int catalogue_mhz_width = 6;
inline char* catalogue_mhz(char* out, float mhz)
{
    return whole_field(out, mhz, catalogue_mhz_width);
}
