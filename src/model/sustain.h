// Sustain and fixed marks: the autosustain rule and the messages that set,
// clear and report the marks.
#pragma once

#include "binding/target_handler.h"

// The autosustain rule on one channel. Caller holds mutex. n is the index of
// the point concerned, or -1. Costs the size of the channel's marks window,
// which after an add by message is a few points.
void envel_apply_autosustain(envel_box *x, channel_slot *slot, t_atom_long n);
// After a bulk load that stands for one add per point in turn (each add
// running the rule before its point gets its flags), the marks those adds
// would leave; last is the point added last. When the n points, in the
// order they stand for, went through envel_autosustain_before_adds before
// they were loaded into an empty channel (prepared), only a few points are
// visited. Caller holds mutex.
void envel_autosustain_before_adds(envel_box *x, envelpair **made, long n);
void envel_autosustain_after_adds(envel_box *x, channel_slot *slot, envelpair *last, int prepared);

void envel_sustain(envel_box *x, t_atom_long i, t_atom_long s);
void envel_target_sustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_clearsustain(envel_box *x);
void envel_target_clearsustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_fix(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_fix(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_clearfix(envel_box *x);
void envel_target_clearfix(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
// Registered for both getsustain and getfix; tells them apart by s.
void envel_getsustain(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_getsustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_target_getfix(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
