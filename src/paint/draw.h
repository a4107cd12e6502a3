// The drawing routines behind envel_paint: grid layer, channel shadows,
// channel curves and points, and the segment path they share. Only
// src/paint/ calls them, on the user-interface thread during paint; each
// takes mutex itself while it walks a channel's points.
#pragma once

#include "binding/envel_box.h"
#include "geometry/geometry.h"
#include "paint/band_path.h"

// Builds "grid_layer" when it must be rebuilt and paints it; nothing when
// no grid line is wanted.
void draw_grid(envel_box *x, t_object *view, const plot_area *p);
// Fills channel ch's shadow into layer g (nothing when g is NULL).
void draw_shadow(envel_box *x, t_jgraphics *g, const plot_area *p, long ch, double opacity);
// Strokes channel ch's envelope and draws its points into layer g (nothing
// when g is NULL). bg is the background colour as read by paint.
void draw_channel(envel_box *x, t_jgraphics *g, const plot_area *p, long ch, const t_jrgba *bg,
                  double opacity);

// Draws point e as a disc (a square when fixed) of radius r in dot, a ring
// on bg when it is a sustain point, with a bg hole when its y is 0.
void draw_point(t_jgraphics *g, const plot_area *p, const envelpair *e, double r,
                const t_jrgba *dot, const t_jrgba *bg);

// The colour that draws channel ch: linecolor, or in nx.envel one of the
// candycane colours by ch modulo candycane.
void channel_color(envel_box *x, long ch, t_jrgba *c);

// A segment end point mapped to pixels, unclipped but held finite
// (band_finite).
t_pt segment_end_position(const plot_area *p, const envelpair *e);
// The segment from point j to point j + 1: both points and their positions.
// Returns 0 when either point is missing (the list ends there).
int segment_ends(const plot_area *p, t_linklist *points, long j, envelpair **a, envelpair **b,
                 t_pt *p1, t_pt *p2);
// Extends the path from p1 (where it stands) to p2 for the segment from a to
// b, curved by b's curve in curve mode. Caller holds mutex.
void segment_path_step(const envel_box *x, band_path *bp, const plot_area *p, const envelpair *a,
                       const envelpair *b, t_pt p1, t_pt p2);
