// The path of one envelope segment: straight, or sampled from the classic or
// the rate formula so that the drawn curve is the one the lookup outputs.
// The path goes through a band_path, which clips it to the band along the
// segment, so a segment whose ends lie far outside keeps its true course
// where it shows.
#include "paint/draw.h"
#include "output/segment.h"

#include <math.h>

// Classic segments get this many steps (21 vertices).
static const int32_t CLASSIC_STEPS = 20;
// Rate segments wider than this many pixels get one vertex per two pixels.
static const double RATE_FINE_WIDTH = 20;

t_pt segment_end_position(const plot_area *p, const envelpair *e)
{
    band_rect band = plot_band(p);
    t_pt pt = {value_to_px(p, e->x), value_to_py(p, e->y)};
    return band_finite(&band, pt);
}

int segment_ends(const plot_area *p, t_linklist *points, long j, envelpair **a, envelpair **b,
                 t_pt *p1, t_pt *p2)
{
    *a = (envelpair *)linklist_getindex(points, j);
    *b = (envelpair *)linklist_getindex(points, j + 1);
    if (!*a || !*b)
        return 0;
    *p1 = segment_end_position(p, *a);
    *p2 = segment_end_position(p, *b);
    return 1;
}

static void classic_sampler(band_path *bp, t_pt p1, t_pt p2, double cv)
{
    if (cv > ENVEL_CURVE_LIMIT) {
        cv = ENVEL_CURVE_LIMIT;
    } else if (cv < -ENVEL_CURVE_LIMIT) {
        cv = -ENVEL_CURVE_LIMIT;
    }
    const band_rect *band = &bp->band;
    if (p1.x < band->left || p2.x > band->right) {
        // Sampled over the part of the segment inside the band only, by the
        // formula itself (it is unchanged by the linear map to pixels).
        double from = p1.x > band->left ? p1.x : band->left;
        double to = p2.x < band->right ? p2.x : band->right;
        if (from < to) {
            double step = (to - from) / CLASSIC_STEPS;
            for (int32_t k = 0; k <= CLASSIC_STEPS; k++) {
                double px = k == CLASSIC_STEPS ? to : from + k * step;
                t_pt at = {px, segment_classic(p1.x, p1.y, p2.x, p2.y, cv, px)};
                band_line_to(bp, at);
            }
        }
        band_line_to(bp, p2);
        return;
    }
    double start, ratio;
    classic_steps(CLASSIC_STEPS, cv, &start, &ratio);
    double dy = cv >= 0 ? p2.y - p1.y : p1.y - p2.y;
    double dx = (p2.x - p1.x) / CLASSIC_STEPS;
    double m = start;
    double px = p1.x;
    for (int32_t k = 0; k <= CLASSIC_STEPS; k++) {
        t_pt at = {px, p1.y + (m - start) * dy};
        band_line_to(bp, at);
        px += dx;
        m *= ratio;
    }
}

// Samples in the value domain and maps each sample, as the lookup sees it:
// one vertex per pixel of width, or per two beyond 20 pixels. Only the
// vertices over the band (and one beyond each of its sides) are made.
static void rate_sampler(band_path *bp, const plot_area *p, const envelpair *a, const envelpair *b,
                         t_pt p1, t_pt p2)
{
    double d = p2.x - p1.x;
    double n = trunc(d + 0.5);
    if (!(n >= 1)) {
        band_line_to(bp, p2);
        return;
    }
    if (n > RATE_FINE_WIDTH) {
        n = floor(n / 2);
    }
    double first = 1;
    double last = n;
    const band_rect *band = &bp->band;
    if (p1.x < band->left) {
        double k = floor((band->left - p1.x) / d * n);
        first = k > 1 ? k : 1;
    }
    if (p2.x > band->right) {
        double k = ceil((band->right - p1.x) / d * n);
        last = k < n ? k : n;
    }
    double rate, scale;
    curve_rate(b->curve, &rate, &scale);
    double dv = b->y - a->y;
    // Counted from first, so a count of samples beyond what a double holds
    // exactly (a segment of 10^300 pixels) still ends; the band holds at
    // most one vertex per two pixels of its width, and two more.
    double count = last - first;
    double most = (band->right - band->left) / 2 + 2;
    for (double i = 0; i <= count && i <= most; i++) {
        double k = first + i;
        double shape = (exp(k / n * rate) - 1) * scale;
        t_pt at = {p1.x + k * d / n, value_to_py(p, shape * dv + a->y)};
        band_line_to(bp, at);
    }
    // The path always ends at p2, also when no sample fell on the band.
    if (!(first <= last && last >= n)) {
        band_line_to(bp, p2);
    }
}

void segment_path_step(const envel_box *x, band_path *bp, const plot_area *p, const envelpair *a,
                       const envelpair *b, t_pt p1, t_pt p2)
{
    double cv = b->curve;
    double dx = p2.x - p1.x;
    double dy = p2.y - p1.y;
    // Straight where the lookup is linear (the same threshold for the same
    // formula), and for segments shorter than a pixel.
    enum segment_formula formula = segment_choose(x->attr.mode, x->attr.classic_curve, cv);
    if (formula == SEGMENT_LINEAR || sqrt(dx * dx + dy * dy) < 1) {
        band_line_to(bp, p2);
    } else if (formula == SEGMENT_CLASSIC) {
        classic_sampler(bp, p1, p2, cv);
    } else {
        rate_sampler(bp, p, a, b, p1, p2);
    }
}
