// Mouse state shared by the gesture handlers of this folder: the cursor
// rule, the point legend, the change output and the mouse report. Called
// only from src/mouse on the UI thread; each routine says whether the caller
// holds mutex.
#pragma once

#include "binding/envel_box.h"
#include "geometry/geometry.h"

// Modifier bits the handlers read.
enum {
    MOUSE_MOD_COMMAND = 1, // sustain with clicksustain 1
    MOUSE_MOD_SHIFT = 2,   // delete on press; slow curve gesture
    MOUSE_MOD_CURVE = 8    // curve gesture in curve mode
};

// Cursor shapes the box sets.
enum { MOUSE_CURSOR_POINTER = 1, MOUSE_CURSOR_CURVE = 9 };

// Sets the cursor when shape differs from the last one set. Any lock state.
void mouse_set_cursor(envel_box *x, t_object *view, long shape);

// Fills legend_text with p's description (index counted from 0); empties it
// when p is NULL. Removing p empties it again. Caller holds mutex.
void mouse_describe_point(envel_box *x, const envelpair *p, long index);

// Channel number (nx.envel), bang and the modified notice, then the point
// layer invalidated and the box redrawn. Caller holds mutex. Relocks
// (model/change_rule.h).
void mouse_change_output(envel_box *x);
// The same after a sustain mark was flipped: the flip's own invalidation
// and redraw come first. Relocks.
void mouse_sustain_change_output(envel_box *x);

// Sends one mouse report for the displayed channel unless mousereport is
// off or it equals the last one sent. Caller holds mutex. Relocks.
void mouse_report(envel_box *x, const plot_area *p, t_pt pt, int button_down);

// The displayed channel and its list, or NULL when there is none. Caller
// holds mutex.
channel_slot *mouse_displayed_channel(envel_box *x);
t_linklist *mouse_displayed_points(envel_box *x);

// p's index in points, or -1 when p is NULL or not in the list (it may have
// been removed or belong to another channel). Never reads *p. Caller holds
// mutex.
long mouse_index_of(t_linklist *points, const envelpair *p);

// Non-zero when the position is finite and P maps values: the gestures
// ignore events that fail this.
int mouse_position_usable(const plot_area *p, t_pt pt);
