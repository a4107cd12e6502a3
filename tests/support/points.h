// Point lists of a box read back for the test programs, and the list
// invariants every edit must keep. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "binding/envel_box.h"
#include "model/envelpair.h"
#include "model/invariants.h"

#include <math.h>

#include <ostream>
#include <vector>

namespace support {

struct Point {
    double x, y;
    int32_t flags;
    double curve;
};

// Equal within a relative 1e-6, flags exactly.
inline bool operator==(const Point &a, const Point &b)
{
    auto near = [](double u, double v) { return fabs(u - v) <= 1e-6 * (1. + fabs(v)); };
    return near(a.x, b.x) && near(a.y, b.y) && a.flags == b.flags && near(a.curve, b.curve);
}

inline void PrintTo(const Point &p, std::ostream *os)
{
    *os << "(" << p.x << ", " << p.y << ", flags " << p.flags << ", curve " << p.curve << ")";
}

// Point i of channel ch, or NULL.
inline envelpair *point_at(t_object *box, long ch, long i)
{
    return (envelpair *)linklist_getindex(((envel_box *)box)->envelope.channels[ch].points, i);
}

inline long point_count(t_object *box, long ch)
{
    return (long)linklist_getsize(((envel_box *)box)->envelope.channels[ch].points);
}

// The points of channel ch (the displayed channel when ch is -1); empty for
// a channel the box does not have.
inline std::vector<Point> points(t_object *box, long ch = -1)
{
    envel_box *x = (envel_box *)box;
    std::vector<Point> out;
    if (ch < 0)
        ch = x->envelope.displaychan;
    if (ch < 0 || ch >= x->envelope.chans)
        return out;
    for (long i = 0; i < point_count(box, ch); i++) {
        envelpair *p = point_at(box, ch, i);
        out.push_back({p->x, p->y, p->flags, p->curve});
    }
    return out;
}

// Expects the invariants every edit keeps (model/invariants.h); a list
// may be out of x order when allow_disorder, as "set" leaves one.
inline void expect_invariants(t_object *box, bool allow_disorder = false)
{
    envel_box *x = (envel_box *)box;
    envel_invariant_fault fault = {};
    envel_lock(x);
    bool kept = envel_keeps_invariants(x, allow_disorder, &fault);
    envel_unlock(x);
    EXPECT_TRUE(kept) << fault.broken << " (channel " << fault.channel << ", point "
                      << fault.point << ")";
}

} // namespace support
