// Window geometry, port and cord hit tests, console line wrapping.
#include "layout.h"

#include <algorithm>
#include <cmath>

namespace hostra::tool {

// Computes the window's areas, port positions, hit tests and console wrapping from the arguments
// alone, keeping no state. Hit testing takes its port rectangles from port_rect, so positions and
// hits agree. Sizes are floored at zero where a small window or box would make them negative.
Layout layout_for(int width, int height, bool inspector, double wanted)
{
    Layout l;
    double w = std::max(0, width), h = std::max(0, height);
    // The strip is served first: in a window 100 high it takes all 100 and the canvas gets none.
    double strip = std::min(strip_height, h);
    double side = inspector ? std::min(wanted, w / 2) : 0;
    l.canvas = Rect{0, 0, w - side, h - strip};
    l.inspector = Rect{w - side, 0, side, h - strip};
    l.strip = Rect{0, h - strip, w, strip};
    return l;
}

Rect port_rect(const Rect &box, long index, long count, bool outlet)
{
    double y = outlet ? box.y + box.height - port_height : box.y;
    // Also keeps a single port from dividing by count - 1, which would be zero.
    if (count <= 1)
        return Rect{box.x, y, port_width, port_height};
    double span = std::max(0.0, box.width - port_width);
    // With a box 109 wide and three ports, span is 100 and the ports start 0, 50 and 100 from its
    // left edge.
    double x = box.x + span * static_cast<double>(index) / static_cast<double>(count - 1);
    return Rect{x, y, port_width, port_height};
}

long port_at(const Rect &box, long count, bool outlet, double x, double y)
{
    long best = -1;
    double best_distance = port_grab + 1;
    for (long i = 0; i < count; i++) {
        Rect r = port_rect(box, i, count, outlet);
        // Each axis gives zero within the port's extent, otherwise the gap to its nearer side.
        double dx = std::max({r.x - x, 0.0, x - (r.x + r.width)});
        double dy = std::max({r.y - y, 0.0, y - (r.y + r.height)});
        // Only from inside the box or just beyond its edge.
        if (outlet ? y < box.y + box.height - port_grab - port_height
                   : y > box.y + port_grab + port_height)
            continue;
        double d = std::hypot(dx, dy);
        // Strictly less, so of two equally near ports the lower index wins.
        if (d <= port_grab && d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

Rect band_rect(double x0, double y0, double x1, double y1)
{
    return Rect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

bool rects_touch(const Rect &a, const Rect &b)
{
    // Shared edges count, so even a band of no size can touch a box.
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

double distance_to_segment(double px, double py, double x0, double y0, double x1, double y1)
{
    double dx = x1 - x0, dy = y1 - y0;
    double length2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point between the ends; a segment of no length is measured from
    // its start.
    double t = length2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

std::vector<std::string> wrap_line(const std::string &text, size_t columns)
{
    // At least one column is needed for the loop to advance.
    columns = std::max<size_t>(columns, 8);
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        // Find the byte where `columns` characters end.
        size_t end = start, chars = 0;
        while (end < text.size() && chars < columns) {
            end++;
            // Continuation bytes stay with their lead byte, so no cut splits a character.
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
                end++;
            chars++;
        }
        // Empty text ends here too, as one empty piece.
        if (end >= text.size()) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        size_t space = text.rfind(' ', end);
        // From 0 to 30, a space at 20 or later moves the cut just past it; the space stays on the
        // earlier piece.
        if (space != std::string::npos && space > start && space >= end - (end - start) / 3)
            end = space + 1;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
}

} // namespace hostra::tool
