// The readers of the source, time, site, frame, convention and redshift texts: good and bad
// texts, each limit just inside and just outside.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "observation.hpp"

namespace {

// The readers store angles in radians and the tables below are in degrees, so each result is
// divided by this before it is compared.
constexpr double degree = 3.14159265358979323846 / 180;

// The rows pair each accepted form with texts that break one rule, so a changed limit or message
// shows up in the row that names it. A limit is tried on both sides: 90:00:00 passes as a
// declination, 90:00:00.1 does not.
TEST(observation, source)
{
    const struct {
        const char* text;
        // The exact message expected from read_source, or null when the text must be accepted. A
        // rejected row still has to fill ra and dec, but its zeros are not compared.
        const char* why;
        // A right ascension in hours is worth 15 degrees an hour: 05:35:14.5 is 5 + 35/60 +
        // 14.5/3600 = 5.587361 hours, which gives 83.810417 degrees. One written as a plain number
        // is already in degrees.
        double ra, dec;  // degrees
    } cases[] = {
        {"05:35:14.5 -05:22:30", nullptr, 83.810416666666667, -5.375},
        {"05h35m14.5s,-05d22m30s", nullptr, 83.810416666666667, -5.375},
        {"83.81,-5.375", nullptr, 83.81, -5.375},
        {"  83.81 ,\t+5.375 ", nullptr, 83.81, 5.375},
        {"5:3:1 1:2:3", nullptr, (5 + 3 / 60.0 + 1 / 3600.0) * 15, 1 + 2 / 60.0 + 3 / 3600.0},
        {"0 -00:30:00", nullptr, 0, -0.5},  // the sign is the whole angle's
        {"0 -0", nullptr, 0, 0},
        {"23:59:59.999 +90:00:00", nullptr, 359.999995833333333, 90},
        {"359.999 -90", nullptr, 359.999, -90},
        {"05:59:59.999 -00d59m59.999s", nullptr, 89.999995833333333, -0.999999722222222},
        {"24:00:00 0", "right ascension must be below 24 hours", 0, 0},
        {"360 0", "right ascension must be below 360 degrees", 0, 0},
        {"05:60:00 0", "minutes must be below 60", 0, 0},
        {"05:59:60 0", "seconds must be below 60", 0, 0},
        {"0 10d00m60s", "seconds must be below 60", 0, 0},
        {"0 90:00:00.1", "declination beyond 90 degrees", 0, 0},
        {"0 -90.0001", "declination beyond 90 degrees", 0, 0},
        {"0 +89:60:00", "minutes must be below 60", 0, 0},
        {"-10 0", "not a right ascension", 0, 0},
        {"+10 0", "not a right ascension", 0, 0},
        {"05:35 0", "not a right ascension", 0, 0},
        {"05h35m14.5 0", "not a right ascension", 0, 0},
        {"05d35m14s 0", "not a right ascension", 0, 0},
        {"123:00:00 0", "not a right ascension", 0, 0},
        {"0x10 0", "not a right ascension", 0, 0},
        {"0 05h00m00s", "not a declination", 0, 0},
        {"0 --5", "not a declination", 0, 0},
        {"0 1e1", "not a declination", 0, 0},
        {"0 05:-1:00", "not a declination", 0, 0},
        {"10 \xe2\x88\x92"
         "05:00:00",
         "write the minus sign as '-'", 0, 0},
        {"10", "not RA,DEC", 0, 0},
        {"10,,20", "not RA,DEC", 0, 0},
        {"10 20 30", "not RA,DEC", 0, 0},
        {"", "not RA,DEC", 0, 0},
    };
    for (const auto& c : cases) {
        source s;
        // EXPECT_STREQ compares the characters, not the pointers, and takes null as equal to null
        // alone. One call thus covers both outcomes: an unexpected message fails, and so does a
        // missing one.
        EXPECT_STREQ(read_source(c.text, s), c.why) << c.text;
        if (c.why == nullptr) {
            // The smallest step the rows must resolve is 0.001 s of right ascension, about 4.2e-6
            // degrees, so a tolerance of 1e-9 still catches a lost decimal while it allows for the
            // rounding of the conversion to radians.
            EXPECT_NEAR(s.ra / degree, c.ra, 1e-9) << c.text;
            EXPECT_NEAR(s.dec / degree, c.dec, 1e-9) << c.text;
            // The text kept with the source is the input as given, blanks and tabs included, not a
            // tidied form.
            EXPECT_EQ(s.text, c.text);
        }
    }
}

// Shared by the table of times and the leap second round trip, both of which hand it to
// expect_fields. Rejected rows write {} for the fields, which sets all six to zero.
struct time_case {
    const char* text;
    const char* why;
    int fields[6];  // year, month, day, hour, minute, second
    // The digits after the point or comma, kept as text: 05,25 gives second 5 and fraction "25",
    // with no padding to nine digits and no rounding into the second.
    const char* fraction;
};

// Uses EXPECT rather than ASSERT, so one bad row reports all its wrong fields and the caller goes
// on to the next row.
void expect_fields(const utc_time& t, const time_case& c)
{
    // The order must match time_case::fields, since the two arrays are compared by index; "field
    // 2" in a failure is the day.
    const int got[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got[i], c.fields[i]) << c.text << " field " << i;
    EXPECT_STREQ(t.fraction, c.fraction) << c.text;
}

TEST(observation, time)
{
    // Expected for second 60 at a moment that had no leap second: on an ordinary date, at noon of
    // a day that ended with one, or in 1950. Second 61 gets the plain message instead.
    const char* leap = "seconds must be below 60 except in a leap second";
    // Expected for a well-formed offset that is not zero, and for -00:00 too. A malformed one such
    // as +0 or +00: is "not a time".
    const char* not_utc = "only UTC: give the time with Z, +00:00 or no zone";
    const time_case cases[] = {
        {"2027-01-15T03:00:00", nullptr, {2027, 1, 15, 3, 0, 0}, ""},
        {"2027-01-15", nullptr, {2027, 1, 15, 0, 0, 0}, ""},
        {" 2027-01-15T03:04Z ", nullptr, {2027, 1, 15, 3, 4, 0}, ""},
        {"2027-01-15Z", nullptr, {2027, 1, 15, 0, 0, 0}, ""},
        {"1900-01-01T00:00:00", nullptr, {1900, 1, 1, 0, 0, 0}, ""},
        {"2099-12-31T23:59:59.999999999", nullptr, {2099, 12, 31, 23, 59, 59}, "999999999"},
        {"2000-02-29", nullptr, {2000, 2, 29, 0, 0, 0}, ""},
        {"2024-02-29", nullptr, {2024, 2, 29, 0, 0, 0}, ""},
        {"2016-12-31T23:59:60.5", nullptr, {2016, 12, 31, 23, 59, 60}, "5"},
        {"1972-06-30T23:59:60", nullptr, {1972, 6, 30, 23, 59, 60}, ""},
        {"1899-12-31T23:59:59", "year outside 1900-2099", {}, ""},
        {"2100-01-01", "year outside 1900-2099", {}, ""},
        {"2027-00-10", "month must be 01 to 12", {}, ""},
        {"2027-13-01", "month must be 01 to 12", {}, ""},
        {"2027-01-00", "no such day in that month", {}, ""},
        {"2027-01-32", "no such day in that month", {}, ""},
        {"1900-02-29", "no such day in that month", {}, ""},
        {"2027-02-29", "no such day in that month", {}, ""},
        {"2027-04-31", "no such day in that month", {}, ""},
        {"2027-01-15T24:00", "hours must be below 24", {}, ""},
        {"2027-01-15T23:60", "minutes must be below 60", {}, ""},
        {"2027-01-15T23:59:61", "seconds must be below 60", {}, ""},
        {"2027-01-15T23:59:60", leap, {}, ""},
        {"2016-12-31T12:00:60", leap, {}, ""},
        {"1950-12-31T23:59:60", leap, {}, ""},
        // The other forms of ISO 8601 with one meaning: a t or a blank for the T, a z or a
        // zero offset for the Z, a decimal comma.
        {"2027-01-15 03:00", nullptr, {2027, 1, 15, 3, 0, 0}, ""},
        {"2027-01-15t03:04:05z", nullptr, {2027, 1, 15, 3, 4, 5}, ""},
        {"2027-01-15T03:04+00:00", nullptr, {2027, 1, 15, 3, 4, 0}, ""},
        {"2027-01-15 03:04:05,25+0000", nullptr, {2027, 1, 15, 3, 4, 5}, "25"},
        {"2027-01-15T03:04+00", nullptr, {2027, 1, 15, 3, 4, 0}, ""},
        {"2027-01-15T03:00+01:00", not_utc, {}, ""},
        {"2027-01-15T03:00+00:01", not_utc, {}, ""},
        {"2027-01-15T03:00-05", not_utc, {}, ""},
        {"2027-01-15T03:00-00:00", not_utc, {}, ""},
        {"2027-01-15T03:00:00.1234567890", "at most 9 decimals of a second", {}, ""},
        {"2027-01-15T03:00+00:", "not a time", {}, ""},
        {"2027-01-15T03:00+0", "not a time", {}, ""},
        {"2027-01-15T03:00+00:000", "not a time", {}, ""},
        {"2027-01-15T03:00+", "not a time", {}, ""},
        {"2027-01-15  03:00", "not a time", {}, ""},
        {"2027-01-15T03:00Zz", "not a time", {}, ""},
        {"2027-1-15", "not a time", {}, ""},
        {"2027-01-15T03", "not a time", {}, ""},
        {"2027-01-15T03:00:00.", "not a time", {}, ""},
        {"2027-01-15T03:00:00,", "not a time", {}, ""},
        {"2027-01-15T03:00:00ZZ", "not a time", {}, ""},
        {"P1D", "not a time", {}, ""},
        {"", "not a time", {}, ""},
    };
    for (const time_case& c : cases) {
        observing_time t;
        EXPECT_STREQ(read_observing_time(c.text, t), c.why) << c.text;
        if (c.why == nullptr) {
            // A single time leaves window false and puts the same instant in start and end, so
            // code that works from start to end needs no special case for it.
            EXPECT_FALSE(t.window);
            expect_fields(t.start, c);
            EXPECT_EQ(t.end.at.jd2, t.start.at.jd2);
        }
        // Both readers must give the same verdict on a single time, message included. The fields
        // were checked above, so here the return value is enough.
        utc_time single;
        EXPECT_STREQ(read_time(c.text, single), c.why) << c.text;
    }
}

TEST(observation, time_gives_the_utc_date)
{
    utc_time t;
    // ASSERT stops the test here on failure, because the lines after it use t.
    ASSERT_EQ(read_time("2000-01-01T12:00:00", t), nullptr);
    // Noon on 1 January 2000 is Julian date 2451545.0. The sum is compared, so the test does not
    // depend on how the date is split between jd1 and jd2.
    EXPECT_EQ(t.at.jd1 + t.at.jd2, 2451545.0);
    ASSERT_EQ(read_time("2016-12-31T23:59:60", t), nullptr);
    utc_time back;
    utc_fields(t.at, back);  // the leap second survives the round trip
    // The text and why here are fillers; expect_fields compares the six numbers and the fraction.
    // Second 60 must come back as 60, not as 0 of the next day.
    const time_case leap = {"", nullptr, {2016, 12, 31, 23, 59, 60}, ""};
    expect_fields(back, leap);
}

TEST(observation, now)
{
    observing_time t;
    ASSERT_EQ(read_observing_time("now", t), nullptr);
    // The result depends on the machine's clock, so a lower bound on the year is all that can be
    // checked.
    EXPECT_GE(t.start.year, 2024);
    // The last day of next year is later than now and under the 3653-day limit whatever the date
    // of the run: in 2027 the text is "now/2028-12-31". The year is taken from t before the next
    // read overwrites it.
    const std::string end = "now/" + std::to_string(t.start.year + 1) + "-12-31";
    ASSERT_EQ(read_observing_time(end.c_str(), t), nullptr);
    EXPECT_TRUE(t.window);
}

// Both ends follow the rules for single times, so this table tries what a pair adds: the
// separator, the order of the ends and the greatest length. The leap second counts in the order,
// as 23:59:60 on 2016-12-31 comes before 2017-01-01 and makes a valid window one second long.
TEST(observation, window)
{
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"2027-01-15T03:00/2027-01-15T04:00", nullptr},
        {"2090-01-01 / 2099-12-31T23:59:59", nullptr},
        {"2027-01-01/2037-01-01", nullptr},  // ten years and three leap days: 3653 days
        {"2027-01-01/2037-01-01T00:00:01", "a window lasts at most 3653 days (10 years)"},
        {"1900-01-01/2099-12-31T23:59:59", "a window lasts at most 3653 days (10 years)"},
        {"2027-01-15 03:00 / 2027-01-15 04:00z", nullptr},
        {"2016-12-31T23:59:60/2017-01-01", nullptr},
        {"2027-01-15/2027-01-15", "END is not after START"},
        {"2027-01-15T04:00/2027-01-15T03:00", "END is not after START"},
        {"2017-01-01/2016-12-31T23:59:60.5", "END is not after START"},
        {"2027-01-15/2100-01-01", "year outside 1900-2099"},
        {"1899-12-31/2027-01-15", "year outside 1900-2099"},
        {"2027-01-15/", "not a time"},
        {"2027-01-15/P1D", "not a time"},
        {"2027-01-15/2027-01-16/2027-01-17", "not a time"},
    };
    for (const auto& c : cases) {
        observing_time t;
        EXPECT_STREQ(read_observing_time(c.text, t), c.why) << c.text;
        if (c.why == nullptr) {
            EXPECT_TRUE(t.window) << c.text;
            // The parts are subtracted separately, since a full Julian date in one double resolves
            // only about 40 microseconds. The difference must be above zero even for the
            // one-second window.
            EXPECT_GT((t.end.at.jd1 - t.start.at.jd1) + (t.end.at.jd2 - t.start.at.jd2), 0);
        }
    }
}

TEST(observation, site)
{
    const struct {
        const char* text;
        const char* why;
        // Longitude and latitude in degrees, height in metres. Longitude may be written from -180
        // or up to 360 and is not wrapped: 360 is expected back as 360.
        double lon, lat, height;
    } cases[] = {
        {"-3.4,37.07,2850", nullptr, -3.4, 37.07, 2850},
        {"-3.4 37.07\t2850", nullptr, -3.4, 37.07, 2850},
        {"-180, -90, -1000", nullptr, -180, -90, -1000},
        {"360,90,100000", nullptr, 360, 90, 100000},
        {"+10.5,0,.5", nullptr, 10.5, 0, 0.5},
        {"-180.001,0,0", "longitude outside -180 to 360 degrees", 0, 0, 0},
        {"360.001,0,0", "longitude outside -180 to 360 degrees", 0, 0, 0},
        {"0,90.001,0", "latitude outside -90 to 90 degrees", 0, 0, 0},
        {"0,-90.001,0", "latitude outside -90 to 90 degrees", 0, 0, 0},
        {"0,0,-1000.1", "height outside -1000 to 100000 metres", 0, 0, 0},
        {"0,0,100000.1", "height outside -1000 to 100000 metres", 0, 0, 0},
        {"a,0,0", "not a longitude", 0, 0, 0},
        {"0,1e1,0", "not a latitude", 0, 0, 0},
        {"0,0,12m", "not a height", 0, 0, 0},
        {"0,\xe2\x88\x92"
         "1,0",
         "write the minus sign as '-'", 0, 0, 0},
        {"0,0", "not LON,LAT,HEIGHT", 0, 0, 0},
        {"0,0,0,0", "not LON,LAT,HEIGHT", 0, 0, 0},
    };
    for (const auto& c : cases) {
        geodetic_site s;
        EXPECT_STREQ(read_site(c.text, s), c.why) << c.text;
        if (c.why == nullptr) {
            EXPECT_NEAR(s.longitude / degree, c.lon, 1e-12) << c.text;
            EXPECT_NEAR(s.latitude / degree, c.lat, 1e-12) << c.text;
            // The height stays in metres, with no conversion to round it, so it is compared
            // exactly; the angles above need a tolerance.
            EXPECT_EQ(s.height, c.height) << c.text;
        }
    }
}

TEST(observation, frame_and_convention_words)
{
    const struct {
        const char* text;
        frame f;
    } frames[] = {{"lsrk", frame::lsrk},
                  {"LSRD", frame::lsrd},
                  {"bary", frame::bary},
                  {"geo", frame::geo},
                  {"Topo", frame::topo}};
    for (const auto& c : frames) {
        // Starts from a frame other than the expected one, so a reader that reports success
        // without setting f fails the next check.
        frame f = c.f == frame::topo ? frame::geo : frame::topo;
        EXPECT_EQ(read_frame(c.text, f), nullptr) << c.text;
        EXPECT_EQ(f, c.f) << c.text;
    }
    const struct {
        const char* text;
        convention c;
    } conventions[] = {{"radio", convention::radio},
                       {"optical", convention::optical},
                       {"RELATIVISTIC", convention::relativistic}};
    for (const auto& c : conventions) {
        // As with the frames, got starts at a different value from the one expected.
        convention got = c.c == convention::radio ? convention::optical : convention::radio;
        EXPECT_EQ(read_convention(c.text, got), nullptr) << c.text;
        EXPECT_EQ(got, c.c) << c.text;
    }
    frame f;
    convention c;
    // The whole word must match: "lsr" is the start of two valid words and "lsrkk" runs past one.
    // The wording of the message is left open here.
    for (const char* bad : {"lsr", "lsrkk", "", "geocentric"})
        EXPECT_NE(read_frame(bad, f), nullptr) << bad;
    for (const char* bad : {"radi", "", "relativistic2"})
        EXPECT_NE(read_convention(bad, c), nullptr) << bad;
}

TEST(observation, redshift)
{
    const struct {
        const char* text;
        const char* why;
        double z;
    } cases[] = {
        {"0", nullptr, 0},
        {"+2", nullptr, 2},
        {"-0.999999", nullptr, -0.999999},
        {"1000.", nullptr, 1000},
        {"0.015", nullptr, 0.015},
        {".5", nullptr, 0.5},
        {"-1", "redshift must be above -1", 0},
        {"-1.000", "redshift must be above -1", 0},
        {"-2", "redshift must be above -1", 0},
        {"1e3", "not a redshift", 0},  // no exponent, as in every number of the command line
        {"1.5E-2", "not a redshift", 0},
        {"1e", "not a redshift", 0},
        {"inf", "not a redshift", 0},
        {"nan", "not a redshift", 0},
        {"0x10", "not a redshift", 0},
        {"", "not a redshift", 0},
        {"\xe2\x88\x92"
         "0.5",
         "write the minus sign as '-'", 0},
    };
    // -5 is below the accepted range, so it cannot be mistaken for a redshift that was read.
    double z = -5;
    // Four hundred nines come to about 1e400, beyond the largest double of about 1.8e308. The text
    // keeps the number rules, so it must be refused for its size and not as "not a redshift".
    EXPECT_STREQ(read_redshift(std::string(400, '9').c_str(), z), "redshift too large");
    for (const auto& c : cases) {
        // Set again for each row, so a value left by the row before cannot pass for this one's.
        z = -5;
        EXPECT_STREQ(read_redshift(c.text, z), c.why) << c.text;
        if (c.why == nullptr) {
            // Compared exactly: 0.015 has no exact binary form, so the reader must round it to the
            // same double as the compiler does for the literal in the table.
            EXPECT_EQ(z, c.z) << c.text;
        }
    }
}

}  // namespace
