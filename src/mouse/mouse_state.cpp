// Cursor rule, point legend, change output and mouse report: the pieces the
// press, drag and hover handlers share. UI thread.
#include "mouse/mouse_state.h"

#include <math.h>

#include "model/change_rule.h"
#include "mouse/point_columns.h"

void mouse_set_cursor(envel_box *x, t_object *view, long shape)
{
    if (shape == x->mouse.cursor_shape)
        return;
    jmouse_setcursor(view, (t_object *)x, shape);
    x->mouse.cursor_shape = (int32_t)shape;
}

void mouse_describe_point(envel_box *x, const envelpair *p, long index)
{
    x->mouse.legend_point = (envelpair *)p;
    x->mouse.legend_index = index;
    if (!p) {
        x->mouse.legend_text[0] = '\0';
        return;
    }
    char prefix[32] = "";
    if (x->multichannel)
        snprintf_zero(prefix, sizeof prefix, "ch %ld ", (long)envel_display_channel(x) + 1);
    int fixed = (p->flags & ENVEL_FIXED) != 0;
    char *out = x->mouse.legend_text;
    size_t size = sizeof x->mouse.legend_text;
    if (x->attr.mode == ENVEL_MODE_LINEAR) {
        if (fixed)
            snprintf_zero(out, size, "%spt %ld (%s): x %.3f  y %.3f", prefix, index,
                          str_tr("fixed"), p->x, p->y);
        else
            snprintf_zero(out, size, "%spt %ld: x %.3f  y %.3f", prefix, index, p->x, p->y);
    } else {
        if (fixed)
            snprintf_zero(out, size, "%spt %ld (%s): x %.3f  y %.3f  c %.3f", prefix, index,
                          str_tr("fixed"), p->x, p->y, p->curve);
        else
            snprintf_zero(out, size, "%spt %ld: x %.3f  y %.3f  c %.3f", prefix, index, p->x, p->y,
                          p->curve);
    }
}

// The change output; with sustain_flipped, the repaint that the flipped
// mark asks for comes first, outside the lock like every repaint. Relocks.
static void change_output(envel_box *x, int sustain_flipped)
{
    long ch = envel_display_channel(x);
    envel_unlock(x);
    if (sustain_flipped)
        envel_invalidate(x, 0);
    envel_output_channel(x, ch);
    outlet_bang(x->bang_outlet);
    // The press's own notice: sent even while notify_suppressed holds back
    // the editing routines' notices.
    object_notify(x, envel_common->s_modified, NULL);
    envel_invalidate(x, 0);
    envel_lock(x);
}

void mouse_change_output(envel_box *x) { change_output(x, 0); }

void mouse_sustain_change_output(envel_box *x) { change_output(x, 1); }

void mouse_report(envel_box *x, const plot_area *p, t_pt pt, int button_down)
{
    channel_slot *slot = mouse_displayed_channel(x);
    if (!x->attr.mousereport || !slot)
        return;
    envelpair *hit = NULL;
    long index = -1;
    // A hover may be ruled out by the summary; a drag changes the points
    // each frame, which would rebuild it each frame.
    if (button_down || !point_columns_rule_out(x, slot, p, pt))
        index = hit_test_point(x, slot, pt, p, &hit);
    double vx, vy;
    if (hit) {
        vx = hit->x;
        vy = hit->y;
    } else {
        double domain = x->attr.domain;
        vx = px_to_value(p, pt.x);
        if (!(vx > 0))
            vx = 0;
        else if (vx > domain)
            vx = domain;
        vy = clamp_y(x, py_to_value(p, pt.y));
        index = -1;
    }
    // Identical reports are sent once, whatever the button did in between.
    if (vx == x->mouse.last_report_x && vy == x->mouse.last_report_y &&
        index == x->mouse.last_report_index)
        return;
    x->mouse.last_report_x = vx;
    x->mouse.last_report_y = vy;
    x->mouse.last_report_index = (int32_t)index;

    t_atom atoms[3];
    atom_setfloat(atoms, vx);
    atom_setfloat(atoms + 1, vy);
    atom_setlong(atoms + 2, index);
    long ch = envel_display_channel(x);
    envel_unlock(x);
    envel_output_channel(x, ch);
    outlet_list(x->dump_outlet, button_down ? envel_sym.mouse : envel_sym.mouseidle, 3, atoms);
    envel_lock(x);
}

channel_slot *mouse_displayed_channel(envel_box *x)
{
    if (!envel_channel_valid(x, envel_display_channel(x)))
        return NULL;
    return envel_channel(x, envel_display_channel(x));
}

t_linklist *mouse_displayed_points(envel_box *x)
{
    if (!envel_channel_valid(x, envel_display_channel(x)))
        return NULL;
    return envel_points(x, envel_display_channel(x));
}

long mouse_index_of(t_linklist *points, const envelpair *p)
{
    if (!points || !p)
        return -1;
    return (long)linklist_objptr2index(points, (void *)p);
}

int mouse_position_usable(const plot_area *p, t_pt pt)
{
    return isfinite(pt.x) && isfinite(pt.y) && geometry_plot_usable(p);
}

void envel_refresh_legend(envel_box *x)
{
    envel_lock(x);
    envelpair *p = x->mouse.legend_point;
    t_linklist *points = p && x->envelope.channels && envel_display_channel(x) < x->envelope.chans
                             ? envel_points(x, envel_display_channel(x))
                             : NULL;
    if (p) {
        // Usually still where it was described; after a removal before it,
        // or an edit that moved it, it is looked up.
        long index = x->mouse.legend_index;
        if (!points || channel_point(points, index) != p)
            index = points ? (long)linklist_objptr2index(points, p) : -1;
        mouse_describe_point(x, index >= 0 ? p : NULL, index);
    }
    envel_unlock(x);
}
