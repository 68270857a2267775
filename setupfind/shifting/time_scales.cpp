// UTC and TT into each other through TAI, by ERFA.
#include "time_scales.hpp"

#include <erfa.h>

bool tt_of_utc(utc_instant u, double& tt1, double& tt2)
{
    double tai1 = 0;
    double tai2 = 0;
    if (eraUtctai(u.jd1, u.jd2, &tai1, &tai2) < 0)
        return false;
    eraTaitt(tai1, tai2, &tt1, &tt2);
    return true;
}

bool utc_of_tt(double tt1, double tt2, utc_instant& u)
{
    double tai1 = 0;
    double tai2 = 0;
    eraTttai(tt1, tt2, &tai1, &tai2);
    return eraTaiutc(tai1, tai2, &u.jd1, &u.jd2) >= 0;
}
