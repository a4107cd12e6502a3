// Test environment of the drawing tests: one host record for the program,
// a tiny UI box class "gfxbox" whose paint routine is whatever the test
// installs, and pixel probes on pictures. Main thread only.
#pragma once

#include <hostra/hostra.h>

#include "api/hostra_host.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gfx {

// What the test box draws when painted; set by each test.
using PaintRoutine = std::function<void(t_object *box, t_object *view)>;
void set_paint(PaintRoutine paint);

// A new gfxbox of size w × h. The test frees it with object_free.
t_object *box_new(double w, double h);

// Layer names reported as invalidated, as (box, name), since the last reset.
std::vector<std::pair<t_object *, std::string>> &invalidations();

// One pixel of a picture, alpha-unpremultiplied, components 0..255.
struct Rgba {
    int r, g, b, a;
};

inline Rgba pixel(const hostra::Picture &pic, int x, int y)
{
    uint32_t v = *reinterpret_cast<const uint32_t *>(&pic.pixels[(size_t)y * pic.stride + 4 * x]);
    int a = (int)(v >> 24), r = (int)((v >> 16) & 255), g = (int)((v >> 8) & 255),
        b = (int)(v & 255);
    if (a > 0 && a < 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    return {r, g, b, a};
}

// Paints the box into a new view, frees the view, and returns the picture.
inline hostra::Picture paint_once(t_object *box)
{
    hostra::Picture pic;
    t_object *view = hostra::view_new(box);
    hostra::view_paint(view, &pic);
    hostra::view_free(view);
    return pic;
}

} // namespace gfx
