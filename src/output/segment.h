// Segment formulas shared by the lookup and the drawing: pure functions of
// numbers, no state, callable from any thread.
#pragma once

#include <stdint.h>

enum segment_formula { SEGMENT_LINEAR, SEGMENT_CLASSIC, SEGMENT_RATE };

// Which formula a segment uses, from mode, classic_curve and the curve of
// its end point.
enum segment_formula segment_choose(int mode, int classic_curve, double cv);
double segment_linear(double x0, double y0, double x1, double y1, double x);
double segment_classic(double x0, double y0, double x1, double y1, double cv, double x);
double segment_rate(double x0, double y0, double x1, double y1, double cv, double x);
// y at x (x0 <= x < x1) by the chosen formula.
double segment_value(double x0, double y0, double x1, double y1, double cv, double x, int mode,
                     int classic_curve);
// cv non-zero.
void curve_rate(double cv, double *rate, double *scale);
void classic_steps(int32_t n, double cv, double *start, double *ratio);
