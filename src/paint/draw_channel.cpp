// One channel's envelope line and its points, drawn into "point_layer".
// Only the visible index window is drawn, so the cost follows what is seen.
#include "paint/draw.h"
#include "paint/draw_dense.h"

#include <math.h>

#include "model/change_rule.h"

static const double FULL_TURN = 6.283185307179586;
static const double FAR_AWAY = 1e6;

void channel_color(envel_box *x, long ch, t_jrgba *c)
{
    t_symbol *name = envel_sym.linecolor;
    if (x->multichannel) {
        long cycle = x->attr.candycane;
        if (cycle < 1) {
            cycle = 1;
        } else if (cycle > ENVEL_CANDYCANE_MAX) {
            cycle = ENVEL_CANDYCANE_MAX;
        }
        long k = ch % cycle;
        if (k > 0) {
            name = envel_candycane_names[k - 1];
        }
    }
    c->red = c->green = c->blue = 0;
    c->alpha = 1;
    object_attr_getjrgba(x, name, c);
}

// The envelope in curve mode: one path stroked once, or, while a point is
// hovered, each segment stroked on its own so the hovered one stands out.
// The hovered form strokes at the channel's opacity alone, without the line
// colour's alpha: while the curve gesture is offered, a translucent line
// draws at full strength and the segment it would shape one pixel wider.
static void stroke_curve(envel_box *x, t_jgraphics *g, const plot_area *p, t_linklist *points,
                         long start, long end, const t_jrgba *line, double opacity)
{
    envelpair *hover = x->mouse.hover_point;
    double width = x->attr.linethickness;
    band_path bp;
    band_path_begin(&bp, g, p, 0);
    for (long j = start; j < end; j++) {
        envelpair *a, *b;
        t_pt p1, p2;
        if (!segment_ends(p, points, j, &a, &b, &p1, &p2)) {
            break;
        }
        band_move_to(&bp, p1);
        segment_path_step(x, &bp, p, a, b, p1, p2);
        if (hover) {
            jgraphics_set_source_rgba(g, line->red, line->green, line->blue, opacity);
            jgraphics_set_line_width(g, b == hover ? width + 1 : width);
            jgraphics_stroke(g);
            jgraphics_set_line_width(g, width);
        }
    }
    if (!hover) {
        jgraphics_set_source_rgba(g, line->red, line->green, line->blue, line->alpha * opacity);
        jgraphics_stroke(g);
    }
}

static void stroke_linear(envel_box *x, t_jgraphics *g, const plot_area *p, t_linklist *points,
                          long start, long end, const t_jrgba *line, double opacity)
{
    (void)x;
    band_path bp;
    band_path_begin(&bp, g, p, 0);
    t_pt prev = {0, 0};
    for (long j = start; j < end; j++) {
        envelpair *e = (envelpair *)linklist_getindex(points, j);
        if (!e) {
            break;
        }
        t_pt here = segment_end_position(p, e);
        if (j > start) {
            band_move_to(&bp, prev);
            band_line_to(&bp, here);
        }
        prev = here;
    }
    jgraphics_set_source_rgba(g, line->red, line->green, line->blue, line->alpha * opacity);
    jgraphics_stroke(g);
}

// A fixed point is a square of side 2 * radius, any other a disc.
static void point_shape(t_jgraphics *g, int square, double cx, double cy, double radius)
{
    if (square) {
        jgraphics_rectangle(g, cx - radius, cy - radius, 2 * radius, 2 * radius);
    } else {
        jgraphics_arc(g, cx, cy, radius, 0, FULL_TURN);
    }
}

void draw_point(t_jgraphics *g, const plot_area *p, const envelpair *e, double r,
                const t_jrgba *dot, const t_jrgba *bg)
{
    double cx = value_to_px(p, e->x);
    double cy = value_to_py(p, e->y);
    // Dots are placed unclamped, but coordinates this far out cannot show
    // and would overflow the rasteriser's fixed-point range.
    if (!(fabs(cx) < FAR_AWAY && fabs(cy) < FAR_AWAY)) {
        return;
    }
    int square = (e->flags & ENVEL_FIXED) != 0;
    int sustain = (e->flags & ENVEL_SUSTAIN) != 0;

    jgraphics_set_source_jrgba(g, sustain ? bg : dot);
    point_shape(g, square, cx, cy, r);
    jgraphics_fill(g);
    if (sustain) {
        jgraphics_set_source_jrgba(g, dot);
        jgraphics_set_line_width(g, 2);
        point_shape(g, square, cx, cy, r + 0.5);
        jgraphics_stroke(g);
        jgraphics_set_line_width(g, 1);
    } else if (e->y == 0) {
        jgraphics_set_source_jrgba(g, bg);
        point_shape(g, square, cx, cy, 0.33 * r);
        jgraphics_fill(g);
    }
}

void draw_channel(envel_box *x, t_jgraphics *g, const plot_area *p, long ch, const t_jrgba *bg,
                  double opacity)
{
    if (!g) {
        return; // the cached layer is still valid
    }
    t_jrgba line;
    channel_color(x, ch, &line);
    t_jrgba dot = line;
    dot.alpha *= opacity;
    t_jrgba back = *bg;
    back.alpha *= opacity;

    t_linklist *points = envel_lock_channel(x, ch);
    if (!points) {
        return;
    }
    jgraphics_set_line_width(g, x->attr.linethickness);
    long start, end;
    visible_window(p, envel_channel(x, ch), &start, &end);

    // Columns crowded with points are drawn as what they show.
    if (dense_window(p, points, start, end)) {
        draw_dense_channel(x, g, p, points, start, end, &line, opacity, x->attr.pointsize, &dot,
                           &back);
        envel_unlock(x);
        return;
    }
    if (x->attr.mode == ENVEL_MODE_CURVE) {
        stroke_curve(x, g, p, points, start, end, &line, opacity);
    } else {
        stroke_linear(x, g, p, points, start, end, &line, opacity);
    }

    jgraphics_set_line_width(g, 1);
    double r = x->attr.pointsize;
    for (long j = start; j < end; j++) {
        envelpair *e = (envelpair *)linklist_getindex(points, j);
        if (!e) {
            break;
        }
        draw_point(g, p, e, r, &dot, &back);
    }
    envel_unlock(x);
}
