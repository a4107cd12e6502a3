// Segment formulas: linear, classic (exponential with a magnitude-shaped
// steepness) and rate (exponential with a rate taken from the curve). Pure
// arithmetic in double precision; the order of operations is kept as written
// so that the lookup and the drawing agree bit for bit.
#include "output/segment.h"

#include "model/curve_format.h"

#include <math.h>

// Classic formula. Its constants stay exactly as they are: envelopes saved
// with classic curves must play back to the same values.
static const double CLASSIC_GUARD = 1e-20;
static const double CLASSIC_SCALE = 1.2;
static const double CLASSIC_EXPONENT = 0.41;
static const double CLASSIC_FACTOR = 0.91;
static const double CLASSIC_LINEAR_BELOW = 0.001;
// Rate formula: K is the double nearest 100/23.
static const double RATE_K = 4.3478260869565215;
static const double RATE_SPAN = 5;
static const double RATE_B_FLOOR = 0.005;

enum segment_formula segment_choose(int mode, int classic_curve, double cv)
{
    // A curve that is not a number cannot shape anything: draw it straight.
    if (mode == ENVEL_MODE_LINEAR || cv == 0 || !isfinite(cv)) {
        return SEGMENT_LINEAR;
    }
    if (classic_curve) {
        return fabs(cv) < CLASSIC_LINEAR_BELOW ? SEGMENT_LINEAR : SEGMENT_CLASSIC;
    }
    return SEGMENT_RATE;
}

double segment_linear(double x0, double y0, double x1, double y1, double x)
{
    return (x - x0) / (x1 - x0) * (y1 - y0) + y0;
}

// Steepness k of the classic formula for a magnitude a (guard included).
static double classic_steepness(double a)
{
    double g = pow(a * CLASSIC_SCALE, CLASSIC_EXPONENT) * CLASSIC_FACTOR;
    return g / (1 - g);
}

double segment_classic(double x0, double y0, double x1, double y1, double cv, double x)
{
    // A magnitude above 1 would push g to 1 and beyond (k infinite or
    // negative); stored curves never reach it, so limiting it changes no
    // stored shape.
    if (cv > 1) {
        cv = 1;
    } else if (cv < -1) {
        cv = -1;
    }
    double delta = y1 - y0;
    if (cv > 0) {
        double k = classic_steepness(cv + CLASSIC_GUARD);
        double t = (x - x0) / (x1 - x0);
        return (exp(t * k) - 1) / (exp(k) - 1) * delta + y0;
    }
    if (cv < 0) {
        double k = classic_steepness(CLASSIC_GUARD - cv);
        double u = (x1 - x) / (x1 - x0);
        return y1 - (exp(u * k) - 1) / (exp(k) - 1) * delta;
    }
    return segment_linear(x0, y0, x1, y1, x);
}

void curve_rate(double cv, double *rate, double *scale)
{
    double e_k = exp(RATE_K);
    double b;
    if (cv < 0) {
        double s = (exp((RATE_SPAN - cv * (-RATE_SPAN)) * RATE_K / RATE_SPAN) - 1) / (e_k - 1) *
                   RATE_SPAN * (-1);
        b = s <= -RATE_B_FLOOR ? s : -RATE_B_FLOOR;
    } else {
        double s =
            (exp((RATE_SPAN - cv * RATE_SPAN) * RATE_K / RATE_SPAN) - 1) / (e_k - 1) * RATE_SPAN;
        b = s < RATE_B_FLOOR ? RATE_B_FLOOR : s;
    }
    *rate = 1 / b;
    *scale = 1 / (exp(*rate) - 1);
}

double segment_rate(double x0, double y0, double x1, double y1, double cv, double x)
{
    double rate, scale;
    curve_rate(cv, &rate, &scale);
    double t = (x - x0) / (x1 - x0);
    return (exp(t * rate) - 1) * scale * (y1 - y0) + y0;
}

double segment_value(double x0, double y0, double x1, double y1, double cv, double x, int mode,
                     int classic_curve)
{
    // A segment without width has no inside; its end value stands for it.
    if (!(x1 > x0)) {
        return y1;
    }
    switch (segment_choose(mode, classic_curve, cv)) {
    case SEGMENT_CLASSIC:
        return segment_classic(x0, y0, x1, y1, cv, x);
    case SEGMENT_RATE:
        return segment_rate(x0, y0, x1, y1, cv, x);
    case SEGMENT_LINEAR:
    default:
        return segment_linear(x0, y0, x1, y1, x);
    }
}

void classic_steps(int32_t n, double cv, double *start, double *ratio)
{
    if (n <= 0) {
        *start = cv < 0 ? 2 : 1;
        *ratio = 1;
        return;
    }
    double a = cv < 0 ? CLASSIC_GUARD - fmax(-1.0, cv) : fmin(1.0, cv) + CLASSIC_GUARD;
    double k = classic_steepness(a);
    double e = exp(k) - 1;
    double h = (exp(k * 0.5) - 1) / e;
    double b = h / (1 - (h + h)) * h;
    double q = (exp((1.0 / n) * k) - 1) / (b * e) + 1;
    if (cv < 0) {
        *start = b + 1;
        *ratio = 1 / q;
    } else {
        *start = b;
        *ratio = q;
    }
}
