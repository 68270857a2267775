// What an observation is, as every stage of a run sees it: the frame and velocity convention
// of a line's frequency, the site, the source and the time of the observation.
#pragma once

// The frame in which a line's frequency is taken as known.
enum class frame {
    topo,  // the observer's own
    geo,   // the Earth's centre
    bary,  // the solar system's barycentre (ICRS)
    lsrk,  // the kinematic local standard of rest
    lsrd,  // the dynamical local standard of rest
};

// Velocity conventions that turn a rest frequency and a velocity into a frequency in the frame.
enum class convention { radio, optical, relativistic };

// A place on the Earth: WGS84 geodetic longitude (east positive) and latitude in radians,
// height in metres.
struct geodetic_site {
    double longitude = 0;
    double latitude = 0;
    double height = 0;
};

// UTC as the two-part quasi Julian date of eraDtf2d.
struct utc_instant {
    double jd1 = 0;
    double jd2 = 0;
};

// A source's ICRS direction, and the text it was read from.
struct source {
    double ra = 0;  // radians, 0 to 2 pi
    double dec = 0;
    const char* text = nullptr;  // the text read, for echoing
};

// An instant of UTC: its fields, for printing back as YYYY-MM-DD HH:MM:SS[.fraction] UTC, and
// its quasi Julian date.
struct utc_time {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    char fraction[10] = {};  // the digits typed after the seconds' point, if any
    utc_instant at;
};

// A time, or a window from start to end.
struct observing_time {
    utc_time start;
    utc_time end;  // the same as start for a single time
    bool window = false;
};
