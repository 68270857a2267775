// The greatest value of a function with one maximum in an interval, by golden-section search:
// the Doppler extremes and the elevation's peaks and dips between samples both use it.
#pragma once

// Where f is greatest in [a, b], with best set to f there: the best point evaluated, the ends
// included, before each of at most `steps` narrowings of the interval, and until it is no
// wider than `width`.
template <class F>
double golden_section_max(F f, double a, double b, int steps, double width, double& best)
{
    const double g = 0.6180339887498949;
    double at = a;
    best = f(a);
    const double fb = f(b);
    if (fb > best) {
        best = fb;
        at = b;
    }
    double x1 = b - g * (b - a);
    double x2 = a + g * (b - a);
    double f1 = f(x1);
    double f2 = f(x2);
    for (int it = 0; it < steps && b - a > width; ++it) {
        if (f1 > best) {
            best = f1;
            at = x1;
        }
        if (f2 > best) {
            best = f2;
            at = x2;
        }
        if (f1 >= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = f(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = f(x2);
        }
    }
    return at;
}
