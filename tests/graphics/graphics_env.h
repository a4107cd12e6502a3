// Test environment of the drawing tests: one host record for the program,
// a tiny UI box class "gfxbox" whose paint routine is whatever the test
// installs, and pixel probes on pictures. Main thread only.
#pragma once

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "support/picture.h"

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

// One pixel, alpha-unpremultiplied, components 0..255.
using support::pixel;
using support::Rgba;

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
