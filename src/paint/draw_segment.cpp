// The path of one envelope segment: straight, or sampled from the classic or
// the rate formula so that the drawn curve is the one the lookup outputs.
#include "paint/draw.h"
#include "output/segment.h"

#include <math.h>

// Classic segments always get this many steps (21 vertices).
static const int32_t CLASSIC_STEPS = 20;
// Rate segments wider than this many pixels get one vertex per two pixels.
static const long RATE_FINE_WIDTH = 20;

static double clamp_band(double v, double low, double high)
{
    if (!(v > low)) {
        return low; // NaN too
    }
    return v < high ? v : high;
}

t_pt segment_end_position(const plot_area *p, const envelpair *e)
{
    t_pt pt;
    pt.x = clamp_band(value_to_px(p, e->x), -p->box_w, 2 * p->box_w);
    pt.y = clamp_band(value_to_py(p, e->y), -p->layer_h, 2 * p->layer_h);
    return pt;
}

static void classic_sampler(t_jgraphics *g, t_pt p1, t_pt p2, double cv)
{
    if (cv > ENVEL_CURVE_LIMIT) {
        cv = ENVEL_CURVE_LIMIT;
    } else if (cv < -ENVEL_CURVE_LIMIT) {
        cv = -ENVEL_CURVE_LIMIT;
    }
    double start, ratio;
    classic_steps(CLASSIC_STEPS, cv, &start, &ratio);
    double dy = cv >= 0 ? p2.y - p1.y : p1.y - p2.y;
    double dx = (p2.x - p1.x) / CLASSIC_STEPS;
    double m = start;
    double px = p1.x;
    for (int32_t k = 0; k <= CLASSIC_STEPS; k++) {
        jgraphics_line_to(g, px, p1.y + (m - start) * dy);
        px += dx;
        m *= ratio;
    }
}

// Samples in the value domain and maps each sample, as the lookup sees it.
// Where an end point was pulled into the clamp band its value no longer
// matches its pixel, so the samples run between the clamped pixels instead.
static void rate_sampler(t_jgraphics *g, const plot_area *p, const envelpair *a,
                         const envelpair *b, t_pt p1, t_pt p2)
{
    double d = p2.x - p1.x;
    double rounded = trunc(d + 0.5);
    // The band limits d to three box widths; the cap only guards absurd boxes.
    if (!(rounded >= 1)) {
        jgraphics_line_to(g, p2.x, p2.y);
        return;
    }
    long n = rounded > 1e6 ? 1000000 : (long)rounded;
    if (n > RATE_FINE_WIDTH) {
        n /= 2;
    }
    double rate, scale;
    curve_rate(b->curve, &rate, &scale);
    int clamped = value_to_py(p, a->y) != p1.y || value_to_py(p, b->y) != p2.y;
    double dv = b->y - a->y;
    for (long k = 1; k <= n; k++) {
        double shape = (exp((double)k / n * rate) - 1) * scale;
        double py = clamped ? shape * (p2.y - p1.y) + p1.y : value_to_py(p, shape * dv + a->y);
        if (isfinite(py)) {
            jgraphics_line_to(g, p1.x + k * d / n, py);
        }
    }
}

void segment_path_step(const envel_box *x, t_jgraphics *g, const plot_area *p,
                       const envelpair *a, const envelpair *b, t_pt p1, t_pt p2)
{
    double cv = b->curve;
    double dx = p2.x - p1.x;
    double dy = p2.y - p1.y;
    // Straight where the lookup is linear (the same threshold for the same
    // formula), and for segments shorter than a pixel.
    enum segment_formula formula = segment_choose(x->mode, x->classic_curve, cv);
    if (formula == SEGMENT_LINEAR || sqrt(dx * dx + dy * dy) < 1) {
        jgraphics_line_to(g, p2.x, p2.y);
    } else if (formula == SEGMENT_CLASSIC) {
        classic_sampler(g, p1, p2, cv);
    } else {
        rate_sampler(g, p, a, b, p1, p2);
    }
}
