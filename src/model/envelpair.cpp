// The breakpoint class and the per-channel point lists. Every list routine
// here expects the caller to hold the box's mutex; the class routines run
// once at load (classinit) or on whichever thread clones a point.
#include "model/envelpair.h"

#include <math.h>

#include "binding/envel_box.h"
#include "binding/method_cast.h"

static t_class *point_class = NULL;

double envelpair_clamp_curve(double curve)
{
    if (isnan(curve))
        return 0.;
    if (curve < -ENVEL_CURVE_LIMIT)
        return -ENVEL_CURVE_LIMIT;
    if (curve > ENVEL_CURVE_LIMIT)
        return ENVEL_CURVE_LIMIT;
    return curve;
}

envelpair *envelpair_make_values(double x, double y, double curve)
{
    // A negative or non-finite position, or a non-finite value, would break
    // the list order and every formula that reads the point.
    if (!isfinite(x) || x < 0. || !isfinite(y) || !point_class)
        return NULL;
    envelpair *p = (envelpair *)object_alloc(point_class);
    if (!p)
        return NULL;
    p->x = x;
    p->y = y;
    p->flags = 0;
    p->curve = envelpair_clamp_curve(curve);
    return p;
}

envelpair *envelpair_make(const t_atom *x, const t_atom *y, const t_atom *curve)
{
    return envelpair_make_values(atom_getfloat(x), atom_getfloat(y), atom_getfloat(curve));
}

// Called by the host when it creates a point by class name; missing atoms
// read as 0.
static void *envelpair_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    return envelpair_make(argc > 0 ? argv : NULL, argc > 1 ? argv + 1 : NULL, NULL);
}

static void envelpair_free(envelpair *p)
{
    (void)p;
}

static t_object *envelpair_clone(envelpair *p)
{
    envelpair *copy = (envelpair *)object_clone_generic((t_object *)p);
    if (!copy)
        return NULL;
    copy->x = p->x;
    copy->y = p->y;
    copy->flags = p->flags;
    copy->curve = p->curve;
    return (t_object *)copy;
}

void envelpair_classinit(void)
{
    t_class *c = class_new("envelpair", ENVEL_METHOD(envelpair_new), ENVEL_METHOD(envelpair_free),
                           sizeof(envelpair), NULL, A_GIMME, 0);
    class_addmethod(c, ENVEL_METHOD(envelpair_clone), "object_clone", A_CANT, 0);
    point_class = c;
    class_register(envel_common->s_nobox, c);
}

t_class *envelpair_class(void)
{
    return point_class;
}

long point_compare(void *first, void *second)
{
    return ((envelpair *)first)->x < ((envelpair *)second)->x;
}

long point_x_greater(void *point, void *value)
{
    return ((envelpair *)point)->x > *(double *)value;
}

long point_x_at_least(void *point, void *value)
{
    return ((envelpair *)point)->x >= *(double *)value;
}

t_atom_long channel_insert(t_linklist *points, envelpair *p)
{
    return linklist_insert_sorted(points, p, point_compare);
}

void envel_forget_point(envel_box *x, envelpair *p)
{
    if (x->grabbed_point == p)
        x->grabbed_point = NULL;
    if (x->active_point == p)
        x->active_point = NULL;
    if (x->hover_point == p)
        x->hover_point = NULL;
    if (x->legend_point == p) {
        x->legend_point = NULL;
        x->legend_text[0] = '\0';
    }
}

void channel_remove_point(envel_box *x, t_linklist *points, envelpair *p)
{
    if (!p)
        return;
    envel_forget_point(x, p);
    t_atom_long index = linklist_objptr2index(points, p);
    if (index >= 0)
        linklist_deleteindex(points, index);
}

void channel_empty(envel_box *x, long ch)
{
    t_linklist *points = envel_points(x, ch);
    if (ch == envel_display_channel(x)) {
        x->grabbed_point = NULL;
        x->active_point = NULL;
        x->hover_point = NULL;
        if (x->legend_point && linklist_objptr2index(points, x->legend_point) >= 0)
            envel_forget_point(x, x->legend_point);
    } else {
        // grabbed_point and active_point describe one gesture: when either
        // refers into this channel, both go.
        int referenced = 0;
        t_atom_long size = linklist_getsize(points);
        for (t_atom_long i = 0; i < size; i++) {
            envelpair *p = (envelpair *)linklist_getindex(points, i);
            if (p == x->grabbed_point || p == x->active_point)
                referenced = 1;
            envel_forget_point(x, p);
        }
        if (referenced) {
            x->grabbed_point = NULL;
            x->active_point = NULL;
        }
    }
    linklist_clear(points);
}

envelpair *channel_point(t_linklist *points, t_atom_long index)
{
    return (envelpair *)linklist_getindex(points, index);
}

int channel_is_ordered(t_linklist *points)
{
    t_atom_long size = linklist_getsize(points);
    envelpair *prev = channel_point(points, 0);
    for (t_atom_long i = 1; i < size; i++) {
        envelpair *p = channel_point(points, i);
        if (p->x < prev->x)
            return 0;
        prev = p;
    }
    return 1;
}

void envel_update_ordered(envel_box *x)
{
    char ordered = 1;
    for (long ch = 0; ch < x->chans && ordered; ch++)
        ordered = (char)channel_is_ordered(envel_points(x, ch));
    x->ordered = ordered;
}
