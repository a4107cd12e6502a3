// The lookup's x copy. On an ordered list, j is the first index with x
// above value exactly when point j - 1 (if any) lies at or before value and
// point j (if any) after it, so reading those two points, which the lookup
// reads anyway, proves the copy's answer. A copy that fails the proof is
// dropped; a new one is made only after enough lookups went without one,
// so that a patch editing between lookups pays at most a few reads per
// lookup for the copies it wastes.
//
// Beside the x values the copy splits first x .. last x into as many equal
// buckets as there are points and keeps, per bucket edge, how many points
// lie at or before it: a value's bucket then brackets its answer, mostly
// between two neighbouring points, however unevenly x is spread.
#include "output/x_index.h"

#include <math.h>

#include "model/envelpair.h"

// Lists shorter than this are searched as they are.
static const t_atom_long X_INDEX_MIN_POINTS = 8;

struct x_index {
    t_linklist *list; // the list xs was copied from
    t_atom_long size; // 0: no copy
    t_atom_long room;
    double *xs;
    // buckets + 1 edges: edge[k] counts the x at or before first + k * width.
    t_atom_long *edge;
    t_atom_long buckets;  // 0 when x spans no finite width
    double first, scale;  // bucket of v: (v - first) * scale
    t_atom_long unhelped; // lookups without a copy since the last one went
};

static int x_index_reserve(struct x_index *c, t_atom_long n)
{
    if (n <= c->room)
        return 1;
    double *xs = (double *)sysmem_resizeptr(c->xs, (size_t)n * sizeof(double));
    if (!xs)
        return 0;
    c->xs = xs;
    t_atom_long *edge =
        (t_atom_long *)sysmem_resizeptr(c->edge, (size_t)(n + 1) * sizeof(t_atom_long));
    if (!edge)
        return 0;
    c->edge = edge;
    c->room = n;
    return 1;
}

static int x_index_build(struct x_index *c, t_linklist *points, t_atom_long n)
{
    if (!x_index_reserve(c, n))
        return 0;
    for (t_atom_long i = 0; i < n; i++) {
        envelpair *e = channel_point(points, i);
        if (!e)
            return 0;
        c->xs[i] = e->x;
    }
    double first = c->xs[0], width = (c->xs[n - 1] - first) / (double)n;
    c->buckets = 0;
    if (width > 0 && isfinite(width) && isfinite(1 / width)) {
        c->buckets = n;
        c->first = first;
        c->scale = 1 / width;
        t_atom_long i = 0;
        for (t_atom_long k = 0; k <= n; k++) {
            double at = first + (double)k * width;
            while (i < n && !(at < c->xs[i]))
                i++;
            c->edge[k] = i;
        }
    }
    c->list = points;
    c->size = n;
    return 1;
}

// The first index of xs[lo .. hi) above value, hi when none is; the
// caller knows every x before lo is at or before value.
static t_atom_long halve(const double *xs, t_atom_long lo, t_atom_long hi, double value)
{
    while (lo < hi) {
        t_atom_long middle = lo + (hi - lo) / 2;
        if (value < xs[middle])
            hi = middle;
        else
            lo = middle + 1;
    }
    return lo;
}

// The first index of the copy's x above value.
static t_atom_long first_above(const struct x_index *c, double value)
{
    const double *xs = c->xs;
    t_atom_long n = c->size;
    if (value < xs[0])
        return 0;
    if (!(value < xs[n - 1]))
        return n;
    if (c->buckets > 0) {
        // Rounding may put value in a neighbouring bucket: the bracket is
        // used only when its ends show that it holds the answer.
        double t = (value - c->first) * c->scale;
        t_atom_long k =
            t > 0 ? (t < (double)(c->buckets - 1) ? (t_atom_long)t : c->buckets - 1) : 0;
        t_atom_long lo = c->edge[k], hi = c->edge[k + 1];
        if ((lo == 0 || !(value < xs[lo - 1])) && (hi == n || value < xs[hi]))
            return halve(xs, lo, hi, value);
    }
    return halve(xs, 0, n, value);
}

// Marks that answer_from_bucket could not decide.
static const t_atom_long NO_ANSWER = -2;

// Most buckets hold at most one point, so value's bucket names two
// candidates; the points around them, which the lookup reads anyway,
// decide between them and prove the answer, without reading the copy's x.
// NO_ANSWER when the bucket holds more or the points disagree.
static t_atom_long answer_from_bucket(const struct x_index *c, t_linklist *points, double value,
                                      envelpair **found)
{
    if (c->buckets == 0 || !(value >= c->first && value < c->xs[c->size - 1]))
        return NO_ANSWER;
    double t = (value - c->first) * c->scale;
    t_atom_long k = t < (double)(c->buckets - 1) ? (t_atom_long)t : c->buckets - 1;
    t_atom_long lo = c->edge[k], hi = c->edge[k + 1];
    if (hi - lo > 1 || lo >= c->size)
        return NO_ANSWER;
    envelpair *before = lo > 0 ? channel_point(points, lo - 1) : NULL;
    envelpair *at = channel_point(points, lo);
    if (!at || (lo > 0 && !before))
        return NO_ANSWER;
    if (value < at->x) {
        if (lo > 0 && value < before->x)
            return NO_ANSWER;
        *found = at;
        return lo;
    }
    if (hi == lo)
        return NO_ANSWER;
    envelpair *after = hi < c->size ? channel_point(points, hi) : NULL;
    if (hi < c->size && !(after && value < after->x))
        return NO_ANSWER;
    *found = after;
    return after ? hi : -1;
}

t_atom_long x_index_first_after(envel_box *x, const channel_slot *slot, double value,
                                envelpair **found)
{
    t_linklist *points = slot->points;
    t_atom_long n = linklist_getsize(points);
    if (!slot->ordered || n < X_INDEX_MIN_POINTS)
        return channel_first_after(slot, value, found);
    struct x_index *c = x->search.x_index;
    if (!c) {
        c = (struct x_index *)sysmem_newptrclear(sizeof(struct x_index));
        if (!c)
            return channel_first_after(slot, value, found);
        x->search.x_index = c;
    }
    if (c->size == 0 || c->list != points || c->size != n) {
        c->size = 0;
        if (++c->unhelped < 8 + n / 8 || !x_index_build(c, points, n)) {
            c->size = 0;
            return channel_first_after(slot, value, found);
        }
        c->unhelped = 0;
    }
    t_atom_long j = answer_from_bucket(c, points, value, found);
    if (j != NO_ANSWER)
        return j;
    j = first_above(c, value);
    envelpair *after = j < n ? channel_point(points, j) : NULL;
    envelpair *before = j > 0 ? channel_point(points, j - 1) : NULL;
    if ((j == n || (after && value < after->x)) && (j == 0 || (before && !(value < before->x)))) {
        *found = after;
        return after ? j : -1;
    }
    c->size = 0;
    return channel_first_after(slot, value, found);
}

void x_index_free(envel_box *x)
{
    if (!x->search.x_index)
        return;
    sysmem_freeptr(x->search.x_index->xs);
    sysmem_freeptr(x->search.x_index->edge);
    sysmem_freeptr(x->search.x_index);
    x->search.x_index = NULL;
}
