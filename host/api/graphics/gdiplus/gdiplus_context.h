// The GDI+ backend's context and surface (Windows): a Surface is a GDI+
// bitmap over premultiplied ARGB pixels in the host's picture layout, and
// t_jgraphics a GDI+ graphics on one with the state cairo keeps that GDI+
// does not (user-space matrix, source, line width, current point). Paths
// are built in device space, so a transform applies when a point is added,
// as with cairo. Defined for gdiplus_*.cpp. host/api/ only.
#pragma once

#include "api/graphics/graphics_context.h"

#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

namespace hostra::backend {

// Starts GDI+ once for the process (any thread); false when it cannot.
bool gdiplus_ready();

// Where GDI+ samples a pixel relative to cairo: cairo's pixel k spans k to
// k + 1, so a path point p lands where GDI+ puts p - 1/2 (its pixel centres
// lie on whole coordinates). Wine's GDI+ ignores PixelOffsetModeHalf, so
// paths are moved by hand.
constexpr double kPixelCentre = 0.5;

// An affine map as cairo's: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct Affine {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
    Gdiplus::PointF apply(double x, double y) const
    {
        return Gdiplus::PointF((float)(xx * x + xy * y + x0 - kPixelCentre),
                               (float)(yx * x + yy * y + y0 - kPixelCentre));
    }
};

// What fills and strokes paint with: a colour, or a linear gradient whose
// line is in device space.
struct Source {
    bool gradient = false;
    double r = 0, g = 0, b = 0, a = 1;
    Gdiplus::PointF from, to;
    std::vector<GradientStop> stops;
};

struct Surface {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;   // rows of 4 * width bytes
    Gdiplus::GpBitmap *bitmap = nullptr; // owned, drawing into pixels
};

// UTF-8 to UTF-16 and back (gdiplus_drawing.cpp). Bytes that are not UTF-8
// become U+FFFD, or with strict give an empty result.
std::wstring widen(const std::string &utf8, bool strict = false);
std::string narrow(const std::wstring &wide);

// A colour as GDI+ takes it: 8-bit, not premultiplied.
Gdiplus::ARGB argb(double r, double g, double b, double a);

// A brush painting src; NULL when GDI+ fails. The caller deletes it.
Gdiplus::GpBrush *brush_for(const Source &src, int width, int height);

// Runs draw with the graphics' world transform set to g's matrix (for
// what GDI+ places itself: images, text), then back to none.
template <class Draw> void in_user_space(t_jgraphics *g, Draw draw);

} // namespace hostra::backend

struct t_jgraphics {
    Gdiplus::GpGraphics *graphics = nullptr; // owned
    Gdiplus::GpPath *path = nullptr;         // owned, device space
    int width = 0, height = 0;               // of the surface
    bool failed = false;                     // sticky, as cairo's status
    hostra::backend::Affine ctm;
    hostra::backend::Source source;
    double line_width = 2; // cairo's default
    bool has_point = false;
    Gdiplus::PointF point, start; // current point and its sub-path's start
    struct Saved {
        hostra::backend::Affine ctm;
        hostra::backend::Source source;
        double line_width;
        Gdiplus::GraphicsState state;
    };
    std::vector<Saved> saved;
};

template <class Draw> void hostra::backend::in_user_space(t_jgraphics *g, Draw draw)
{
    using namespace Gdiplus;
    const Affine &m = g->ctm;
    GpMatrix *matrix = nullptr;
    if (DllExports::GdipCreateMatrix2((REAL)m.xx, (REAL)m.yx, (REAL)m.xy, (REAL)m.yy, (REAL)m.x0,
                                      (REAL)m.y0, &matrix) != Ok)
        return;
    DllExports::GdipSetWorldTransform(g->graphics, matrix);
    draw();
    DllExports::GdipResetWorldTransform(g->graphics);
    DllExports::GdipDeleteMatrix(matrix);
}
