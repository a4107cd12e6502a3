// Hover and leave: between gestures the legend, the cursor, the segment
// highlight of the curve gesture, the highlighted inactive channel and the
// mouse report follow the pointer. UI thread; mutex is held while points are
// read and the legend is built, never across a redraw.
#include "mouse/mouse.h"

#include <string.h>

#include "model/change_rule.h"
#include "mouse/mouse_state.h"
#include "mouse/point_columns.h"

void envel_mouseenter(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}

// Nothing of the displayed channel under the pointer: the inactive channel
// there, if any, is highlighted. Caller holds mutex. Relocks for the
// highlight's repaint (model/change_rule.h).
static void hover_nothing(envel_box *x, const plot_area *p, t_pt pt)
{
    if (x->multichannel && x->attr.clickinactive != ENVEL_CLICKINACTIVE_OFF) {
        envelpair *hit = NULL;
        long index = -1;
        long k = hit_test_inactive(x, pt, p, &hit, &index);
        if (k != x->mouse.hover_channel) {
            x->mouse.hover_channel = (int32_t)k;
            envel_unlock(x);
            envel_invalidate_display(x, 0);
            envel_lock(x);
        }
    }
    x->mouse.grabbed_point = NULL;
    mouse_describe_point(x, NULL, -1);
}

void envel_mousemove(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    plot_area p;
    plot_area_for_view(x, view, &p);
    envel_lock(x);
    envelpair *was_grabbed = x->mouse.grabbed_point;
    envelpair *was_hover = x->mouse.hover_point;
    char was_legend[ENVEL_LEGEND_SIZE];
    memcpy(was_legend, x->mouse.legend_text, sizeof was_legend);
    t_linklist *points = mouse_displayed_points(x);

    if (!points || !mouse_position_usable(&p, pt)) {
        // No mapping: nothing can be under the pointer.
        x->mouse.hover_point = NULL;
        mouse_set_cursor(x, view, MOUSE_CURSOR_POINTER);
        x->mouse.grabbed_point = NULL;
        mouse_describe_point(x, NULL, -1);
    } else {
        envelpair *found = NULL;
        long index = -1;
        if (x->attr.mode == ENVEL_MODE_CURVE && (modifiers & MOUSE_MOD_CURVE)) {
            index = segment_at_x(mouse_displayed_channel(x), pt, &p, &found);
            x->mouse.hover_point = found;
            mouse_set_cursor(x, view, found ? MOUSE_CURSOR_CURVE : MOUSE_CURSOR_POINTER);
        } else {
            x->mouse.hover_point = NULL;
            mouse_set_cursor(x, view, MOUSE_CURSOR_POINTER);
            const channel_slot *shown = mouse_displayed_channel(x);
            // Most hovers over a dense channel hit nothing: the summary
            // says so without walking the columns' points.
            if (!point_columns_rule_out(x, shown, &p, pt))
                index = hit_test_point(x, shown, pt, &p, &found);
        }
        if (found) {
            x->mouse.grabbed_point = found;
            mouse_describe_point(x, found, index);
        } else {
            hover_nothing(x, &p, pt);
        }
        mouse_report(x, &p, pt, 0);
    }

    // A new legend text is shown by a redraw too, also for the same point.
    int changed =
        x->mouse.grabbed_point != was_grabbed || x->mouse.hover_point != was_hover ||
        (x->attr.legend && strncmp(was_legend, x->mouse.legend_text, sizeof was_legend) != 0);
    int repaint_layer = x->attr.mode == ENVEL_MODE_CURVE && x->mouse.hover_point != was_hover;
    envel_unlock(x);
    if (changed) {
        if (repaint_layer)
            jbox_invalidate_layer((t_object *)x, NULL, envel_sym.point_layer);
        jbox_redraw(&x->ob);
    }
}

void envel_mouseleave(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)pt, (void)modifiers;
    envel_lock(x);
    int had_hover = x->mouse.hover_point != NULL;
    x->mouse.hover_point = NULL;
    // Emptied even while legend is off, so turning it on shows no stale text;
    // only a shown text needs a repaint.
    int had_legend = x->attr.legend && x->mouse.legend_text[0] != '\0';
    mouse_describe_point(x, NULL, -1);
    envel_unlock(x);
    if (had_hover)
        envel_invalidate_display(x, 0);
    mouse_set_cursor(x, view, MOUSE_CURSOR_POINTER);
    if (had_legend)
        jbox_redraw(&x->ob);
}
