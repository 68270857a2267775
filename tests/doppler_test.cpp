// The observer's motion and the Doppler factor against an independent reference, the physics
// it must show, the search of a window against brute force, and the velocity conventions.
#include <gtest/gtest.h>

#include <cmath>

#include <erfa.h>

#include "doppler.hpp"

namespace {

constexpr double degree = 3.14159265358979323846 / 180;

struct utc_fields {
    int year, month, day, hour, minute;
    double second;
};

utc_instant utc(const utc_fields& f)
{
    utc_instant t;
    const int status =
        eraDtf2d("UTC", f.year, f.month, f.day, f.hour, f.minute, f.second, &t.jd1, &t.jd2);
    EXPECT_TRUE(status == 0 || status == 1) << f.year << "-" << f.month << "-" << f.day;
    return t;
}

geodetic_site site_in_degrees(double lon, double lat, double height)
{
    return geodetic_site{lon * degree, lat * degree, height};
}

// Degrees for the site's angles, metres for its height.
struct site_fields {
    double lon, lat, height;
};

struct reference {
    frame rest;
    bool at_site;  // else at the Earth's centre
    utc_fields when;
    double ra, dec;  // degrees
    site_fields where;
    double factor;
    double velocity;  // km/s
};

// The Doppler factor of 86 GHz from astropy's SpectralCoord, and the observer's velocity from
// astropy's parts of it (the Earth's velocity, the site's, the frame's): the transformation of
// a position near the Earth that SpectralCoord differentiates carries the aberration of the
// site's position and the difference between the ephemeris' positions and velocities, and so
// differs from the plain sum of the velocities by up to 0.03 m/s, 1e-10 of the factor.
// Computed once with Debian's python3-astropy 5.2.1, offline, UT1 = UTC and no polar motion,
// by /usr/bin/python3 with this script:
//   import warnings
//   import numpy as np
//   import astropy.units as u
//   from astropy.coordinates import (GCRS, ICRS, LSRD, LSRK, CartesianDifferential,
//                                    CartesianRepresentation, EarthLocation, SkyCoord,
//                                    SpectralCoord, erfa_astrom, get_body_barycentric_posvel)
//   from astropy.coordinates.builtin_frames import intermediate_rotation_transforms, utils
//   from astropy.time import Time
//   from astropy.utils import iers
//   iers.conf.auto_download = False
//   iers.conf.iers_degraded_accuracy = "ignore"
//   warnings.simplefilter("ignore")
//   nopm = lambda t, *a: (0.0, 0.0)  # no polar motion
//   utils.get_polar_motion = intermediate_rotation_transforms.get_polar_motion = nopm
//   erfa_astrom.get_polar_motion = nopm
//   kms = u.km / u.s
//   still = CartesianRepresentation([0, 0, 0] * u.km,
//                                   differentials=CartesianDifferential([0, 0, 0] * kms))
//   cases = [  # frame, UTC, RA, Dec (deg), site (lon, lat deg, height m) or None: the centre
//       ("lsrk", "2027-01-15 03:00:00", 83.810416666667, -5.375, (-3.4, 37.07, 2850)),
//       ("lsrk", "1901-03-01 12:00:00", 0, 0, None),
//       ("lsrk", "2098-11-30 21:15:30", 270, 89.9, (149.07, -31.27, 1150)),
//       ("lsrk", "2045-08-01 00:00:00", 30, -89.99, (10, -80, 3000)),
//       ("lsrd", "2000-01-01 12:00:00", 266.4, -28.94, (-67.75, -23.03, 5050)),
//       ("lsrd", "1950-06-21 06:00:00", 120.5, -89.5, None),
//       ("bary", "2016-12-31 23:59:60.5", 150, 20, (350, 45, 0)),
//       ("bary", "1972-07-01 00:00:00", 299.87, 40.73, (0, 0, 0)),
//       ("bary", "2098-02-14 08:00:00", 0.5, -60, (116.67, -26.7, 380)),
//       ("geo", "2027-01-15 03:00:00", 83.810416666667, -5.375, (-3.4, 37.07, 2850)),
//       ("geo", "1901-12-31 23:59:59", 45, 0, (-155.5, 19.8, 4200)),
//       ("geo", "2060-05-05 17:30:00", 200, 60, (-180, 89, -1000)),
//   ]
//   for frame, utc, ra, dec, site in cases:
//       t = Time(utc, scale="utc")
//       t.delta_ut1_utc = 0.0  # UT1 = UTC
//       if site:
//           obs = EarthLocation.from_geodetic(site[0] * u.deg, site[1] * u.deg, site[2] * u.m)
//       else:
//           obs = EarthLocation.from_geocentric(0, 0, 0, unit=u.m)
//       target = SkyCoord(ra * u.deg, dec * u.deg, frame="icrs")
//       rest = {"lsrk": LSRK(), "lsrd": LSRD(), "bary": ICRS(), "geo": GCRS(obstime=t)}[frame]
//       sky = SpectralCoord(86 * u.GHz, observer=obs.get_itrs(obstime=t), target=target)
//       d = 86e9 / sky.with_observer_stationary_relative_to(rest).to_value(u.Hz)
//       w = obs.get_gcrs_posvel(t)[1].xyz.to_value(kms)  # the observer's velocity in the frame
//       if frame != "geo":
//           w += get_body_barycentric_posvel("earth", t)[1].xyz.to_value(kms)
//           w -= rest.realize_frame(still).transform_to(ICRS()).velocity.d_xyz.to_value(kms)
//       v = -np.dot(w, target.cartesian.xyz.value)
//       date, time = utc.split()
//       when = "{%s, %s}" % (", ".join(str(int(x)) for x in date.split("-") + time.split(":")[:2]),
//                            time.split(":")[2].lstrip("0") or "0")
//       at_site, where = ("true", "{%g, %g, %g}" % site) if site else ("false", "{}")
//       print("    {frame::%s, %s, %s, %.15g, %.15g, %s, %.15f, %.7f}," % (frame, at_site, when,
//             ra, dec, where, d, v))
// clang-format off
const reference references[] = {
    {frame::lsrk, true, {2027, 1, 15, 3, 0, 0}, 83.810416666667, -5.375, {-3.4, 37.07, 2850}, 0.999892738560382, 32.1578858},
    {frame::lsrk, false, {1901, 3, 1, 12, 0, 0}, 0, 0, {}, 0.999967988929978, 9.5968328},
    {frame::lsrk, true, {2098, 11, 30, 21, 15, 30}, 270, 89.9, {149.07, -31.27, 1150}, 1.000048160504985, -14.4378034},
    {frame::lsrk, true, {2045, 8, 1, 0, 0, 0}, 30, -89.99, {10, -80, 3000}, 0.999942210590840, 17.3253361},
    {frame::lsrd, true, {2000, 1, 1, 12, 0, 0}, 266.4, -28.94, {-67.75, -23.03, 5050}, 1.000054661125467, -16.3865359},
    {frame::lsrd, false, {1950, 6, 21, 6, 0, 0}, 120.5, -89.5, {}, 0.999973327962399, 7.9961825},
    {frame::bary, true, {2016, 12, 31, 23, 59, 60.5}, 150, 20, {350, 45, 0}, 1.000071251270397, -21.3598127},
    {frame::bary, true, {1972, 7, 1, 0, 0, 0}, 299.87, 40.73, {0, 0, 0}, 1.000031181185798, -9.3477140},
    {frame::bary, true, {2098, 2, 14, 8, 0, 0}, 0.5, -60, {116.67, -26.7, 380}, 0.999998088079450, 0.5731677},
    {frame::geo, true, {2027, 1, 15, 3, 0, 0}, 83.810416666667, -5.375, {-3.4, 37.07, 2850}, 0.999998827200195, 0.3515865},
    {frame::geo, true, {1901, 12, 31, 23, 59, 59}, 45, 0, {-155.5, 19.8, 4200}, 1.000001440916859, -0.4319877},
    {frame::geo, true, {2060, 5, 5, 17, 30, 0}, 200, 60, {-180, 89, -1000}, 0.999999986839976, 0.0039455},
    // The observer's own frame, and the Earth's centre seen from itself, need no reference.
    {frame::topo, true, {2027, 1, 15, 3, 0, 0}, 83.810416666667, -5.375, {-3.4, 37.07, 2850}, 1, 0},
    {frame::topo, false, {1999, 3, 3, 3, 3, 3}, 10, 10, {}, 1, 0},
    {frame::geo, false, {1999, 3, 3, 3, 3, 3}, 10, 10, {}, 1, 0},
};
// clang-format on

TEST(doppler, agrees_with_an_independent_reference)
{
    for (const reference& r : references) {
        const geodetic_site s = site_in_degrees(r.where.lon, r.where.lat, r.where.height);
        const observer o{r.ra * degree, r.dec * degree, r.rest, r.at_site ? &s : nullptr};
        doppler d;
        ASSERT_TRUE(doppler_at(o, utc(r.when), d));
        // 0.02 kHz at 86 GHz, and 1 mm/s.
        EXPECT_NEAR(d.factor, r.factor, 2.3e-10) << r.when.year << " ra " << r.ra;
        EXPECT_NEAR(d.velocity, r.velocity, 1e-6) << r.when.year << " ra " << r.ra;
    }
}

TEST(doppler, velocity_vector_is_the_radial_velocity_of_the_reference)
{
    const reference& r = references[0];
    const geodetic_site s = site_in_degrees(r.where.lon, r.where.lat, r.where.height);
    const observer o{r.ra * degree, r.dec * degree, r.rest, &s};
    double v[3];
    ASSERT_TRUE(observer_velocity(o, utc(r.when), v));
    double n[3];
    eraS2c(o.ra, o.dec, n);
    EXPECT_NEAR(-eraPdp(v, n), r.velocity, 1e-6);
}

// Over a year the Earth's orbital velocity stays in the ecliptic plane.
TEST(doppler, a_year_swings_a_source_in_the_ecliptic_but_not_at_its_pole)
{
    const utc_instant start = utc({2030, 1, 1, 0, 0, 0});
    const utc_instant end = utc({2031, 1, 1, 0, 0, 0});
    doppler_extremes pole;
    ASSERT_TRUE(
        doppler_over(observer{270 * degree, 66.56 * degree, frame::bary}, start, end, pole));
    EXPECT_LT(pole.high.velocity - pole.low.velocity, 0.1);
    doppler_extremes plane;
    ASSERT_TRUE(doppler_over(observer{0, 0, frame::bary}, start, end, plane));
    EXPECT_NEAR(plane.high.velocity, -29.8, 0.6);
    EXPECT_NEAR(plane.low.velocity, 29.8, 0.6);
}

// A source rising in the east is approached by the turning Earth; one setting in the west is
// left behind. Relative to the observer nothing moves.
TEST(doppler, rotation_approaches_a_rising_source)
{
    const utc_instant t = utc({2027, 1, 15, 3, 0, 0});
    const geodetic_site equator = site_in_degrees(0, 0, 0);
    double ut1 = 0;
    double ut2 = 0;
    eraUtcut1(t.jd1, t.jd2, 0, &ut1, &ut2);
    const double meridian = eraEra00(ut1, ut2);  // nearly the RA on the site's meridian
    const double rising = eraAnp(meridian + 90 * degree);
    const double setting = eraAnp(meridian - 90 * degree);
    doppler d;
    ASSERT_TRUE(doppler_at(observer{rising, 0, frame::geo, &equator}, t, d));
    EXPECT_NEAR(d.velocity, -0.4651, 0.002);
    EXPECT_GT(d.factor, 1);
    ASSERT_TRUE(doppler_at(observer{setting, 0, frame::geo, &equator}, t, d));
    EXPECT_NEAR(d.velocity, 0.4651, 0.002);
    EXPECT_LT(d.factor, 1);
    ASSERT_TRUE(doppler_at(observer{setting, 0, frame::topo, &equator}, t, d));
    EXPECT_EQ(d.factor, 1);
}

utc_instant plus_seconds(utc_instant t, double s) { return utc_instant{t.jd1, t.jd2 + s / 86400}; }

// Full evaluations every step seconds from start to end, the ends included.
doppler_extremes brute_force(const observer& o, utc_instant start, double length, double step)
{
    doppler_extremes e;
    e.low.factor = HUGE_VAL;
    e.high.factor = -HUGE_VAL;
    const int steps = static_cast<int>(length / step);
    for (int i = 0; i <= steps; ++i) {
        const utc_instant t = plus_seconds(start, i * step);
        doppler d;
        EXPECT_TRUE(doppler_at(o, t, d));
        if (d.factor < e.low.factor) {
            e.low = d;
            e.low_at = t;
        }
        if (d.factor > e.high.factor) {
            e.high = d;
            e.high_at = t;
        }
    }
    return e;
}

double seconds_between(utc_instant a, utc_instant b)
{
    return ((b.jd1 - a.jd1) + (b.jd2 - a.jd2)) * 86400;
}

// Brute force with a step h finds each extreme to within K h^2 / 8, K bounding the curvature
// of n.v: 2.5e-9 km/s^3 for the rotation term, so 5 mm/s, 2e-11, for h = 2 minutes; 1.2e-12
// km/s^3 for the orbit alone, so 8 mm/s for h = 2 hours. The geocentric window has a peak a
// day, all nearly alike; the year at the Earth's centre tests the orbit's interpolation.
TEST(doppler, window_extremes_match_brute_force)
{
    const geodetic_site s = site_in_degrees(-3.4, 37.07, 2850);
    const struct {
        observer o;
        utc_fields start;
        double length;  // seconds
        double step;
        bool one_peak;  // else the instants of the extremes may differ
    } cases[] = {
        {{83.81 * degree, -5.375 * degree, frame::lsrk, &s},
         {2027, 1, 15, 3, 0, 0},
         26 * 3600,
         120,
         true},
        {{300 * degree, 50 * degree, frame::geo, &s},
         {2016, 12, 30, 0, 0, 0},
         3 * 86400,
         120,
         false},
        {{100 * degree, 20 * degree, frame::lsrk, nullptr},
         {2040, 3, 1, 0, 0, 0},
         366 * 86400,
         7200,
         true},
    };
    for (const auto& c : cases) {
        const utc_instant start = utc(c.start);
        doppler_extremes e;
        ASSERT_TRUE(doppler_over(c.o, start, plus_seconds(start, c.length), e));
        const doppler_extremes b = brute_force(c.o, start, c.length, c.step);
        EXPECT_NEAR(e.high.factor, b.high.factor, 3e-10) << c.start.year;
        EXPECT_NEAR(e.low.factor, b.low.factor, 3e-10) << c.start.year;
        EXPECT_GE(e.high.factor, b.high.factor - 1e-12) << c.start.year;
        EXPECT_LE(e.low.factor, b.low.factor + 1e-12) << c.start.year;
        if (c.one_peak) {
            EXPECT_NEAR(seconds_between(b.high_at, e.high_at), 0, 20 * c.step) << c.start.year;
            EXPECT_NEAR(seconds_between(b.low_at, e.low_at), 0, 20 * c.step) << c.start.year;
        }
        doppler d;  // what is reported is the full evaluation at the instant reported
        ASSERT_TRUE(doppler_at(c.o, e.high_at, d));
        EXPECT_NEAR(d.factor, e.high.factor, 1e-13);
        EXPECT_NEAR(d.velocity, e.high.velocity, 1e-7);
    }
}

// While a source rises the Doppler factor only falls: the extremes are the window's ends.
TEST(doppler, window_extremes_can_be_its_ends)
{
    const utc_instant t = utc({2027, 1, 15, 3, 0, 0});
    const geodetic_site s = site_in_degrees(0, 0, 0);
    double ut1 = 0;
    double ut2 = 0;
    eraUtcut1(t.jd1, t.jd2, 0, &ut1, &ut2);
    const observer o{eraAnp(eraEra00(ut1, ut2) + 60 * degree), 0, frame::geo, &s};
    const utc_instant end = plus_seconds(t, 1200);
    doppler_extremes e;
    ASSERT_TRUE(doppler_over(o, t, end, e));
    EXPECT_EQ(e.high_at.jd2, t.jd2);
    EXPECT_EQ(e.low_at.jd2, end.jd2);
    doppler d;
    ASSERT_TRUE(doppler_at(o, end, d));
    EXPECT_EQ(d.factor, e.low.factor);
    EXPECT_GT(e.high.factor, e.low.factor + 1e-8);
}

// Forty years, two cycles of the nutation's longest term and a leap-second era: no instant
// sampled across them lies beyond the extremes found. (Two centuries take a minute and more
// under an emulator, and ask nothing more of the search.)
TEST(doppler, long_window_bounds_every_instant)
{
    const geodetic_site s = site_in_degrees(149.07, -31.27, 1150);
    const observer o{30 * degree, 10 * degree, frame::lsrd, &s};
    const utc_instant start = utc({1970, 1, 1, 0, 0, 0});
    const utc_instant end = utc({2009, 12, 31, 23, 59, 59});
    doppler_extremes e;
    ASSERT_TRUE(doppler_over(o, start, end, e));
    const double length = seconds_between(start, end);
    for (int i = 0; i <= 500; ++i) {
        doppler d;
        ASSERT_TRUE(doppler_at(o, plus_seconds(start, length * i / 500), d));
        EXPECT_LE(d.factor, e.high.factor + 1e-12);
        EXPECT_GE(d.factor, e.low.factor - 1e-12);
    }
}

// One cache over several calls, as a run of many sources uses it: each call finds the
// extremes that a call with nothing kept finds, bit for bit, when the source, the frame
// (with the Earth's orbit or without) or the window changes from one call to the next.
TEST(doppler, window_cache_gives_what_a_fresh_call_gives)
{
    const geodetic_site s = site_in_degrees(-3.4, 37.07, 2850);
    const utc_instant start = utc({2026, 10, 1, 0, 0, 0});
    const utc_instant autumn = plus_seconds(start, 40 * 86400.0);
    const utc_instant winter = plus_seconds(start, 120 * 86400.0);
    const struct {
        observer o;
        utc_instant end;
    } calls[] = {
        {{83.8 * degree, -5.4 * degree, frame::geo, &s}, autumn},   // no orbit kept
        {{83.8 * degree, -5.4 * degree, frame::lsrk, &s}, autumn},  // now with the orbit
        {{266.4 * degree, -28.4 * degree, frame::lsrk, &s}, autumn},
        {{266.4 * degree, -28.4 * degree, frame::bary, &s}, winter},  // a longer window
        {{10 * degree, 60 * degree, frame::lsrd, nullptr}, winter},
    };
    window_cache kept;
    for (const auto& c : calls) {
        doppler_extremes shared;
        doppler_extremes fresh;
        ASSERT_TRUE(doppler_over(c.o, start, c.end, kept, shared));
        ASSERT_TRUE(doppler_over(c.o, start, c.end, fresh));
        EXPECT_EQ(shared.low.factor, fresh.low.factor) << c.o.ra;
        EXPECT_EQ(shared.high.factor, fresh.high.factor) << c.o.ra;
        EXPECT_EQ(shared.low_at.jd2, fresh.low_at.jd2) << c.o.ra;
        EXPECT_EQ(shared.high_at.jd2, fresh.high_at.jd2) << c.o.ra;
    }
    forget_window(kept);
}

TEST(doppler, conventions_turn_a_velocity_into_a_frequency)
{
    const double c = light_km_s;
    struct {
        convention rule;
        double v;
        double f;
    } const cases[] = {
        {convention::radio, 0.1 * c, 90},
        {convention::radio, -0.1 * c, 110},
        {convention::optical, 0.1 * c, 100 / 1.1},
        {convention::optical, -0.5 * c, 200},
        {convention::relativistic, 0.1 * c, 100 * std::sqrt(0.9 / 1.1)},
        {convention::relativistic, -0.6 * c, 200},
    };
    for (const auto& k : cases)
        EXPECT_NEAR(frame_frequency(k.rule, 100, k.v), k.f, 1e-12) << k.v;
    EXPECT_NEAR(redshifted_frequency(100, 0.25), 80, 1e-12);
    EXPECT_NEAR(redshifted_frequency(100, -0.5), 200, 1e-12);
}

}  // namespace
