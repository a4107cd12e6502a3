// The change rule every edit ends with (modified notice, invalidated
// layers, redraw) and the channel guard handlers start with. Any thread;
// each routine says whether the caller holds the instance mutex.
#pragma once

#include "binding/envel_box.h"

// The relock rule. Nothing is sent with mutex held (outlets, notices,
// redraws): a receiver may message the box back on the same thread, and a
// redraw may paint at once; both take the lock themselves. A routine entered with mutex
// held that sends releases it around the send and takes it again before it
// returns; its contract says "Relocks". Anything the caller read under the
// lock before such a call (chans, a slot, a list, a point) may have changed
// or gone by then: the caller checks its channel and fetches lists and
// points again, by index or with mouse_index_of, never through an old
// pointer. The routines below are the sends the rule allows.

// The modified notice, unless notify_suppressed is set. Without mutex.
void envel_notify_modified(envel_box *x);
// Invalidates point_layer (and grid_layer when grid_too) and redraws, with
// the legend brought up to date first. Without mutex.
void envel_invalidate(envel_box *x, int grid_too);
// The same for a change of what is shown only (the hover's highlight), no
// point moved: what the hover knows of the points stays current.
void envel_invalidate_display(envel_box *x, int grid_too);
// The end of an edit made under the mutex: releases it, then sends the
// modified notice and invalidates and redraws as above.
void envel_edit_done(envel_box *x, int grid_too);
// The same for a caller that has already released the mutex.
void envel_changed(envel_box *x, int grid_too);
// envel_edit_done for a routine that goes on under the lock. Relocks.
void envel_edit_done_relocking(envel_box *x, int grid_too);
// envel_invalidate for a caller that holds mutex. Relocks.
void envel_invalidate_relocking(envel_box *x, int grid_too);
// envel_output_channel for a caller that holds mutex. Relocks.
void envel_output_channel_relocking(envel_box *x, long ch);
// The modified notice even while notify_suppressed holds back the editing
// routines' notices: a mouse gesture's own. Relocks.
void envel_notify_gesture_relocking(envel_box *x);

// Takes the mutex and returns channel ch's list. When ch is not a channel,
// releases the mutex again and returns NULL.
t_linklist *envel_lock_channel(envel_box *x, t_atom_long ch);
// Point i of channel ch with the mutex held, or NULL with it released when
// there is no such channel or point.
envelpair *envel_lock_point(envel_box *x, t_atom_long ch, t_atom_long i);
// Whether ch is a channel now; takes and releases the mutex.
int envel_channel_exists(envel_box *x, t_atom_long ch);
// Calls each(x, ch, s) for channel 0, 1, ... while channel ch exists. The
// count is checked under the mutex before every call and not held during
// it: a receiver downstream may change chans while a channel sends.
void envel_each_channel(envel_box *x, void (*each)(envel_box *x, t_atom_long ch, t_symbol *s),
                        t_symbol *s);

// Preset lines aimed at a channel the box does not have (skipped_lines.cpp).
// "target" reports whether its channel exists; a `clear` after a target
// naming none, and the point lines after that `clear`, are skipped (the
// routines return non-zero). The run ends, with one warning naming how many
// lines were skipped, at the next target, attribute line or edit.
void envel_skip_after_target(envel_box *x, int channel_exists);
int envel_skip_clear(envel_box *x);
int envel_skip_point_line(envel_box *x);
void envel_skip_end(envel_box *x);

// Rewrites the legend from the point it describes (its index and values may
// have changed), or empties it when the point is no longer in the shown
// channel (mouse_state.cpp). Takes mutex.
void envel_refresh_legend(envel_box *x);
