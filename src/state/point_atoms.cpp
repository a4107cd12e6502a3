// Writing a channel's points as flat atoms, for the patch and the
// parameter value.
#include "state/point_atoms.h"

// Callers size the buffer with the same with_curve they later write with: two points need 8 atoms
// with curves, 6 without.
long point_group_size(int with_curve) { return with_curve ? 4 : 3; }

long channel_point_count(envel_box *x, long ch)
{
    t_linklist *points = envel_points(x, ch);
    return points ? (long)linklist_getsize(points) : 0;
}

t_atom *write_point_atoms(envel_box *x, long ch, int with_curve, t_atom *out)
{
    t_linklist *points = envel_points(x, ch);
    // A channel without a list counts 0, so the loop never touches the null list and out returns
    // unmoved.
    long n = channel_point_count(x, ch);
    for (long i = 0; i < n; i++) {
        envelpair *p = channel_point(points, i);
        atom_setfloat(out++, p->x);
        atom_setfloat(out++, p->y);
        atom_setlong(out++, p->flags);
        if (with_curve)
            atom_setfloat(out++, p->curve);
    }
    return out;
}
