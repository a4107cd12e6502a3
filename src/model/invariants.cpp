// The one check of the invariants every edit keeps.
#include "model/invariants.h"

#include <assert.h>
#include <math.h>

#include "model/envelpair.h"

// Walks every point of every channel and stops at the first broken rule, which a small helper
// records in the optional fault before returning 0. The full check tests the channel array and the
// counts first, because the list check then loops and indexes by them. The debug assertion runs
// the list check alone, with disorder allowed. Nothing here locks or changes the box.
static int broken(envel_invariant_fault *fault, const char *what, long ch, t_atom_long i)
{
    if (fault) {
        fault->broken = what;
        fault->channel = ch;
        fault->point = i;
    }
    return 0;
}

int envel_keeps_invariants(envel_box *x, int allow_disorder, envel_invariant_fault *fault)
{
    if (!x->envelope.channels)
        return broken(fault, "no channel array", -1, -1);
    if (x->envelope.chans < 1 || x->envelope.chans > ENVEL_MAX_CHANS)
        return broken(fault, "chans outside 1..64", -1, -1);
    if (!x->multichannel && x->envelope.chans != 1)
        return broken(fault, "envel with more than one channel", -1, -1);
    if (x->envelope.displaychan < 0 || x->envelope.displaychan >= x->envelope.chans)
        return broken(fault, "displaychan outside 0..chans-1", -1, -1);
    return envel_keeps_list_invariants(x, allow_disorder, fault);
}

int envel_keeps_list_invariants(envel_box *x, int allow_disorder, envel_invariant_fault *fault)
{
    t_class *point_class = envelpair_class();
    // Each flag starts at 1 when the mouse holds no such point, so NULL passes. These pointers are
    // only compared, never followed, so a stale one can be reported without being read.
    int grabbed_seen = !x->mouse.grabbed_point, active_seen = !x->mouse.active_point,
        hover_seen = !x->mouse.hover_point;
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        const channel_slot *slot = x->envelope.channels + ch;
        if (!slot->points)
            return broken(fault, "a channel without a list", ch, -1);
        t_atom_long size = linklist_getsize(slot->points);
        int ordered = 1;
        double last_x = 0;
        for (t_atom_long i = 0; i < size; i++) {
            envelpair *p = channel_point(slot->points, i);
            if (!p || object_class(p) != point_class)
                return broken(fault, "a list entry that is not a point", ch, i);
            // The negated comparison also catches NaN, for which every comparison is false; the x
            // test below relies on the same.
            if (!(fabs(p->curve) <= ENVEL_CURVE_LIMIT))
                return broken(fault, "a curve outside -0.995..0.995", ch, i);
            if (!(p->x >= 0) || !isfinite(p->x))
                return broken(fault, "a point with negative or not finite x", ch, i);
            if (!isfinite(p->y))
                return broken(fault, "a point with not finite y", ch, i);
            // The window is half-open: marks_from 2 and marks_to 5 accept indexes 2, 3 and 4, and
            // an empty window accepts none.
            if ((p->flags & ENVEL_SUSTAIN) && !(i >= slot->marks_from && i < slot->marks_to))
                return broken(fault, "a sustain mark outside the channel's marks window", ch, i);
            // Equal neighbours count as ordered: x values 0, 1, 1 pass, while 0, 2, 1 clear the
            // flag at the third point.
            if (i > 0 && p->x < last_x)
                ordered = 0;
            last_x = p->x;
            grabbed_seen = grabbed_seen || p == x->mouse.grabbed_point;
            active_seen = active_seen || p == x->mouse.active_point;
            hover_seen = hover_seen || p == x->mouse.hover_point;
        }
        if (!ordered && !allow_disorder)
            return broken(fault, "a list out of x order", ch, -1);
        // Only this direction is a fault. A sorted list marked unordered merely gets the slower
        // scan, but halving an unsorted one can miss the right place.
        if (!ordered && slot->ordered)
            return broken(fault, "a list out of x order while the channel says ordered", ch, -1);
    }
    // Tested after the loop because the point may lie in any channel.
    if (!grabbed_seen)
        return broken(fault, "grabbed_point refers to no listed point", -1, -1);
    if (!active_seen)
        return broken(fault, "active_point refers to no listed point", -1, -1);
    if (!hover_seen)
        return broken(fault, "hover_point refers to no listed point", -1, -1);
    return 1;
}

// Boxes with longer lists are left alone, so that debug runs with long
// lists stay linear.
#define CHECKED_POINTS 4096

void envel_assert_invariants(envel_box *x)
{
#ifndef NDEBUG
    if (!x->envelope.channels)
        return;
    // One list of 4097 points skips the check for the whole box, not just for its channel.
    for (long ch = 0; ch < x->envelope.chans; ch++)
        if (x->envelope.channels[ch].points &&
            linklist_getsize(x->envelope.channels[ch].points) > CHECKED_POINTS)
            return;
    // "set" may leave a list out of order, but then the channel says so.
    assert(envel_keeps_list_invariants(x, 1, NULL));
#else
    (void)x;
#endif
}
