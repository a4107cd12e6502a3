// Dense pixel columns of one channel. A run of consecutive points that
// falls in one pixel column is drawn, when it holds more than
// DENSE_COLUMN_POINTS points, as the straight pieces through its first,
// lowest, highest and last points (in list order), which cover the column
// as the whole run does; and its plain points as one disc per pixel row and
// kind. Shorter runs are drawn point by point, as draw_channel draws them.
#include "paint/draw_dense.h"

#include <limits.h>
#include <math.h>

#include "model/envelpair.h"

static const double MAX_STAMPED_ROWS = 1 << 20;

// The pixel column of x, with everything beyond the band in one column on
// either side (those pieces are clipped away anyway).
static long column_of(const band_rect *band, double x)
{
    if (!(x >= band->left - 1)) {
        return (long)band->left - 2;
    }
    if (x > band->right + 1) {
        return (long)band->right + 2;
    }
    return (long)floor(x);
}

int dense_window(const plot_area *p, t_linklist *points, long start, long end)
{
    band_rect band = plot_band(p);
    long col = 0;
    long run = 0;
    for (long j = start; j < end; j++) {
        envelpair *e = (envelpair *)linklist_getindex(points, j);
        if (!e) {
            break;
        }
        long c = column_of(&band, segment_end_position(p, e).x);
        if (run > 0 && c == col) {
            if (++run > DENSE_COLUMN_POINTS) {
                return 1;
            }
        } else {
            col = c;
            run = 1;
        }
    }
    return 0;
}

// The segment from point i - 1 to point i as the box draws it: curved by
// the end point's curve in curve mode, else straight.
static void connect_points(envel_box *x, band_path *bp, const plot_area *p, t_linklist *points,
                           long i)
{
    envelpair *a, *b;
    t_pt p1, p2;
    if (!segment_ends(p, points, i - 1, &a, &b, &p1, &p2)) {
        return;
    }
    band_move_to(bp, p1);
    if (x->mode == 1) {
        segment_path_step(x, bp, p, a, b, p1, p2);
    } else {
        band_line_to(bp, p2);
    }
}

static void connect_straight(band_path *bp, t_pt from, t_pt to)
{
    band_move_to(bp, from);
    band_line_to(bp, to);
}

// One run of points [from, to) in one column, with its extremes.
typedef struct column_run {
    long from, to;
    t_pt first, low, high, last;
    long low_at, high_at;
} column_run;

static void trace_run(envel_box *x, band_path *bp, const plot_area *p, t_linklist *points,
                      long start, const column_run *r)
{
    if (r->to - r->from <= DENSE_COLUMN_POINTS) {
        for (long i = r->from; i < r->to; i++) {
            if (i > start) {
                connect_points(x, bp, p, points, i);
            }
        }
        return;
    }
    if (r->from > start) {
        connect_points(x, bp, p, points, r->from);
    }
    // The lowest and highest in list order, between the first and the last.
    t_pt mid[2] = {r->low, r->high};
    long at[2] = {r->low_at, r->high_at};
    if (at[1] < at[0]) {
        t_pt t = mid[0];
        mid[0] = mid[1];
        mid[1] = t;
        long k = at[0];
        at[0] = at[1];
        at[1] = k;
    }
    t_pt prev = r->first;
    long prev_at = r->from;
    for (int k = 0; k < 2; k++) {
        if (at[k] != prev_at) {
            connect_straight(bp, prev, mid[k]);
            prev = mid[k];
            prev_at = at[k];
        }
    }
    if (r->to - 1 != prev_at) {
        connect_straight(bp, prev, r->last);
    }
}

// Traces points [start, end) into bp run by run; *hover_at is set to the
// index of the hovered point when it is among them (else left alone).
static void trace_dense(envel_box *x, band_path *bp, const plot_area *p, t_linklist *points,
                        long start, long end, long *hover_at)
{
    band_rect band = plot_band(p);
    column_run r = {start, start, {0, 0}, {0, 0}, {0, 0}, {0, 0}, start, start};
    long col = 0;
    for (long j = start;; j++) {
        envelpair *e = j < end ? (envelpair *)linklist_getindex(points, j) : NULL;
        t_pt pt = {0, 0};
        long c = 0;
        if (e) {
            pt = segment_end_position(p, e);
            c = column_of(&band, pt.x);
            if (e == x->hover_point) {
                *hover_at = j;
            }
        }
        if (j > r.from && (!e || c != col)) {
            r.to = j;
            trace_run(x, bp, p, points, start, &r);
            r.from = j;
        }
        if (!e) {
            break;
        }
        if (j == r.from) {
            col = c;
            r.first = r.low = r.high = pt;
            r.low_at = r.high_at = j;
        } else if (pt.y < r.low.y) {
            r.low = pt;
            r.low_at = j;
        } else if (pt.y > r.high.y) {
            r.high = pt;
            r.high_at = j;
        }
        r.last = pt;
    }
}

void stroke_dense(envel_box *x, t_jgraphics *g, const plot_area *p, t_linklist *points,
                  long start, long end, const t_jrgba *line, double opacity)
{
    envelpair *hover = x->mode == 1 ? x->hover_point : NULL;
    band_path bp;
    band_path_begin(&bp, g, p, 0);
    long hover_at = -1;
    trace_dense(x, &bp, p, points, start, end, &hover_at);
    // While a point is hovered in curve mode each segment is stroked at the
    // line colour's own opacity factor, and the hovered one a pixel wider.
    double alpha = hover ? opacity : line->alpha * opacity;
    jgraphics_set_source_rgba(g, line->red, line->green, line->blue, alpha);
    jgraphics_stroke(g);
    if (hover && hover_at > start) {
        double width = x->linethickness;
        band_path_begin(&bp, g, p, 0);
        connect_points(x, &bp, p, points, hover_at);
        jgraphics_set_line_width(g, width + 1);
        jgraphics_stroke(g);
        jgraphics_set_line_width(g, width);
    }
}

// Points that are always drawn as themselves.
static int drawn_alone(const envel_box *x, const envelpair *e)
{
    return (e->flags & (ENVEL_SUSTAIN | ENVEL_FIXED)) != 0 || e == x->hover_point ||
           e == x->grabbed_point;
}

// Which points of a run draw one pixel row and kind: the first and the
// last there, so that the row spans as far as the whole run and its last
// disc lands over the marks before it as the whole run's would.
typedef struct row_stamp {
    int32_t run;
    long first, last;
} row_stamp;

// The stamp slot of a plain point: its pixel row and kind (a point at y 0
// has a hole); -1 beyond the layer's edge by more than a disc.
static long stamp_slot(const plot_area *p, const envelpair *e, long rows, long margin)
{
    double cy = value_to_py(p, e->y);
    if (!(cy >= -margin && cy < rows - margin)) {
        return -1;
    }
    return 2 * ((long)floor(cy) + margin) + (e->y == 0);
}

// Rows of discs this close together (at most one empty row between) are
// drawn as one span: a rectangle around their centres with the disc's
// radius for corners, which is what the overlapping discs cover.
#define SPAN_GAP_ROWS 2
#define SPAN_MIN_ROWS 3
#define MAX_SPANS 64

typedef struct disc_span {
    double top, bottom; // centre rows of the first and last disc
} disc_span;

typedef struct stamp_table {
    row_stamp *slots; // 2 * rows, two kinds per row
    long rows, margin;
    int32_t run; // the id of the group being drawn
} stamp_table;

static void fill_span(t_jgraphics *g, double left, double right, const disc_span *s, double r,
                      const t_jrgba *dot)
{
    const double quarter = 1.5707963267948966;
    jgraphics_set_source_jrgba(g, dot);
    jgraphics_arc(g, left, s->top, r, 2 * quarter, 3 * quarter);
    jgraphics_arc(g, right, s->top, r, 3 * quarter, 4 * quarter);
    jgraphics_arc(g, right, s->bottom, r, 0, quarter);
    jgraphics_arc(g, left, s->bottom, r, quarter, 2 * quarter);
    jgraphics_close_path(g);
    jgraphics_fill(g);
}

// Plain points [from, to) of one dense column with no mark among them:
// each row of discs and each row of discs with a hole drawn by its first
// and last point, in list order, and close rows of discs drawn as spans
// after them.
static void draw_plain_group(envel_box *x, t_jgraphics *g, const plot_area *p, t_linklist *points,
                             long from, long to, double r, const t_jrgba *dot, const t_jrgba *bg,
                             stamp_table *t)
{
    int32_t id = ++t->run;
    long low_row = LONG_MAX, high_row = -1;
    double left = 0, right = 0;
    for (long i = from; i < to; i++) {
        envelpair *e = (envelpair *)linklist_getindex(points, i);
        long slot = e ? stamp_slot(p, e, t->rows, t->margin) : -1;
        if (slot < 0) {
            continue;
        }
        row_stamp *st = t->slots + slot;
        if (st->run != id) {
            st->run = id;
            st->first = i;
        }
        st->last = i;
        if (slot % 2 == 0) {
            double cx = value_to_px(p, e->x);
            if (low_row > high_row) {
                left = right = cx;
            } else {
                left = cx < left ? cx : left;
                right = cx > right ? cx : right;
            }
            low_row = slot / 2 < low_row ? slot / 2 : low_row;
            high_row = slot / 2 > high_row ? slot / 2 : high_row;
        }
    }
    disc_span spans[MAX_SPANS];
    int span_count = 0;
    for (long row = low_row; row <= high_row && span_count < MAX_SPANS;) {
        if (t->slots[2 * row].run != id) {
            row++;
            continue;
        }
        // Grow the span while the next occupied row lies close enough.
        long last = row, occupied = 1;
        for (long next = row + 1; next <= high_row && next - last <= SPAN_GAP_ROWS + 1; next++) {
            if (t->slots[2 * next].run == id) {
                last = next;
                occupied++;
            }
        }
        if (occupied >= SPAN_MIN_ROWS) {
            envelpair *top = (envelpair *)linklist_getindex(points, t->slots[2 * row].first);
            envelpair *bottom = (envelpair *)linklist_getindex(points, t->slots[2 * last].first);
            disc_span s = {value_to_py(p, top->y), value_to_py(p, bottom->y)};
            spans[span_count++] = s;
            for (long k = row; k <= last; k++) {
                t->slots[2 * k].run = 0; // drawn by the span
            }
        }
        row = last + 1;
    }
    for (long i = from; i < to; i++) {
        envelpair *e = (envelpair *)linklist_getindex(points, i);
        long slot = e ? stamp_slot(p, e, t->rows, t->margin) : -1;
        if (slot >= 0 && t->slots[slot].run == id &&
            (t->slots[slot].first == i || t->slots[slot].last == i)) {
            draw_point(g, p, e, r, dot, bg);
        }
    }
    (void)x;
    for (int k = 0; k < span_count; k++) {
        fill_span(g, left, right, spans + k, r, dot);
    }
}

// Draws the points of run [from, to). A dense run (with a stamp table) is
// drawn in groups between its marks, each mark as itself where it comes.
static void draw_run_points(envel_box *x, t_jgraphics *g, const plot_area *p, t_linklist *points,
                            long from, long to, double r, const t_jrgba *dot, const t_jrgba *bg,
                            stamp_table *t)
{
    int reduce = t->slots && to - from > DENSE_COLUMN_POINTS;
    long group = from;
    for (long i = from; i < to; i++) {
        envelpair *e = (envelpair *)linklist_getindex(points, i);
        if (!e) {
            to = i;
            break;
        }
        if (!reduce) {
            draw_point(g, p, e, r, dot, bg);
        } else if (drawn_alone(x, e)) {
            draw_plain_group(x, g, p, points, group, i, r, dot, bg, t);
            draw_point(g, p, e, r, dot, bg);
            group = i + 1;
        }
    }
    if (reduce) {
        draw_plain_group(x, g, p, points, group, to, r, dot, bg, t);
    }
}

void draw_dense_points(envel_box *x, t_jgraphics *g, const plot_area *p, t_linklist *points,
                       long start, long end, double r, const t_jrgba *dot, const t_jrgba *bg)
{
    // Without the row stamps (an absurd point size or layer, or no memory)
    // every point is drawn.
    stamp_table t = {NULL, 0, 0, 0};
    if (fabs(r) < MAX_STAMPED_ROWS && p->layer_h >= 0 && p->layer_h < MAX_STAMPED_ROWS) {
        t.margin = (long)ceil(fabs(r)) + 2;
        t.rows = (long)ceil(p->layer_h) + 2 * t.margin;
        t.slots = (row_stamp *)sysmem_newptrclear(sizeof(row_stamp) * 2 * (size_t)t.rows);
    }
    band_rect band = plot_band(p);
    long from = start;
    long col = 0;
    for (long j = start;; j++) {
        envelpair *e = j < end ? (envelpair *)linklist_getindex(points, j) : NULL;
        long c = e ? column_of(&band, value_to_px(p, e->x)) : 0;
        if (j > from && (!e || c != col)) {
            draw_run_points(x, g, p, points, from, j, r, dot, bg, &t);
            from = j;
        }
        if (!e) {
            break;
        }
        if (j == from) {
            col = c;
        }
    }
    sysmem_freeptr(t.slots);
}
