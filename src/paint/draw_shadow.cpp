// A channel's shadow: the area under (or, signed, around the value 0 of) its
// envelope, filled with a vertical gradient from the blend colour to the
// channel colour. Drawn into "point_layer" before the channel's curve.
#include "paint/draw.h"
#include "model/clamp.h"

#include <math.h>

// Offset 0 of the gradient lies at the low end of the value range and offset 1 at the high end.
// Returns NULL when the pattern cannot be created; otherwise the caller must destroy it.
static t_jpattern *shadow_gradient(envel_box *x, const plot_area *p, long ch, double opacity)
{
    t_jrgba shade;
    channel_color(x, ch, &shade);
    // The factors multiply the channel colour's own alpha: opacity 0.4 with shadowalpha 0.5 leaves
    // a fifth of it.
    shade.alpha *= opacity * x->attr.shadowalpha;

    t_jpattern *grad =
        jgraphics_pattern_create_linear(0, value_to_py(p, p->lo), 0, value_to_py(p, p->hi));
    if (!grad) {
        return NULL;
    }
    t_jrgba back = {1, 1, 1, 1};
    object_attr_getjrgba(x, envel_sym.bgcolor, &back);
    // A shadowblend of 1 gives the background alpha 0 in the overlay, and 0 gives it alpha 1.
    back.alpha = 1 - x->attr.shadowblend;
    t_jrgba blend;
    jgraphics_jrgba_overlay(&shade, &back, &blend);

    double proportion = x->attr.shadowproportion;
    if (x->attr.shadowsigned) {
        // d is the gradient offset of the blend colour, kept within 0 to 1; an empty value range
        // fixes it at 0.
        double d = p->hi == p->lo ? 0 : clamp_from_low(x->attr.shadowreflectionpoint, 0, 1);
        jgraphics_pattern_add_color_stop_rgba(grad, 0, shade.red, shade.green, shade.blue,
                                              shade.alpha);
        jgraphics_pattern_add_color_stop_rgba(grad, d, blend.red, blend.green, blend.blue,
                                              blend.alpha);
        jgraphics_pattern_add_color_stop_rgba(grad, 1, shade.red, shade.green, shade.blue,
                                              shade.alpha);
        // The two offsets lie on either side of d: with d 0.25 and proportion 0.5 they are 0.125
        // and 0.625. Proportion 1 puts both at d, proportion 0 at the ends.
        jgraphics_pattern_add_color_for_proportion(grad, d * proportion);
        jgraphics_pattern_add_color_for_proportion(grad, 1 - (1 - d) * proportion);
    } else {
        jgraphics_pattern_add_color_stop_rgba(grad, 0, blend.red, blend.green, blend.blue,
                                              blend.alpha);
        jgraphics_pattern_add_color_stop_rgba(grad, 1, shade.red, shade.green, shade.blue,
                                              shade.alpha);
        jgraphics_pattern_add_color_for_proportion(grad, proportion);
    }
    return grad;
}

// Traces the envelope over the visible window. Returns 0 when the outline
// has no area (no segment in curve mode, fewer than two points in linear
// mode); otherwise the first position and the last x.
static int trace_outline(envel_box *x, band_path *g, const plot_area *p, const channel_slot *slot,
                         t_pt *first, double *last_x)
{
    t_linklist *points = slot->points;
    long start, end;
    visible_window(p, slot, &start, &end);
    int built = 0;
    if (x->attr.mode == ENVEL_MODE_CURVE) {
        // Segment j needs point j + 1 as well, so the last pass asks for point end; a missing
        // point ends the outline with the segments already traced.
        for (long j = start; j < end; j++) {
            envelpair *a, *b;
            t_pt p1, p2;
            if (!segment_ends(p, points, j, &a, &b, &p1, &p2)) {
                break;
            }
            // Only the first segment moves to its start; each later one continues from the end of
            // the one before, which keeps the outline a single closed area.
            if (!built) {
                band_move_to(g, p1);
                *first = p1;
                built = 1;
            }
            segment_path_step(x, g, p, a, b, p1, p2);
            // The area closes below where the outline ends.
            *last_x = p2.x;
        }
        return built;
    }
    for (long j = start; j < end; j++) {
        envelpair *e = (envelpair *)linklist_getindex(points, j);
        if (!e) {
            break;
        }
        t_pt here = segment_end_position(p, e);
        if (built == 0) {
            band_move_to(g, here);
            *first = here;
        } else {
            band_line_to(g, here);
        }
        *last_x = here.x;
        built++;
    }
    // Here built counts points, so a lone point, which encloses nothing, gives 0 although first
    // and last_x are set.
    return built >= 2;
}

void draw_shadow(envel_box *x, t_jgraphics *g, const plot_area *p, long ch, double opacity)
{
    if (!g) {
        return;
    }
    envel_lock(x);
    // The channel index was read under an earlier lock, so it is checked again here; the lock then
    // stays held until the outline is traced and filled.
    t_linklist *points = envel_channel_valid(x, ch) ? envel_points(x, ch) : NULL;
    if (!points || linklist_getsize(points) == 0) {
        envel_unlock(x);
        return;
    }
    jgraphics_save(g);
    t_jpattern *grad = shadow_gradient(x, p, ch, opacity);
    if (grad) {
        jgraphics_set_source(g, grad);
        jgraphics_new_path(g);
        t_pt first = {0, 0};
        double last_x = 0;
        band_path area;
        band_path_begin(&area, g, p, 1);
        if (trace_outline(x, &area, p, envel_channel(x, ch), &first, &last_x)) {
            double base = x->attr.shadowsigned ? value_to_py(p, 0) : p->bottom;
            t_pt last_base = {last_x, base};
            t_pt first_base = {first.x, base};
            // From the last point the path drops to the base, runs back beneath the first point
            // and rises to it.
            band_line_to(&area, last_base);
            band_line_to(&area, first_base);
            band_line_to(&area, first);
            if (band_path_close(&area)) {
                jgraphics_fill(g);
            } else {
                // Drops the unfilled outline so that it cannot join the next path drawn on g.
                jgraphics_new_path(g);
            }
        } else {
            jgraphics_new_path(g);
        }
    }
    envel_unlock(x);
    // Restoring first takes the gradient off g as its source before the pattern is destroyed.
    jgraphics_restore(g);
    if (grad) {
        jgraphics_pattern_destroy(grad);
    }
}
