// The catalogue's setups with their edges as printed, and which of them cover a frequency.
#pragma once

#include <cstdint>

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

// The receiver band in kHz; its edges count as inside.
inline constexpr std::int64_t band_low = 79700000;
inline constexpr std::int64_t band_high = 96200000;

// What the catalogue says of one frequency.
struct coverage {
    int hits = 0;                       // setups holding it with the margin asked, best first:
    int hit[max_setups];                // the largest distance to the nearer edge first, ties as
    std::int64_t distance[max_setups];  // goes_before says
    int best = -1;                      // of the setups covering it, the first by goes_before
    std::int64_t best_distance = 0;
    int nearest = -1;  // with no setup covering it: the one nearest, and how far beyond its edge
    std::int64_t nearest_distance = 0;
};

// The First IF that setups prefer starts at 14200 MHz: how far setup s's starts from it, in kHz.
std::int64_t if1_offset(const setup_table& t, int s);

// Whether setup a, holding a frequency with margin da, goes before setup b holding it with
// margin db: the larger margin first, then the First IF starting nearer 14200 MHz, then
// catalogue order.
bool goes_before(const setup_table& t, int a, std::int64_t da, int b, std::int64_t db);

// Looks the sky frequencies low .. high up in t (one frequency, or a line's range over an
// observing window), keeping the setups that hold all of them at least margin kHz inside
// both edges (rf1 and rf2 themselves are covered). A setup's distance is that of the
// frequency nearest its edges.
void find_setups(const setup_table& t, std::int64_t low, std::int64_t high, std::int64_t margin,
                 coverage& c);
