// The debug-build check of the invariants every edit keeps.
#include "model/invariants.h"

#include <assert.h>
#include <math.h>

#include "model/envelpair.h"

#ifndef NDEBUG
static int listed_somewhere(envel_box *x, envelpair *p)
{
    for (long ch = 0; ch < x->envelope.chans; ch++)
        if (linklist_objptr2index(x->envelope.channels[ch].points, p) >= 0)
            return 1;
    return 0;
}

// Longer lists are left alone, so that debug runs with long lists stay
// linear.
#define CHECKED_POINTS 4096

static void assert_channel(const channel_slot *slot)
{
    t_atom_long size = linklist_getsize(slot->points);
    if (size > CHECKED_POINTS)
        return;
    for (t_atom_long i = 0; i < size; i++) {
        envelpair *p = channel_point(slot->points, i);
        assert(p);
        assert(fabs(p->curve) <= ENVEL_CURVE_LIMIT);
        assert(!(p->flags & ENVEL_SUSTAIN) || (i >= slot->marks_from && i < slot->marks_to));
    }
    // "set" may leave a list out of order, but then the channel says so.
    assert(!slot->ordered || channel_is_ordered(slot->points));
}
#endif

void envel_assert_invariants(envel_box *x)
{
#ifndef NDEBUG
    if (!x->envelope.channels)
        return;
    for (long ch = 0; ch < x->envelope.chans; ch++)
        assert_channel(x->envelope.channels + ch);
    assert(!x->mouse.grabbed_point || listed_somewhere(x, x->mouse.grabbed_point));
    assert(!x->mouse.active_point || listed_somewhere(x, x->mouse.active_point));
    assert(!x->mouse.hover_point || listed_somewhere(x, x->mouse.hover_point));
#else
    (void)x;
#endif
}
