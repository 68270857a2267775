// Which of the catalogue's setups cover a frequency, and in what order.
#pragma once

#include <cstdint>

#include "setups.hpp"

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
