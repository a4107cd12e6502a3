// The drawing context behind t_jgraphics: a cairo context with the host's
// guards (sticky status, non-finite arguments skipped). Created by views and
// layers (view_*.cpp, layers_*.cpp), used by the graphics_*.cpp and text
// files. A context is used by one thread at a time. host/api/ only.
#pragma once

#include <hostra/hostra.h>

#include <cairo.h>

#include <cmath>
#include <initializer_list>

struct t_jgraphics {
    cairo_t *cr = nullptr; // owned
};

namespace hostra {

// Largest side of any surface the host makes (views and layers).
constexpr int kMaxSurfaceSide = 8192;

// A surface side from a requested size: NaN and anything below 1 give 1,
// fractions round up, and sizes are limited to kMaxSurfaceSide.
int surface_side(double size);

// A new context drawing on surface (which it references). Never NULL for
// a valid surface unless memory runs out; the context may be in error
// when cairo failed.
t_jgraphics *jgraphics_create_for_surface(cairo_surface_t *surface);
void jgraphics_destroy(t_jgraphics *g); // NULL is ignored

// True when g can draw: not NULL and its cairo status is success.
inline bool jgraphics_usable(t_jgraphics *g)
{
    return g && g->cr && cairo_status(g->cr) == CAIRO_STATUS_SUCCESS;
}

inline bool all_finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace hostra
