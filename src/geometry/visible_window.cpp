// The index window of points the painter draws.
#include "geometry/visible_window.h"

#include "model/envelpair.h"

static int x_at_least(const envelpair *e, const void *v) { return e->x >= *(const double *)v; }

// Index of the first point of an ordered list whose x is at least v, or -1.
static t_atom_long first_x_at_least(const channel_slot *slot, double v)
{
    t_atom_long first = ordered_search(slot->points, v, x_at_least, &v);
    return first < linklist_getsize(slot->points) ? first : -1;
}

void visible_window(const plot_area *p, const channel_slot *slot, long *start, long *end)
{
    *start = 0;
    *end = 0;
    if (!slot || !slot->points) {
        return;
    }
    t_atom_long n = linklist_getsize(slot->points);
    if (!slot->ordered) {
        // Out of order, points in view may sit anywhere in the list: draw
        // them all, as the hit tests walk them all.
        *end = (long)n;
        return;
    }
    double x0 = p->domain * p->zx0;
    double x1 = p->domain * p->zx1;
    envelpair *e = NULL;
    // At least X0, where lookup asks for strictly greater: two points before
    // the first one in view are drawn too, so the segments entering the view
    // are whole.
    t_atom_long first = first_x_at_least(slot, x0);
    t_atom_long s = 0;
    if (first >= 0) {
        s = first - 2;
        if (s < 0) {
            s = 0;
        }
        if (s > n) {
            s = n;
        }
    }
    t_atom_long past = channel_first_after(slot, x1, &e);
    t_atom_long stop = n;
    if (past >= 0 && past + 1 < n) {
        stop = past + 1;
    }
    *start = (long)s;
    *end = (long)stop;
}
