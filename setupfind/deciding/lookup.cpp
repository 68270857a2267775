// Which of the catalogue's setups cover a frequency, and in what order.
#include "lookup.hpp"

std::int64_t if1_offset(const setup_table& t, int s)
{
    const std::int64_t d = t.if1low[s] - preferred_first_if;
    return d < 0 ? -d : d;
}

bool goes_before(const setup_table& t, int a, std::int64_t da, int b, std::int64_t db)
{
    if (da != db)
        return da > db;
    const std::int64_t oa = if1_offset(t, a);
    const std::int64_t ob = if1_offset(t, b);
    if (oa != ob)
        return oa < ob;
    return a < b;
}

namespace {

// The first setup whose rf1 is at least khz (t.n if none).
int first_from(const setup_table& t, std::int64_t khz)
{
    int lo = 0;
    int hi = t.n;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (t.rf1[mid] < khz)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The setup that comes nearest to holding all of low .. high: the one whose edge the range
// passes by the least.
void find_nearest(const setup_table& t, std::int64_t low, std::int64_t high, coverage& c)
{
    for (int i = 0; i < t.n; ++i) {
        const std::int64_t below = t.rf1[i] - low;
        const std::int64_t above = high - t.rf2[i];
        const std::int64_t away = below > above ? below : above;
        if (c.nearest < 0 || away < c.nearest_distance) {
            c.nearest = i;
            c.nearest_distance = away;
        }
    }
}

}  // namespace

void find_setups(const setup_table& t, std::int64_t low, std::int64_t high, std::int64_t margin,
                 coverage& c)
{
    c.hits = 0;
    c.best = -1;
    c.nearest = -1;
    // Only setups with rf1 from high - widest to low can hold all of low .. high.
    for (int i = first_from(t, high - t.widest); i < t.n && t.rf1[i] <= low; ++i) {
        if (high > t.rf2[i])
            continue;
        const std::int64_t below = low - t.rf1[i];
        const std::int64_t above = t.rf2[i] - high;
        const std::int64_t d = below < above ? below : above;
        if (c.best < 0 || goes_before(t, i, d, c.best, c.best_distance)) {
            c.best = i;
            c.best_distance = d;
        }
        if (d < margin)
            continue;
        int at = c.hits++;
        while (at > 0 && goes_before(t, i, d, c.hit[at - 1], c.distance[at - 1])) {
            c.hit[at] = c.hit[at - 1];
            c.distance[at] = c.distance[at - 1];
            --at;
        }
        c.hit[at] = i;
        c.distance[at] = d;
    }
    if (c.best < 0)
        find_nearest(t, low, high, c);
}
