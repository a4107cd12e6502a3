// The cairo backend's context and surface: t_jgraphics is a cairo context,
// a Surface a cairo image surface. Defined for cairo_*.cpp, which draw
// through them. host/api/ only.
#pragma once

#include "api/graphics/graphics_context.h"

#include <cairo.h>

struct t_jgraphics {
    cairo_t *cr = nullptr; // owned
};

namespace hostra::backend {

struct Surface {
    cairo_surface_t *surface = nullptr; // owned, ARGB32
};

// Runs draw on a fresh path and puts the caller's path back afterwards.
template <class Draw> void keeping_path(cairo_t *cr, Draw draw)
{
    cairo_path_t *kept = cairo_copy_path(cr);
    cairo_new_path(cr);
    draw();
    cairo_new_path(cr);
    if (kept) {
        if (kept->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(cr, kept);
        cairo_path_destroy(kept);
    }
}

} // namespace hostra::backend
