// The catalogue's setups with their edges as printed, and which of them cover a frequency.
#include "lookup.hpp"

#include <algorithm>
#include <cstring>

#include "catalogue.hpp"
#include "output.hpp"

namespace {

catalogue setups;

// The whole MHz of the text the catalogue prints for value v, in kHz.
std::int64_t printed_khz(float v)
{
    char text[catalogue_mhz_width];
    const char* end = catalogue_mhz(text, v);
    const char* p = text;
    while (p < end && *p == ' ')
        ++p;
    std::int64_t mhz = 0;
    const char* digits = p;
    while (p < end && *p >= '0' && *p <= '9')
        mhz = mhz * 10 + (*p++ - '0');
    // Every catalogue frequency fits its field as digits and a point.
    if (p == digits || p + 1 != end || *p != '.')
        fail("setupfind", "a catalogue frequency is not a whole number of MHz", 2);
    return mhz * 1000;
}

}  // namespace

void load_setups(setup_table& t)
{
    build_catalogue(setups);
    t.n = 0;
    t.widest = 0;
    t.from = &setups;
    for (std::int32_t n = 0; n < ncand; ++n) {
        const std::int32_t c = setups.order[n] - 1;
        if (setups.reject[c] != 0)
            continue;
        const int i = t.n++;
        for (int k = 0; k < 7; ++k)
            t.name[i][k] = setups.name[c][k];
        t.name[i][7] = '\0';
        t.candidate[i] = c;
        t.rf1[i] = printed_khz(setups.rflow[c]);
        t.rf2[i] = printed_khz(setups.rfhigh[c]);
        t.lo1[i] = printed_khz(setups.lo1[c]);
        t.if1low[i] = printed_khz(setups.if1low[c]);
        // The catalogue is in ascending order of rf1, and so is the text it prints.
        if (i > 0 && t.rf1[i] < t.rf1[i - 1])
            fail("setupfind", "the catalogue is not in order of rf1", 2);
        t.widest = std::max(t.widest, t.rf2[i] - t.rf1[i]);
    }
}

void keep_setups(setup_table& t, const bool keep[max_setups])
{
    const int n = t.n;
    t.n = 0;
    t.widest = 0;
    for (int s = 0; s < n; ++s) {
        if (!keep[s])
            continue;
        const int i = t.n++;
        std::memcpy(t.name[i], t.name[s], sizeof t.name[i]);
        t.rf1[i] = t.rf1[s];
        t.rf2[i] = t.rf2[s];
        t.lo1[i] = t.lo1[s];
        t.if1low[i] = t.if1low[s];
        t.candidate[i] = t.candidate[s];
        t.widest = std::max(t.widest, t.rf2[i] - t.rf1[i]);
    }
}

std::int64_t if1_offset(const setup_table& t, int s)
{
    const std::int64_t d = t.if1low[s] - 14200000;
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
