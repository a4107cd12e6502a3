// Clipping of envelope paths to the drawing band. An open line is clipped
// piece by piece (Liang-Barsky), so a segment that leaves the band keeps its
// slope up to the band's edge. A closed area goes through four streaming
// Sutherland-Hodgman stages, one per band edge, which keep it one area; the
// edges it gains lie on the band, outside the layer. A path wholly inside the
// band reaches the context exactly as given.
#include "paint/band_path.h"

enum { EDGE_LEFT, EDGE_RIGHT, EDGE_TOP, EDGE_BOTTOM, EDGE_COUNT };

void band_path_begin(band_path *bp, t_jgraphics *g, const plot_area *p, int area)
{
    bp->g = g;
    bp->band = plot_band(p);
    bp->area = area;
    bp->at.x = bp->at.y = 0;
    bp->joined = 0;
    for (int i = 0; i < EDGE_COUNT; i++) {
        bp->stage[i].count = 0;
    }
    bp->emitted = 0;
}

static int inside_edge(const band_rect *b, int edge, t_pt pt)
{
    switch (edge) {
    case EDGE_LEFT:
        return pt.x >= b->left;
    case EDGE_RIGHT:
        return pt.x <= b->right;
    case EDGE_TOP:
        return pt.y >= b->top;
    default:
        return pt.y <= b->bottom;
    }
}

// Where the piece from a to c (one end on each side) crosses the edge.
static t_pt cross_edge(const band_rect *b, int edge, t_pt a, t_pt c)
{
    t_pt out;
    if (edge == EDGE_LEFT || edge == EDGE_RIGHT) {
        out.x = edge == EDGE_LEFT ? b->left : b->right;
        out.y = a.y + (out.x - a.x) / (c.x - a.x) * (c.y - a.y);
    } else {
        out.y = edge == EDGE_TOP ? b->top : b->bottom;
        out.x = a.x + (out.y - a.y) / (c.y - a.y) * (c.x - a.x);
    }
    return out;
}

static void stage_feed(band_path *bp, int edge, t_pt pt);

// The output of one edge for the piece prev -> pt: the crossing when the
// piece crosses it, then pt when pt is inside.
static void stage_piece(band_path *bp, int edge, t_pt prev, t_pt pt, int with_end)
{
    int in_prev = inside_edge(&bp->band, edge, prev);
    int in_pt = inside_edge(&bp->band, edge, pt);
    if (in_prev != in_pt) {
        stage_feed(bp, edge + 1, cross_edge(&bp->band, edge, prev, pt));
    }
    if (in_pt && with_end) {
        stage_feed(bp, edge + 1, pt);
    }
}

static void stage_feed(band_path *bp, int edge, t_pt pt)
{
    if (edge == EDGE_COUNT) {
        if (bp->emitted++ == 0) {
            jgraphics_move_to(bp->g, pt.x, pt.y);
        } else {
            jgraphics_line_to(bp->g, pt.x, pt.y);
        }
        return;
    }
    if (bp->stage[edge].count++ == 0) {
        // The first vertex goes out at once when inside, so an area wholly
        // inside keeps its order; the closing piece then adds only a crossing.
        bp->stage[edge].first = pt;
        if (inside_edge(&bp->band, edge, pt)) {
            stage_feed(bp, edge + 1, pt);
        }
    } else {
        stage_piece(bp, edge, bp->stage[edge].prev, pt, 1);
    }
    bp->stage[edge].prev = pt;
}

void band_move_to(band_path *bp, t_pt pt)
{
    pt = band_finite(&bp->band, pt);
    if (bp->area) {
        if (bp->stage[0].count == 0) {
            stage_feed(bp, 0, pt);
        } else {
            band_line_to(bp, pt); // an area is one outline
        }
        return;
    }
    bp->at = pt;
    bp->joined = 0;
}

void band_line_to(band_path *bp, t_pt pt)
{
    pt = band_finite(&bp->band, pt);
    if (bp->area) {
        stage_feed(bp, 0, pt);
        return;
    }
    double t0, t1;
    if (band_clip_segment(&bp->band, bp->at, pt, &t0, &t1)) {
        if (!bp->joined || t0 > 0) {
            t_pt from = band_lerp(bp->at, pt, t0);
            jgraphics_move_to(bp->g, from.x, from.y);
        }
        t_pt to = band_lerp(bp->at, pt, t1);
        jgraphics_line_to(bp->g, to.x, to.y);
        bp->joined = t1 >= 1;
    } else {
        bp->joined = 0;
    }
    bp->at = pt;
}

int band_path_close(band_path *bp)
{
    if (!bp->area) {
        return 0;
    }
    for (int edge = 0; edge < EDGE_COUNT; edge++) {
        if (bp->stage[edge].count > 1) {
            stage_piece(bp, edge, bp->stage[edge].prev, bp->stage[edge].first, 0);
        }
    }
    if (bp->emitted == 0) {
        return 0;
    }
    jgraphics_close_path(bp->g);
    return 1;
}
