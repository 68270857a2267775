// When a source is up at a site: its elevation from ERFA's observed place with zero pressure,
// and the spans of a window above a limit. The window's search samples a cheap but exact
// enough model of the elevation and then solves for each crossing of the limit:
// - the geocentric CIRS place of the source, from eraApci13 and eraAtciq at nodes two days
//   apart, interpolated linearly as a unit vector (annual aberration and nutation's short
//   terms bend it by under 0.03" between nodes);
// - the Earth rotation angle from UT1, taken as UTC, exactly at every evaluation;
// - the site's part of the observed place (diurnal aberration, the geodetic vertical) from
//   eraApio, and eraAtioq's arithmetic without refraction.
// sin(elevation) is A + B cos(H) in the hour angle H, with |B| at most 1, plus terms that drift
// over days: its second derivative is at most the Earth's rate squared, so between two
// samples h apart it strays from their chord by at most that times h^2 / 8, and only an
// interval whose samples come that close to the limit can hide a crossing they do not show.
#include "elevation.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>  // std::memcpy

#include <erfa.h>
#include <erfam.h>  // ERFA_DPI

#include "golden_section.hpp"
#include "time_scales.hpp"

namespace {

constexpr double node_step = 2 * day_seconds;
constexpr double sample_step = 1800;         // seconds
constexpr double crossing_precision = 1e-3;  // seconds

// TT - UT1 in days at TT tt1 + tt2, UT1 taken as UTC.
bool lag_at(double tt1, double tt2, double& lag)
{
    utc_instant u;
    if (!utc_of_tt(tt1, tt2, u))
        return false;
    double ut1 = 0;
    double ut2 = 0;
    if (eraUtcut1(u.jd1, u.jd2, 0.0, &ut1, &ut2) < 0)
        return false;
    lag = (tt1 - ut1) + (tt2 - ut2);
    return true;
}

eraASTROM* node_astrom(const sky_cache& kept) { return static_cast<eraASTROM*>(kept.astrom); }

bool same_window(const sky_cache& kept, double tt1, double tt2, double length)
{
    return kept.astrom != nullptr && kept.tt1 == tt1 && kept.tt2 == tt2 && kept.length == length;
}

// The geocentric astrometry at each node of the window, unless kept holds it already.
bool keep_nodes(sky_cache& kept, double tt1, double tt2, double length)
{
    if (same_window(kept, tt1, tt2, length))
        return true;
    forget_sky(kept);
    const int nodes = static_cast<int>(std::ceil(length / node_step)) + 1;
    auto* a =
        static_cast<eraASTROM*>(std::calloc(static_cast<std::size_t>(nodes), sizeof(eraASTROM)));
    if (a == nullptr)
        return false;
    for (int k = 0; k < nodes; ++k) {
        double eo = 0;
        eraApci13(tt1, tt2 + k * node_step / day_seconds, &a[k], &eo);
    }
    double lag_end = 0;
    if (!lag_at(tt1, tt2, kept.lag) || !lag_at(tt1, tt2 + length / day_seconds, lag_end)) {
        std::free(a);
        return false;
    }
    kept.tt1 = tt1;
    kept.tt2 = tt2;
    kept.length = length;
    kept.nodes = nodes;
    kept.astrom = a;
    kept.leap = std::fabs(lag_end - kept.lag) * day_seconds > 0.5;  // not the rounding of days
    return true;
}

// One source at one site over the window: its CIRS direction at each node, and the site's
// astrometry, to which each evaluation adds the rotation angle.
struct model {
    const sky_cache* window = nullptr;
    double* place = nullptr;  // 3 a node
    eraASTROM site{};
    double floor = 0;  // sin of the limit
};

bool build_model(const sky_cache& kept, const geodetic_site& s, double ra, double dec, double limit,
                 model& m)
{
    m.window = &kept;
    m.floor = std::sin(limit);
    m.place =
        static_cast<double*>(std::calloc(3 * static_cast<std::size_t>(kept.nodes), sizeof(double)));
    if (m.place == nullptr)
        return false;
    for (int k = 0; k < kept.nodes; ++k) {
        double ri = 0;
        double di = 0;
        eraAtciq(ra, dec, 0, 0, 0, 0, &node_astrom(kept)[k], &ri, &di);
        eraS2c(ri, di, &m.place[3 * static_cast<std::size_t>(k)]);
    }
    const double sp = eraSp00(kept.tt1, kept.tt2);
    eraApio(sp, 0, s.longitude, s.latitude, s.height, 0, 0, 0, 0, &m.site);
    return true;
}

// sin(elevation) less sin(limit) at s seconds of TT from the window's start: eraAtioq's
// arithmetic without refraction and without polar motion (the site's astrometry holds none),
// written out on the interpolated direction so that an evaluation costs one sine and cosine
// instead of eraAtioq's conversions to angles and back.
double height(const model& m, double s)
{
    const sky_cache& w = *m.window;
    const double tt2 = w.tt2 + s / day_seconds;
    double lag = w.lag;
    if (w.leap)  // both ends were placed in UTC, so every instant between them is
        lag_at(w.tt1, tt2, lag);
    const double x = s / node_step;
    int k = static_cast<int>(x);
    k = k < 0 ? 0 : k > w.nodes - 2 ? w.nodes - 2 : k;
    const double p = w.nodes > 1 ? x - k : 0;
    const double* a = &m.place[3 * static_cast<std::size_t>(k)];
    const double* b = w.nodes > 1 ? a + 3 : a;
    const double u0 = a[0] + p * (b[0] - a[0]);
    const double u1 = a[1] + p * (b[1] - a[1]);
    const double u2 = a[2] + p * (b[2] - a[2]);
    // The local Earth rotation angle, as eraAper sets it; then -HA,Dec.
    const double eral = eraEra00(w.tt1, tt2 - lag) + m.site.along;
    const double c = std::cos(eral);
    const double sn = std::sin(eral);
    const double xhd = u0 * c + u1 * sn;
    const double yhd = u1 * c - u0 * sn;
    // Diurnal aberration, then the site's horizon.
    const double f = 1 - m.site.diurab * yhd;
    const double xhdt = f * xhd;
    const double yhdt = f * (yhd + m.site.diurab);
    const double zhdt = f * u2;
    const double xaet = m.site.sphi * xhdt - m.site.cphi * zhdt;
    const double zaet = m.site.cphi * xhdt + m.site.sphi * zhdt;
    return zaet / std::sqrt(xaet * xaet + yhdt * yhdt + zaet * zaet) - m.floor;
}

// Where sign * height is greatest in [a, b], by golden section: on a sample's interval the
// elevation turns at most once.
double best_in(const model& m, double sign, double a, double b, double& best)
{
    return golden_section_max([&m, sign](double t) { return sign * height(m, t); }, a, b, 200,
                              crossing_precision, best);
}

// The instant in [a, b] where height crosses zero, fa and fb on either side of it: by
// regula falsi with the Illinois step, which keeps each side shrinking.
double crossing_in(const model& m, double a, double fa, double b, double fb)
{
    int kept_side = 0;
    while (b - a > crossing_precision) {
        double x = b - fb * (b - a) / (fb - fa);
        if (std::isnan(x) || x <= a || x >= b)  // NaN: fb == fa
            x = (a + b) / 2;
        const double fx = height(m, x);
        if ((fx >= 0) == (fa >= 0)) {
            a = x;
            fa = fx;
            if (kept_side == -1)
                fb /= 2;
            kept_side = -1;
        } else {
            b = x;
            fb = fx;
            if (kept_side == 1)
                fa /= 2;
            kept_side = 1;
        }
    }
    return (a + b) / 2;
}

// Adds an instant where the source rises or sets; the spans alternate from up's state. The
// spans have room for one more than the samples' intervals, as each holds at most one rise.
void add_crossing(up_spans& spans, bool& up, double t)
{
    if (!up)
        spans.from[spans.n] = t;
    else
        spans.to[spans.n++] = t;
    up = !up;
}

// The crossings in one sample's interval [a, b], in order.
void crossings_in(const model& m, double a, double fa, double b, double fb, double slack,
                  up_spans& spans, bool& up)
{
    if ((fa >= 0) != (fb >= 0))
        return add_crossing(spans, up, crossing_in(m, a, fa, b, fb));
    // Both on one side: the elevation may peak above the limit, or dip below it, between them.
    double best = 0;
    if (fa < 0) {
        if (std::fmax(fa, fb) + slack < 0)
            return;
        const double t = best_in(m, 1, a, b, best);
        if (best < 0)
            return;
        add_crossing(spans, up, crossing_in(m, a, fa, t, best));
        return add_crossing(spans, up, crossing_in(m, t, best, b, fb));
    }
    if (std::fmin(fa, fb) - slack >= 0)
        return;
    const double t = best_in(m, -1, a, b, best);
    if (-best >= 0)
        return;
    add_crossing(spans, up, crossing_in(m, a, fa, t, -best));
    add_crossing(spans, up, crossing_in(m, t, -best, b, fb));
}

bool search(const model& m, double length, up_spans& spans)
{
    const int samples = static_cast<int>(std::ceil(length / sample_step));
    const double h = length / samples;
    const auto room = static_cast<std::size_t>(samples) + 1;
    spans.from = static_cast<double*>(std::calloc(room, sizeof(double)));
    spans.to = static_cast<double*>(std::calloc(room, sizeof(double)));
    if (spans.from == nullptr || spans.to == nullptr)
        return false;
    // A hundredth more than the rotation's bound covers the terms that drift over days.
    const double slack = 1.01 * earth_rate * earth_rate * h * h / 8;
    bool up = false;
    double previous = height(m, 0);
    if (previous >= 0)
        add_crossing(spans, up, 0);
    for (int i = 1; i <= samples; ++i) {
        const double s = i == samples ? length : i * h;
        const double f = height(m, s);
        crossings_in(m, (i - 1) * h, previous, s, f, slack, spans, up);
        previous = f;
    }
    if (up)
        add_crossing(spans, up, length);
    return true;
}

}  // namespace

bool elevation_at(const geodetic_site& site, double ra, double dec, utc_instant t, double& el)
{
    double aob = 0;
    double zob = 0;
    double hob = 0;
    double dob = 0;
    double rob = 0;
    double eo = 0;
    if (eraAtco13(ra, dec, 0, 0, 0, 0, t.jd1, t.jd2, 0, site.longitude, site.latitude, site.height,
                  0, 0, 0, 0, 0, 1, &aob, &zob, &hob, &dob, &rob, &eo) < 0)
        return false;
    el = ERFA_DPI / 2 - zob;
    return true;
}

void forget_sky(sky_cache& kept)
{
    std::free(kept.astrom);
    kept = sky_cache{};
}

void forget_spans(up_spans& spans)
{
    std::free(spans.from);
    std::free(spans.to);
    spans.from = nullptr;
    spans.to = nullptr;
    spans.n = 0;
    spans.length = 0;
    spans.up = 0;
}

bool spans_over(const geodetic_site& site, double ra, double dec, double limit, utc_instant start,
                utc_instant end, sky_cache& kept, up_spans& spans)
{
    forget_spans(spans);
    double a1 = 0;
    double a2 = 0;
    double b1 = 0;
    double b2 = 0;
    if (!tt_of_utc(start, a1, a2) || !tt_of_utc(end, b1, b2))
        return false;
    const double length = ((b1 - a1) + (b2 - a2)) * day_seconds;
    if (!(length > 0) || !keep_nodes(kept, a1, a2, length))
        return false;
    model m;
    bool ok = build_model(kept, site, ra, dec, limit, m) && search(m, length, spans);
    std::free(m.place);
    if (!ok) {
        forget_spans(spans);
        return false;
    }
    spans.length = length;
    for (int i = 0; i < spans.n; ++i)
        spans.up += spans.to[i] - spans.from[i];
    return true;
}
