// Attribute setters: each takes the values the host was asked to store,
// clamps them, stores them into the record and invalidates what depends on
// them. A setter that finds no usable value leaves the record unchanged.
#include "binding/attr_setters.h"

#include <math.h>

#include "model/change_rule.h"
#include "model/clamp.h"
#include "model/sustain.h"

// Fields that list walkers (lookup, playback, paint) read under mutex are
// stored under it too, so a setter on one thread never races a paint on
// another.

static void invalidate_points(envel_box *x)
{
    jbox_invalidate_layer((t_object *)x, NULL, envel_sym.point_layer);
}

static void invalidate_points_and_grid(envel_box *x)
{
    jbox_invalidate_layer((t_object *)x, NULL, envel_sym.point_layer);
    jbox_invalidate_layer((t_object *)x, NULL, envel_sym.grid_layer);
}

// True when v fits a float32 field without becoming an infinity.
static int fits_float32(double v) { return envel_fits_float32(v); }

t_err envel_range_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    if (argc < 2 || !argv)
        return ERR_NONE;
    double a = envel_plus_zero(atom_getfloat(argv));
    double b = envel_plus_zero(atom_getfloat(argv + 1));
    if (fits_float32(a) && fits_float32(b)) {
        float lo = (float)a;
        float hi = (float)b;
        // Equal ends would make the y mapping divide by zero: keep the old pair.
        if (lo != hi) {
            envel_lock(x);
            x->attr.range[0] = lo < hi ? lo : hi;
            x->attr.range[1] = lo < hi ? hi : lo;
            envel_unlock(x);
        }
    }
    invalidate_points_and_grid(x);
    jbox_redraw((t_jbox *)x);
    return ERR_NONE;
}

t_err envel_autosustain_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    if (argc < 1 || !argv)
        return ERR_NONE;
    t_atom_long v = atom_getlong(argv);
    if (v == x->attr.autosustain)
        return ERR_NONE;
    x->attr.autosustain = (char)(v < 1 ? 0 : (v > 2 ? 2 : v));
    if (x->envelope.channels) {
        envel_lock(x);
        for (long ch = 0; ch < x->envelope.chans; ch++)
            envel_apply_autosustain(x, envel_channel(x, ch), -1);
        envel_unlock(x);
    }
    invalidate_points(x);
    return ERR_NONE;
}

t_err envel_candycane_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    if (argc < 1 || !argv)
        return ERR_NONE;
    t_atom_long v = atom_getlong(argv);
    v = v < 1 ? 1 : (v > ENVEL_CANDYCANE_MAX ? ENVEL_CANDYCANE_MAX : v);
    if (v == x->attr.candycane)
        return ERR_NONE;
    x->attr.candycane = (int32_t)v;
    // Colour k (candycane2 is k = 1) is in use only while k < count.
    for (long k = 1; k < ENVEL_CANDYCANE_MAX; k++)
        object_attr_setdisabled(x, envel_candycane_names[k - 1], k >= v ? 1 : 0);
    invalidate_points(x);
    jbox_redraw((t_jbox *)x);
    return ERR_NONE;
}

t_err envel_linethickness_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    if (argc < 1 || !argv)
        return ERR_NONE;
    x->attr.linethickness = clamp_from_low(atom_getfloat(argv), 0., 10.);
    invalidate_points(x);
    return ERR_NONE;
}

t_err envel_mode_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    if (argc < 1 || !argv)
        return ERR_NONE;
    envel_lock(x);
    x->attr.mode = atom_getlong(argv) != 0 ? ENVEL_MODE_CURVE : ENVEL_MODE_LINEAR;
    envel_unlock(x);
    object_notify(x, envel_common->s_modified, NULL);
    return ERR_NONE;
}

// The one rule of the point radii: limited to low..20, stored under mutex
// (the mouse maps through them), both layers invalidated.
static void point_radius_set(envel_box *x, double *field, double low, long argc, t_atom *argv)
{
    if (argc < 1 || !argv)
        return;
    double v = clamp_from_low(atom_getfloat(argv), low, 20.);
    envel_lock(x);
    *field = v;
    envel_unlock(x);
    invalidate_points_and_grid(x);
}

t_err envel_pointalign_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    point_radius_set(x, &x->attr.pointalign, 0., argc, argv);
    return ERR_NONE;
}

t_err envel_pointsize_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    point_radius_set(x, &x->attr.pointsize, 1., argc, argv);
    return ERR_NONE;
}

t_err envel_shadowactive_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    if (argc < 1 || !argv)
        return ERR_NONE;
    x->attr.shadowactive = atom_getfloat(argv) != 0 ? 1 : 0;
    invalidate_points(x);
    return ERR_NONE;
}

// The one rule of the four shadow values: unchanged input does nothing,
// anything else is limited to 0..1.
static void shadow_value_set(envel_box *x, double *field, long argc, t_atom *argv)
{
    if (argc < 1 || !argv)
        return;
    double v = atom_getfloat(argv);
    if (v == *field)
        return;
    *field = clamp_from_low(v, 0., 1.);
    invalidate_points(x);
}

t_err envel_shadowalpha_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    shadow_value_set(x, &x->attr.shadowalpha, argc, argv);
    return ERR_NONE;
}

t_err envel_shadowblend_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    shadow_value_set(x, &x->attr.shadowblend, argc, argv);
    return ERR_NONE;
}

t_err envel_shadowproportion_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    shadow_value_set(x, &x->attr.shadowproportion, argc, argv);
    return ERR_NONE;
}

t_err envel_shadowreflectionpoint_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    shadow_value_set(x, &x->attr.shadowreflectionpoint, argc, argv);
    return ERR_NONE;
}

t_err envel_shadowsigned_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    if (argc < 1 || !argv)
        return ERR_NONE;
    char v = atom_getlong(argv) != 0 ? 1 : 0;
    // The reflection point only matters for a signed display. Its enable
    // state follows the value even when the value does not change, so a new
    // box (whose default equals the zeroed field) starts with it disabled.
    object_attr_setdisabled(x, envel_sym.shadowreflectionpoint, v ? 0 : 1);
    if (v == x->attr.shadowsigned)
        return ERR_NONE;
    x->attr.shadowsigned = v;
    invalidate_points(x);
    return ERR_NONE;
}

static void zoom_set(envel_box *x, double *pair, const char *name, long argc, t_atom *argv)
{
    if (argc < 2 || !argv) {
        object_error(x, "missing argument(s) for attribute %s", name);
        return;
    }
    double start = clamp_from_low(atom_getfloat(argv), 0., 1.);
    double end = clamp_from_low(atom_getfloat(argv + 1), 0., 1.);
    // An empty or reversed window would divide by zero in the mapping. The
    // pair is stored under mutex so a paint never sees half of it.
    if (start < end) {
        envel_lock(x);
        pair[0] = start;
        pair[1] = end;
        envel_unlock(x);
    }
    invalidate_points_and_grid(x);
}

t_err envel_zoom_x_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    zoom_set(x, x->attr.zoom_x, "zoom_x", argc, argv);
    return ERR_NONE;
}

t_err envel_zoom_y_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    zoom_set(x, x->attr.zoom_y, "zoom_y", argc, argv);
    return ERR_NONE;
}

// A value that is not a number (`domain foo`) would read as 0: such a call
// changes nothing.
static int number_given(long argc, const t_atom *argv)
{
    return argc >= 1 && argv && envel_is_number(argv);
}

t_err envel_domain_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    envel_skip_end(x); // a recalled preset's lines end with the attributes
    if (!number_given(argc, argv))
        return ERR_NONE;
    double v = atom_getfloat(argv);
    if (fits_float32(v)) {
        envel_lock(x);
        x->attr.domain = (float)v;
        envel_unlock(x);
    }
    return ERR_NONE;
}

static void finite_double_set(double *field, long argc, t_atom *argv)
{
    if (!number_given(argc, argv))
        return;
    double v = atom_getfloat(argv);
    if (isfinite(v))
        *field = v;
}

t_err envel_gridstep_x_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    finite_double_set(&x->attr.gridstep_x, argc, argv);
    return ERR_NONE;
}

t_err envel_gridstep_y_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    finite_double_set(&x->attr.gridstep_y, argc, argv);
    return ERR_NONE;
}

t_err envel_cursor_set(envel_box *x, t_object *, long argc, t_atom *argv)
{
    finite_double_set(&x->attr.cursor, argc, argv);
    return ERR_NONE;
}
