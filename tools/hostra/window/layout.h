// Geometry of the window: where the canvas, the inspector and the console
// strip lie, where a box's inlets and outlets sit, which port or cord a
// point hits, and how console lines wrap. Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

namespace hostra::tool {

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(double px, double py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The window's areas: the canvas top left, the inspector on the right when
// shown, the console strip along the bottom.
struct Layout {
    Rect canvas, inspector, strip;
};

constexpr double strip_height = 150;
constexpr double inspector_width = 340;

// `side`: the inspector's wanted width; it takes at most half the window.
Layout layout_for(int width, int height, bool inspector, double side = inspector_width);

// Inlets sit on a box's top edge, outlets on its bottom edge, spread from
// the left corner to the right one as patchers place them.
constexpr double port_width = 9, port_height = 3;
// A press this close to a port takes it.
constexpr double port_grab = 5;

// The rectangle of port `index` of `count` on box rectangle r (box
// coordinates of the canvas); `outlet` picks the bottom edge.
Rect port_rect(const Rect &box, long index, long count, bool outlet);
// The port of `count` under (x, y), or -1.
long port_at(const Rect &box, long count, bool outlet, double x, double y);

// Cords run from the middle of an outlet's bottom to the middle of an
// inlet's top; a point within `cord_grab` pixels of the straight line hits it.
constexpr double cord_grab = 4;
double distance_to_segment(double px, double py, double x0, double y0, double x1, double y1);

// A console line cut into pieces of at most `columns` characters (UTF-8
// characters, at spaces where one falls in the last third); never empty.
std::vector<std::string> wrap_line(const std::string &text, size_t columns);

// The rectangle a rubber band spans from its press to the pointer, either
// way round; a box is taken when its rectangle touches it.
Rect band_rect(double x0, double y0, double x1, double y1);
bool rects_touch(const Rect &a, const Rect &b);

// The bottom right corner of a box where a press resizes it in edit mode.
constexpr double resize_grip = 7;

} // namespace hostra::tool
