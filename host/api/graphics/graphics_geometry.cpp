// Point-in-rectangle and segment-against-rectangle tests. Edges count as
// inside; a rectangle with a negative side contains nothing; any NaN
// coordinate gives 0. Pure functions; any thread.
#include <hostra/graphics.h>

#include <cmath>

namespace {

bool inside(double px, double py, const t_rect &r)
{
    return r.x <= px && px <= r.x + r.width && r.y <= py && py <= r.y + r.height;
}

} // namespace

long jgraphics_ptinrect(t_pt p, t_rect r) { return inside(p.x, p.y, r) ? 1 : 0; }

// With y upwards and r.x, r.y the lower-left corner the rectangle spans
// r.y .. r.y + height as well, so the test is the same comparison.
long qd_TPtInTRect(t_pt p, t_rect r) { return inside(p.x, p.y, r) ? 1 : 0; }

// Liang-Barsky clipping: the segment x1 + t·dx, y1 + t·dy for t in 0..1
// meets the rectangle when the t range left by the four edge tests is not
// empty. Ties keep the range (touching counts). Long double keeps the
// differences of huge coordinates finite.
long jgraphics_line_intersects_rect(double x1, double y1, double x2, double y2, t_rect r)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height) || r.width < 0 || r.height < 0)
        return 0;
    long double x0 = x1, y0 = y1;
    long double dx = (long double)x2 - x0, dy = (long double)y2 - y0;
    long double left = r.x, top = r.y;
    long double right = left + r.width, bottom = top + r.height;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    long double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return 0; // parallel to this edge and outside it
            continue;
        }
        long double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t0)
                t0 = t;
        } else if (t < t1) {
            t1 = t;
        }
        if (t0 > t1)
            return 0;
    }
    return 1;
}
