// A path builder that clips what it is given to the drawing band along each
// segment before it reaches the drawing context: as an open line for the
// envelope strokes, as a closed area for the shadows. Only src/paint/ uses
// it, on the user-interface thread during paint.
#pragma once

#include "paint/band_clip.h"

typedef struct band_path {
    t_jgraphics *g;
    band_rect band;
    int area; // clipped as a closed area (Sutherland-Hodgman) instead of a line
    // Line: where the unclipped path stands, and whether the drawn path ends
    // there too (so the next piece continues it without a move).
    t_pt at;
    int joined;
    // Area: one clipping stage per band edge (left, right, top, bottom).
    struct {
        t_pt first, prev;
        long count;
    } stage[4];
    long emitted;
} band_path;

// Starts an empty path drawing into g, clipped to p's band.
void band_path_begin(band_path *bp, t_jgraphics *g, const plot_area *p, int area);
// Pixel positions, unclipped (non-finite ones are held as band_finite says).
void band_move_to(band_path *bp, t_pt pt);
void band_line_to(band_path *bp, t_pt pt);
// Area only: closes the clipped area (jgraphics_close_path when anything of
// it lies in the band). Returns non-zero when it did.
int band_path_close(band_path *bp);
