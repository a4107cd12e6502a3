// The per-column summary behind point_columns_rule_out. Each point goes
// into the column of its plot x, computed as the hit test computes it, and
// widens that column's span of plot y; points left or right of the plot
// share one column each side. A hover is ruled out when every column the
// pointer's hit square reaches has its span wholly above or below the
// square, widened by a slack far above any rounding of the mapping.
#include "mouse/point_columns.h"

#include <assert.h>
#include <math.h>
#include <string.h>

// Columns of at least one pixel, at most this many over the plot (a wider
// plot gets wider columns), and this many pixels of them each side of it.
static const long MAX_COLUMNS = 4096;
static const double COLUMN_PAD = 16;
// A hit square reaching more columns than this is walked instead.
static const long MAX_QUERY_COLUMNS = 64;

struct point_columns {
    int current;      // 0 after point_columns_forget
    int usable;       // 0 when some point has no finite plot position
    t_linklist *list; // what it was built from
    t_atom_long size;
    plot_area area;
    double left, width; // plot x of column 1's left edge; column width
    long count;         // columns over the plot; 0 and count + 1 lie outside
    double *low, *high; // count + 2 spans; empty: low > high
};

static long column_of(const point_columns *c, double px)
{
    if (!(px >= c->left))
        return 0;
    double k = (px - c->left) / c->width;
    if (!(k < (double)c->count))
        return c->count + 1;
    return 1 + (long)k;
}

static int columns_reserve(point_columns *c, long count)
{
    size_t bytes = (size_t)(count + 2) * sizeof(double);
    double *low = (double *)sysmem_resizeptr(c->low, bytes);
    if (!low)
        return 0;
    c->low = low;
    double *high = (double *)sysmem_resizeptr(c->high, bytes);
    if (!high)
        return 0;
    c->high = high;
    return 1;
}

static int columns_build(point_columns *c, t_linklist *points, const plot_area *p)
{
    double span = p->w + 2 * COLUMN_PAD;
    long count = (long)ceil(span);
    double width = 1;
    if (count > MAX_COLUMNS) {
        count = MAX_COLUMNS;
        width = span / (double)MAX_COLUMNS;
    }
    if (!columns_reserve(c, count))
        return 0;
    c->left = -COLUMN_PAD;
    c->width = width;
    c->count = count;
    for (long k = 0; k < count + 2; k++) {
        c->low[k] = INFINITY;
        c->high[k] = -INFINITY;
    }
    c->usable = 1;
    t_atom_long n = linklist_getsize(points);
    for (t_atom_long i = 0; i < n; i++) {
        envelpair *e = channel_point(points, i);
        if (!e) {
            c->usable = 0;
            break;
        }
        double px = value_to_plot_x(p, e->x);
        double py = value_to_plot_y(p, e->y);
        if (!isfinite(px) || !isfinite(py)) {
            c->usable = 0;
            break;
        }
        long k = column_of(c, px);
        if (py < c->low[k])
            c->low[k] = py;
        if (py > c->high[k])
            c->high[k] = py;
    }
    c->list = points;
    c->size = n;
    c->area = *p;
    c->current = 1;
    return 1;
}

static int columns_fit(const point_columns *c, t_linklist *points, const plot_area *p)
{
    return c->current && c->list == points && c->size == linklist_getsize(points) &&
           memcmp(&c->area, p, sizeof *p) == 0;
}

// Non-zero when the summary shows no point near plot position q.
static int columns_rule_out(envel_box *x, const channel_slot *slot, const plot_area *p, t_pt q,
                            double half)
{
    if (!isfinite(q.x) || !isfinite(q.y) || !isfinite(half) || !geometry_plot_usable(p))
        return 0;
    point_columns *c = x->search.point_columns;
    if (!c) {
        c = (point_columns *)sysmem_newptrclear(sizeof(point_columns));
        if (!c)
            return 0;
        x->search.point_columns = c;
    }
    if (!columns_fit(c, slot->points, p) && !columns_build(c, slot->points, p)) {
        c->current = 0;
        return 0;
    }
    if (!c->usable)
        return 0;
    double sx = half + 1e-6 + 1e-9 * fabs(q.x);
    double sy = half + 1e-6 + 1e-9 * fabs(q.y);
    long first = column_of(c, q.x - sx);
    long last = column_of(c, q.x + sx);
    if (last - first > MAX_QUERY_COLUMNS)
        return 0;
    double y0 = q.y - sy, y1 = q.y + sy;
    for (long k = first; k <= last; k++) {
        if (c->high[k] >= y0 && c->low[k] <= y1)
            return 0;
    }
    return 1;
}

int point_columns_rule_out(envel_box *x, const channel_slot *slot, const plot_area *p, t_pt pt)
{
    if (!slot || !slot->points || linklist_getsize(slot->points) < POINT_COLUMNS_MIN_POINTS)
        return 0;
    // The plot position as hit_test_point forms it.
    t_pt q = {pt.x - p->x, p->bottom - pt.y};
    int ruled_out = columns_rule_out(x, slot, p, q, p->hit_half);
#ifndef NDEBUG
    // A change that did not reach point_columns_forget shows here: the
    // walk must agree that nothing is there.
    if (ruled_out) {
        envelpair *found = NULL;
        assert(hit_test_point(x, slot, pt, p, &found) < 0);
    }
#endif
    return ruled_out;
}

void point_columns_forget(envel_box *x)
{
    if (x->search.point_columns)
        x->search.point_columns->current = 0;
}

void point_columns_free(envel_box *x)
{
    point_columns *c = x->search.point_columns;
    if (!c)
        return;
    sysmem_freeptr(c->low);
    sysmem_freeptr(c->high);
    sysmem_freeptr(c);
    x->search.point_columns = NULL;
}
