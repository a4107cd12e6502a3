// A plain model of one channel's point list for the test programs: points
// inserted after those of equal x, and the autosustain rule applied to every
// point as it is written out, so that tests can compare the box against the
// rule without the box's shortcuts. Main thread only.
#pragma once

#include "model/envelpair.h"
#include "support/points.h"

#include <algorithm>
#include <vector>

namespace support {

struct ChannelModel {
    std::vector<Point> pts;
    int autosustain = 0;

    // The rule with n the index of the point concerned, or -1.
    void rule(long n)
    {
        long size = (long)pts.size();
        if (autosustain == 1) {
            for (long i = 0; i < size; i++) {
                if (size > 2 && i == size - 2)
                    pts[(size_t)i].flags |= ENVEL_SUSTAIN;
                else
                    pts[(size_t)i].flags &= ~ENVEL_SUSTAIN;
            }
        } else if (autosustain == 2) {
            if (n == -1) {
                for (long i = size - 1; i >= 0 && n == -1; i--)
                    if (pts[(size_t)i].flags & ENVEL_SUSTAIN)
                        n = i;
                if (n == -1)
                    return;
            }
            if (n >= 0 && n < size && (pts[(size_t)n].flags & ENVEL_SUSTAIN))
                for (long i = 0; i < size; i++)
                    if (i != n)
                        pts[(size_t)i].flags &= ~ENVEL_SUSTAIN;
        }
    }

    // A point with flags 0 after the points of x or less; its index.
    long insert(double x, double y, double curve = 0)
    {
        auto at = std::upper_bound(pts.begin(), pts.end(), x,
                                   [](double v, const Point &p) { return v < p.x; });
        long index = (long)(at - pts.begin());
        pts.insert(at, Point{x, y, 0, curve});
        return index;
    }

    // What the add message does: insert, the rule with the new index, then
    // the flags (and curve) written over it.
    void add(double x, double y, int32_t flags, double curve = 0)
    {
        long i = insert(x, y);
        rule(i);
        pts[(size_t)i].flags = flags;
        pts[(size_t)i].curve = curve;
    }
};

} // namespace support
