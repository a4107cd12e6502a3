// Dense pixel columns of one channel, drawn in one walk over its points. A
// run of consecutive points that falls in one pixel column is drawn, when it
// holds more than DENSE_COLUMN_POINTS points, as the straight pieces through
// its first, lowest, highest and last points (in list order), which cover
// the column as the whole run does. Its points are drawn in groups between
// its marks (sustain, fixed, hovered, grabbed), each mark as itself where it
// comes: in a group, each pixel row of discs (and of discs with a hole, for
// points at 0) as the shape its discs cover, and close rows of discs as one
// span. Shorter runs are drawn point by point, as draw_channel draws them.
#include "paint/draw_dense.h"

#include <limits.h>
#include <math.h>

#include "model/envelpair.h"

static const double QUARTER_TURN = 1.5707963267948966;
// Point sizes and layer heights beyond this many pixels draw every point.
static const double MAX_STAMPED_ROWS = 1 << 20;
// Rows of discs with at most this many empty rows between them, at least
// SPAN_MIN_ROWS of them, are drawn as one span.
#define SPAN_GAP_ROWS 2
// Discs whose centres all lie closer than this (in pixels, either way) are
// drawn as one disc between them.
static const double SHAPE_AS_DISC = 0.75;
#define SPAN_MIN_ROWS 2

// The pixel column of x, with everything beyond the band in one column on
// either side (those pieces are clipped away anyway). shift is a whole
// number of at least 2 - band->left (column_shift), so that x + shift is
// positive where x counts and truncation gives the floor.
static long column_of(const band_rect *band, double shift, double x)
{
    if (!(x >= band->left - 1)) {
        return (long)band->left - 2;
    }
    if (x > band->right + 1) {
        return (long)band->right + 2;
    }
    return (long)(x + shift) - (long)shift;
}

static double column_shift(const band_rect *band) { return ceil(2 - band->left); }

int dense_window(const plot_area *p, t_linklist *points, long start, long end)
{
    band_rect band = plot_band(p);
    double shift = column_shift(&band);
    long col = 0;
    long run = 0;
    for (long j = start; j < end; j++) {
        envelpair *e = (envelpair *)linklist_getindex(points, j);
        if (!e) {
            break;
        }
        long c = column_of(&band, shift, segment_end_position(p, e).x);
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

// ---- growable buffers --------------------------------------------------

// One point of the run being walked.
typedef struct run_point {
    envelpair *e;
    t_pt pos;  // the line's vertex (segment_end_position)
    double cy; // the disc's centre row, unclamped
} run_point;

// A shape drawn after the line: a point as itself, or the rounded
// rectangle that the discs around a rectangle of centres cover.
typedef struct disc_op {
    envelpair *e; // NULL for a rectangle
    double left, right, top, bottom;
} disc_op;

// Grows *items (of size bytes each) to hold at least need; 0 when memory
// runs out (the buffer is left as it was).
static int reserve(void **items, long *room, long need, size_t size)
{
    if (need <= *room) {
        return 1;
    }
    long grown = *room ? *room * 2 : 256;
    while (grown < need) {
        grown *= 2;
    }
    void *more = sysmem_resizeptr(*items, size * (size_t)grown);
    if (!more) {
        return 0;
    }
    *items = more;
    *room = grown;
    return 1;
}

// ---- the line ------------------------------------------------------------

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
    if (x->attr.mode == ENVEL_MODE_CURVE) {
        segment_path_step(x, bp, p, a, b, p1, p2);
    } else {
        band_line_to(bp, p2);
    }
}

// A straight piece; it continues the path when the path stands at from, as
// inside a dense run, where the pieces turn back on themselves within one
// column and need no caps of their own.
static void connect_straight(band_path *bp, t_pt from, t_pt to)
{
    if (!(bp->joined && bp->at.x == from.x && bp->at.y == from.y)) {
        band_move_to(bp, from);
    }
    band_line_to(bp, to);
}

// The line through run [0, n) of points starting at list index from; low
// and high are the run's first lowest and first highest point.
static void trace_run(envel_box *x, band_path *bp, const plot_area *p, t_linklist *points,
                      long start, long from, const run_point *run, long n, long low, long high)
{
    if (n <= DENSE_COLUMN_POINTS) {
        for (long k = 0; k < n; k++) {
            if (from + k > start) {
                connect_points(x, bp, p, points, from + k);
            }
        }
        return;
    }
    if (from > start) {
        connect_points(x, bp, p, points, from);
    }
    // The lowest and highest in list order, between the first and the last.
    long picks[4] = {0, low < high ? low : high, low < high ? high : low, n - 1};
    long prev = 0;
    for (int k = 1; k < 4; k++) {
        if (picks[k] != prev) {
            connect_straight(bp, run[prev].pos, run[picks[k]].pos);
            prev = picks[k];
        }
    }
}

// ---- the points ------------------------------------------------------------

// Points that are always drawn as themselves.
static int drawn_alone(const envel_box *x, const envelpair *e)
{
    return (e->flags & (ENVEL_SUSTAIN | ENVEL_FIXED)) != 0 || e == x->mouse.hover_point ||
           e == x->mouse.grabbed_point;
}

// One pixel row and kind of a group: where its first and last point are in
// the run, and the box around its disc centres.
typedef struct row_stamp {
    int32_t group; // the group that set it, 0 for none
    long first, last;
    double left, right, top, bottom;
} row_stamp;

typedef struct dense_state {
    envel_box *x;
    const plot_area *p;
    row_stamp *stamps; // 2 * rows: kind 0 (disc), 1 (disc with a hole)
    long rows, margin;
    int32_t group;
    long *touched; // the slots a group stamped, in the order first stamped
    long touched_count;
    disc_op *ops;
    long op_count, op_room;
    int failed; // an op did not fit: the points are drawn one by one
} dense_state;

static void add_op(dense_state *s, const disc_op *op)
{
    if (s->failed || !reserve((void **)&s->ops, &s->op_room, s->op_count + 1, sizeof(disc_op))) {
        s->failed = 1;
        return;
    }
    s->ops[s->op_count++] = *op;
}

static void add_point_op(dense_state *s, envelpair *e)
{
    disc_op op = {e, 0, 0, 0, 0};
    add_op(s, &op);
}

static long stamp_slot(const dense_state *s, const run_point *pt)
{
    if (!(pt->cy >= -s->margin && pt->cy < s->rows - s->margin)) {
        return -1;
    }
    // cy + margin is not negative here, so truncation is the floor.
    return 2 * (long)(pt->cy + s->margin) + (pt->e->y == 0);
}

// The disc centre's x: value_to_px as draw_point takes it (the line vertex
// differs only where it was held finite, far beyond the band).
static double disc_x(const run_point *pt) { return pt->pos.x; }

// Group [from, to) of a dense run, holding no mark.
static void plan_group(dense_state *s, const run_point *run, long from, long to)
{
    int32_t id = ++s->group;
    s->touched_count = 0;
    long low_row = LONG_MAX, high_row = -1;
    for (long k = from; k < to; k++) {
        long slot = stamp_slot(s, run + k);
        if (slot < 0) {
            continue; // beyond the layer by more than a disc
        }
        row_stamp *st = s->stamps + slot;
        double cx = disc_x(run + k), cy = run[k].cy;
        if (st->group != id) {
            st->group = id;
            st->first = k;
            st->left = st->right = cx;
            st->top = st->bottom = cy;
            s->touched[s->touched_count++] = slot;
        }
        st->last = k;
        st->left = cx < st->left ? cx : st->left;
        st->right = cx > st->right ? cx : st->right;
        st->top = cy < st->top ? cy : st->top;
        st->bottom = cy > st->bottom ? cy : st->bottom;
        if (slot % 2 == 0) {
            long row = slot / 2;
            low_row = row < low_row ? row : low_row;
            high_row = row > high_row ? row : high_row;
        }
    }
    // Each row where its last point comes (the touched rows by their last
    // point): a disc, or the shape its discs cover, then the hole of the
    // last one at 0. Close rows of discs are left to spans.
    long *order = s->touched;
    long count = s->touched_count;
    for (long i = 1; i < count; i++) {
        long slot = order[i], k = i;
        for (; k > 0 && s->stamps[order[k - 1]].last > s->stamps[slot].last; k--) {
            order[k] = order[k - 1];
        }
        order[k] = slot;
    }
    disc_op spans[8];
    long span_count = 0;
    for (long row = low_row; row <= high_row;) {
        if (s->stamps[2 * row].group != id) {
            row++;
            continue;
        }
        long last = row, occupied = 1;
        for (long next = row + 1; next <= high_row && next - last <= SPAN_GAP_ROWS + 1; next++) {
            if (s->stamps[2 * next].group == id) {
                last = next;
                occupied++;
            }
        }
        if (occupied >= SPAN_MIN_ROWS) {
            disc_op span = {NULL, s->stamps[2 * row].left, s->stamps[2 * row].right,
                            s->stamps[2 * row].top, s->stamps[2 * last].bottom};
            for (long k = row; k <= last; k++) {
                row_stamp *st = s->stamps + 2 * k;
                if (st->group == id) {
                    span.left = st->left < span.left ? st->left : span.left;
                    span.right = st->right > span.right ? st->right : span.right;
                    st->group = -1; // drawn by the span
                }
            }
            if (span_count == 8) {
                // More spans than held: the rows drawn so far go first.
                for (long i = 0; i < span_count; i++) {
                    add_op(s, spans + i);
                }
                span_count = 0;
            }
            spans[span_count++] = span;
        }
        row = last + 1;
    }
    for (long i = 0; i < count; i++) {
        const row_stamp *st = s->stamps + order[i];
        if (st->group != id) {
            continue;
        }
        if (st->first != st->last) {
            disc_op shape = {NULL, st->left, st->right, st->top, st->bottom};
            add_op(s, &shape);
        }
        if (st->first == st->last || order[i] % 2 == 1) {
            add_point_op(s, run[st->last].e);
        }
    }
    for (long i = 0; i < span_count; i++) {
        add_op(s, spans + i);
    }
}

static void plan_points(dense_state *s, const run_point *run, long n)
{
    if (n <= DENSE_COLUMN_POINTS || !s->stamps) {
        for (long k = 0; k < n; k++) {
            add_point_op(s, run[k].e);
        }
        return;
    }
    long group = 0;
    for (long k = 0; k < n; k++) {
        if (drawn_alone(s->x, run[k].e)) {
            plan_group(s, run, group, k);
            add_point_op(s, run[k].e);
            group = k + 1;
        }
    }
    plan_group(s, run, group, n);
}

static void fill_rounded(t_jgraphics *g, const disc_op *op, double r, const t_jrgba *dot)
{
    jgraphics_set_source_jrgba(g, dot);
    if (op->right - op->left < SHAPE_AS_DISC && op->bottom - op->top < SHAPE_AS_DISC) {
        // Centres within a fraction of a pixel: one disc between them.
        jgraphics_arc(g, (op->left + op->right) / 2, (op->top + op->bottom) / 2, r, 0,
                      4 * QUARTER_TURN);
        jgraphics_fill(g);
        return;
    }
    jgraphics_arc(g, op->left, op->top, r, 2 * QUARTER_TURN, 3 * QUARTER_TURN);
    jgraphics_arc(g, op->right, op->top, r, 3 * QUARTER_TURN, 4 * QUARTER_TURN);
    jgraphics_arc(g, op->right, op->bottom, r, 0, QUARTER_TURN);
    jgraphics_arc(g, op->left, op->bottom, r, QUARTER_TURN, 2 * QUARTER_TURN);
    jgraphics_close_path(g);
    jgraphics_fill(g);
}

// ---- the walk ------------------------------------------------------------

void draw_dense_channel(envel_box *x, t_jgraphics *g, const plot_area *p, t_linklist *points,
                        long start, long end, const t_jrgba *line, double opacity, double r,
                        const t_jrgba *dot, const t_jrgba *bg)
{
    dense_state s = {x, p, NULL, 0, 0, 0, NULL, 0, NULL, 0, 0, 0};
    // Without the row stamps (an absurd point size or layer, or no memory)
    // every point is drawn.
    if (fabs(r) < MAX_STAMPED_ROWS && p->layer_h >= 0 && p->layer_h < MAX_STAMPED_ROWS) {
        s.margin = (long)ceil(fabs(r)) + 2;
        s.rows = (long)ceil(p->layer_h) + 2 * s.margin;
        s.stamps = (row_stamp *)sysmem_newptrclear(sizeof(row_stamp) * 2 * (size_t)s.rows);
        s.touched = (long *)sysmem_newptr(sizeof(long) * 2 * (size_t)s.rows);
        if (!s.touched) {
            sysmem_freeptr(s.stamps);
            s.stamps = NULL;
        }
    }
    envelpair *hover = x->attr.mode == ENVEL_MODE_CURVE ? x->mouse.hover_point : NULL;
    band_rect band = plot_band(p);
    double shift = column_shift(&band);
    band_path bp;
    band_path_begin(&bp, g, p, 0);
    run_point *run = NULL;
    long run_room = 0, n = 0, from = start, col = 0, hover_at = -1, low = 0, high = 0;
    for (long j = start;; j++) {
        envelpair *e = j < end ? (envelpair *)linklist_getindex(points, j) : NULL;
        run_point pt = {e, {0, 0}, 0};
        long c = 0;
        if (e) {
            // As segment_end_position, with the band taken once.
            t_pt at = {value_to_px(p, e->x), value_to_py(p, e->y)};
            pt.pos = band_finite(&band, at);
            pt.cy = at.y;
            c = column_of(&band, shift, pt.pos.x);
            if (e == hover) {
                hover_at = j;
            }
        }
        if (n > 0 && (!e || c != col)) {
            trace_run(x, &bp, p, points, start, from, run, n, low, high);
            plan_points(&s, run, n);
            from = j;
            n = 0;
        }
        if (!e) {
            break;
        }
        if (n == run_room && !reserve((void **)&run, &run_room, n + 1, sizeof(run_point))) {
            s.failed = 1; // drawn point by point below
            break;
        }
        if (n == 0) {
            col = c;
            low = high = 0;
        } else if (pt.pos.y < run[low].pos.y) {
            low = n;
        } else if (pt.pos.y > run[high].pos.y) {
            high = n;
        }
        run[n++] = pt;
    }
    sysmem_freeptr(run);

    // While a point is hovered in curve mode each segment is stroked at the
    // line colour's own opacity factor, and the hovered one a pixel wider.
    double alpha = hover ? opacity : line->alpha * opacity;
    jgraphics_set_source_rgba(g, line->red, line->green, line->blue, alpha);
    jgraphics_stroke(g);
    if (hover && hover_at > start) {
        double width = x->attr.linethickness;
        band_path_begin(&bp, g, p, 0);
        connect_points(x, &bp, p, points, hover_at);
        jgraphics_set_line_width(g, width + 1);
        jgraphics_stroke(g);
        jgraphics_set_line_width(g, width);
    }

    jgraphics_set_line_width(g, 1);
    if (s.failed) {
        for (long j = start; j < end; j++) {
            envelpair *e = (envelpair *)linklist_getindex(points, j);
            if (!e) {
                break;
            }
            draw_point(g, p, e, r, dot, bg);
        }
    } else {
        for (long k = 0; k < s.op_count; k++) {
            if (s.ops[k].e) {
                draw_point(g, p, s.ops[k].e, r, dot, bg);
            } else {
                fill_rounded(g, s.ops + k, r, dot);
            }
        }
    }
    sysmem_freeptr(s.ops);
    sysmem_freeptr(s.touched);
    sysmem_freeptr(s.stamps);
}
