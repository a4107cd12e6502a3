// The GDI+ backend of the drawing interface (Windows): bitmaps and their
// graphics, paths, strokes, fills, gradients and painting one surface onto
// another, matching cairo's behaviour where GDI+ differs: the transform
// applies when a point is added, save/restore keep the source and line
// width, gradients are padded beyond their ends and fills use the winding
// rule. Called by the graphics_*, layers and view files with usable
// contexts and finite arguments (graphics_context.h).
#include "api/graphics/gdiplus/gdiplus_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace hostra::backend {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The largest factor a gradient's line is stretched by to cover a surface.
constexpr double kMaxPad = 1e4;

// Stops a gradient gets between each two of its own (see brush_for).
constexpr int kBlendSteps = 16;

void reset_path(t_jgraphics *g)
{
    GdipResetPath(g->path);
    g->has_point = false;
}

void add_line(t_jgraphics *g, PointF to)
{
    GdipAddPathLine(g->path, g->point.X, g->point.Y, to.X, to.Y);
    g->point = to;
}

// An elliptical arc around (xc, yc) in user space from a1 to a2 (a2 >= a1),
// as Bézier segments of at most a quarter turn each, joined to the current
// point by a line as cairo joins an arc.
void add_arc(t_jgraphics *g, double xc, double yc, double rx, double ry, double a1, double a2)
{
    const Affine &m = g->ctm;
    auto at = [&](double t) { return m.apply(xc + rx * std::cos(t), yc + ry * std::sin(t)); };
    PointF first = at(a1);
    if (g->has_point) {
        add_line(g, first);
    } else {
        GdipStartPathFigure(g->path);
        g->has_point = true;
        g->point = g->start = first;
    }
    double span = a2 - a1;
    int segments = std::max(1, (int)std::ceil(span / (kPi / 2) - 1e-9));
    double step = span / segments;
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < segments; i++) {
        double t0 = a1 + step * i, t1 = t0 + step;
        double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
        PointF p1 = m.apply(xc + rx * (c0 - k * s0), yc + ry * (s0 + k * c0));
        PointF p2 = m.apply(xc + rx * (c1 + k * s1), yc + ry * (s1 - k * c1));
        PointF p3 = at(t1);
        GdipAddPathBezier(g->path, g->point.X, g->point.Y, p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
        g->point = p3;
    }
}

// Paints the current path with the source: stroked with pen_width, or
// filled when pen_width is negative.
//
// Wine's GDI+ does not anti-alias: a line thinner than a pixel comes out one
// whole pixel wide. Such a line is drawn one pixel wide at its width's share
// of the alpha instead, which lays down the ink cairo's anti-aliased line
// does (on Windows, anti-aliased, the result is the same).
void paint_path(t_jgraphics *g, double pen_width)
{
    Source src = g->source;
    if (pen_width > 0 && pen_width < 1) {
        src.a *= pen_width;
        for (GradientStop &s : src.stops)
            s.a *= pen_width;
    }
    GpBrush *brush = brush_for(src, g->width, g->height);
    if (!brush)
        return;
    if (pen_width < 0) {
        GdipFillPath(g->graphics, brush, g->path);
    } else if (pen_width > 0) { // GDI+ draws a width of 0 as a hairline; cairo draws nothing
        GpPen *pen = nullptr;
        if (GdipCreatePen2(brush, (REAL)std::max(pen_width, 1.0), UnitPixel, &pen) == Ok) {
            GdipSetPenLineJoin(pen, LineJoinMiter);
            GdipSetPenMiterLimit(pen, 10);
            GdipDrawPath(g->graphics, pen, g->path);
            GdipDeletePen(pen);
        }
    }
    GdipDeleteBrush(brush);
}

} // namespace

bool gdiplus_ready()
{
    static std::once_flag once;
    static bool ready = false;
    // GDI+ stays up for the life of the process: shutting it down while a
    // library unloads is not safe.
    std::call_once(once, [] {
        GdiplusStartupInput input;
        ULONG_PTR token = 0;
        ready = GdiplusStartup(&token, &input, nullptr) == Ok;
    });
    return ready;
}

std::wstring widen(const std::string &utf8, bool strict)
{
    if (utf8.empty())
        return std::wstring();
    DWORD how = strict ? MB_ERR_INVALID_CHARS : 0;
    int n = MultiByteToWideChar(CP_UTF8, how, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::wstring wide(n > 0 ? n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, how, utf8.data(), (int)utf8.size(), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring &wide)
{
    if (wide.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr,
                                nullptr);
    std::string text(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), text.data(), n, nullptr,
                            nullptr);
    return text;
}

ARGB argb(double r, double g, double b, double a)
{
    auto byte = [](double v) { return (ARGB)std::lround(clamp01(v) * 255); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// A gradient is padded as cairo pads it: its line is stretched so far that
// the surface lies inside, with the end colours held over the stretch.
GpBrush *brush_for(const Source &src, int width, int height)
{
    if (!src.gradient || src.stops.size() < 2) {
        double r = src.r, g = src.g, b = src.b, a = src.a;
        if (src.gradient) { // no stop paints nothing; one stop its colour
            const GradientStop *s = src.stops.empty() ? nullptr : &src.stops.back();
            r = s ? s->r : 0, g = s ? s->g : 0, b = s ? s->b : 0, a = s ? s->a : 0;
        }
        GpSolidFill *fill = nullptr;
        return GdipCreateSolidFill(argb(r, g, b, a), &fill) == Ok ? fill : nullptr;
    }
    double dx = src.to.X - src.from.X, dy = src.to.Y - src.from.Y;
    double length = std::hypot(dx, dy);
    if (length < 1e-6) { // a line without length: the last stop's colour
        Source last;
        const GradientStop &s = src.stops.back();
        last.r = s.r, last.g = s.g, last.b = s.b, last.a = s.a;
        return brush_for(last, width, height);
    }
    double reach = std::hypot(std::abs(src.from.X) + width, std::abs(src.from.Y) + height);
    double pad = std::min(kMaxPad, std::ceil(reach / length) + 1);
    PointF from((REAL)(src.from.X - pad * dx), (REAL)(src.from.Y - pad * dy));
    PointF to((REAL)(src.to.X + pad * dx), (REAL)(src.to.Y + pad * dy));
    std::vector<ARGB> colours;
    std::vector<REAL> positions;
    const GradientStop &first = src.stops.front(), &last = src.stops.back();
    colours.push_back(argb(first.r, first.g, first.b, first.a));
    positions.push_back(0);
    auto add = [&](const GradientStop &s) {
        colours.push_back(argb(s.r, s.g, s.b, s.a));
        positions.push_back((REAL)((s.offset + pad) / (1 + 2 * pad)));
    };
    // cairo blends neighbouring stops component by component, alpha apart;
    // wine's GDI+ blends them premultiplied, which between stops of unlike
    // alpha gives other colours. Stops in between, blended as cairo blends,
    // leave either way of blending little to differ on.
    for (size_t i = 0; i < src.stops.size(); i++) {
        const GradientStop &s = src.stops[i];
        add(s);
        if (i + 1 == src.stops.size() || src.stops[i + 1].offset == s.offset)
            continue;
        const GradientStop &n = src.stops[i + 1];
        for (int k = 1; k < kBlendSteps; k++) {
            double f = (double)k / kBlendSteps;
            auto mix = [f](double u, double v) { return u + (v - u) * f; };
            add({mix(s.offset, n.offset), mix(s.r, n.r), mix(s.g, n.g), mix(s.b, n.b),
                 mix(s.a, n.a)});
        }
    }
    colours.push_back(argb(last.r, last.g, last.b, last.a));
    positions.push_back(1);
    GpLineGradient *brush = nullptr;
    if (GdipCreateLineBrush(&from, &to, colours.front(), colours.back(), WrapModeTile, &brush) !=
        Ok)
        return nullptr;
    GdipSetLinePresetBlend(brush, colours.data(), positions.data(), (INT)colours.size());
    return brush;
}

Surface *surface_new(int w, int h)
{
    if (!gdiplus_ready())
        return nullptr;
    Surface *s = new (std::nothrow) Surface;
    if (!s)
        return nullptr;
    s->width = w;
    s->height = h;
    try {
        s->pixels.assign((size_t)w * (size_t)h * 4, 0);
    } catch (const std::bad_alloc &) { // a failed surface, as cairo reports one
        delete s;
        return nullptr;
    }
    if (GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppPARGB, s->pixels.data(),
                                  &s->bitmap) != Ok) {
        delete s;
        return nullptr;
    }
    return s;
}

void surface_free(Surface *s)
{
    if (!s)
        return;
    GdipDisposeImage(s->bitmap);
    delete s;
}

void surface_clear(Surface *s)
{
    if (s)
        std::fill(s->pixels.begin(), s->pixels.end(), (unsigned char)0);
}

// GDI+ draws straight into the pixels of a bitmap made over them.
void surface_flush(Surface *) {}

void surface_load(Surface *s, const Picture &pic)
{
    int rows = std::min(pic.height, s->height);
    size_t row_bytes = (size_t)std::min(pic.width, s->width) * 4;
    for (int y = 0; y < rows; y++)
        memcpy(s->pixels.data() + (size_t)y * s->width * 4,
               pic.pixels.data() + (size_t)y * pic.stride, row_bytes);
}

bool surface_picture(Surface *s, Picture *out)
{
    if (!s || !out)
        return false;
    out->width = s->width;
    out->height = s->height;
    out->stride = s->width * 4;
    out->pixels = s->pixels;
    return true;
}

t_jgraphics *context_new(Surface *s)
{
    t_jgraphics *g = new (std::nothrow) t_jgraphics;
    if (!g)
        return nullptr;
    g->width = s->width;
    g->height = s->height;
    if (GdipGetImageGraphicsContext(s->bitmap, &g->graphics) != Ok ||
        GdipCreatePath(FillModeWinding, &g->path) != Ok) {
        g->failed = true;
        return g;
    }
    // Anti-aliased, with pixel centres at half coordinates as cairo has them.
    GdipSetSmoothingMode(g->graphics, SmoothingModeAntiAlias);
    GdipSetPixelOffsetMode(g->graphics, PixelOffsetModeNone);
    GdipSetCompositingMode(g->graphics, CompositingModeSourceOver);
    GdipSetCompositingQuality(g->graphics, CompositingQualityHighQuality);
    GdipSetTextRenderingHint(g->graphics, TextRenderingHintAntiAlias);
    GdipSetInterpolationMode(g->graphics, InterpolationModeNearestNeighbor);
    return g;
}

void context_free(t_jgraphics *g)
{
    if (!g)
        return;
    if (g->path)
        GdipDeletePath(g->path);
    if (g->graphics)
        GdipDeleteGraphics(g->graphics);
    delete g;
}

bool context_usable(t_jgraphics *g) { return !g->failed && g->graphics && g->path; }

// GDI+ saves the clip (and its own settings); the rest is cairo's state.
void save(t_jgraphics *g)
{
    t_jgraphics::Saved s{g->ctm, g->source, g->line_width, 0};
    GdipSaveGraphics(g->graphics, &s.state);
    g->saved.push_back(s);
}

// An unmatched restore puts the context in error, as cairo does.
void restore(t_jgraphics *g)
{
    if (g->saved.empty()) {
        g->failed = true;
        return;
    }
    const t_jgraphics::Saved &s = g->saved.back();
    GdipRestoreGraphics(g->graphics, s.state);
    g->ctm = s.ctm;
    g->source = s.source;
    g->line_width = s.line_width;
    g->saved.pop_back();
}

void set_source_rgba(t_jgraphics *g, double r, double gr, double b, double a)
{
    g->source = Source{};
    g->source.r = r, g->source.g = gr, g->source.b = b, g->source.a = a;
}

// The gradient's line is fixed in device space now, as cairo locks a
// source to the user space it was set in.
void set_source_linear(t_jgraphics *g, double x0, double y0, double x1, double y1,
                       const GradientStop *stops, size_t count)
{
    Source src;
    src.gradient = true;
    src.from = g->ctm.apply(x0, y0);
    src.to = g->ctm.apply(x1, y1);
    src.stops.assign(stops, stops + count);
    g->source = std::move(src);
}

void set_line_width(t_jgraphics *g, double width) { g->line_width = width; }

void clip(t_jgraphics *g)
{
    GdipSetClipPath(g->graphics, g->path, CombineModeIntersect);
    reset_path(g);
}

void translate(t_jgraphics *g, double tx, double ty)
{
    Affine &m = g->ctm;
    m.x0 += m.xx * tx + m.xy * ty;
    m.y0 += m.yx * tx + m.yy * ty;
}

void scale(t_jgraphics *g, double sx, double sy)
{
    Affine &m = g->ctm;
    m.xx *= sx, m.yx *= sx;
    m.xy *= sy, m.yy *= sy;
}

void new_path(t_jgraphics *g) { reset_path(g); }

void move_to(t_jgraphics *g, double x, double y)
{
    GdipStartPathFigure(g->path);
    g->has_point = true;
    g->point = g->start = g->ctm.apply(x, y);
}

// Without a current point a line starts where it is, as in cairo.
void line_to(t_jgraphics *g, double x, double y)
{
    if (!g->has_point) {
        move_to(g, x, y);
        return;
    }
    add_line(g, g->ctm.apply(x, y));
}

void close_path(t_jgraphics *g)
{
    if (!g->has_point)
        return;
    GdipClosePathFigure(g->path);
    g->point = g->start;
}

void rectangle(t_jgraphics *g, double x, double y, double w, double h)
{
    move_to(g, x, y);
    line_to(g, x + w, y);
    line_to(g, x + w, y + h);
    line_to(g, x, y + h);
    close_path(g);
}

// As cairo: an end angle before the start is moved on by whole turns.
void arc(t_jgraphics *g, double xc, double yc, double radius, double a1, double a2)
{
    while (a2 < a1)
        a2 += 2 * kPi;
    add_arc(g, xc, yc, radius, radius, a1, a2);
}

void ellipse(t_jgraphics *g, double x, double y, double w, double h)
{
    g->has_point = false; // a sub-path of its own
    add_arc(g, x + w / 2, y + h / 2, w / 2, h / 2, 0, 2 * kPi);
    close_path(g);
}

// The line width is in user space: scaled by the matrix (by its mean scale
// when the axes differ).
void stroke(t_jgraphics *g)
{
    const Affine &m = g->ctm;
    double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    paint_path(g, g->line_width * scale);
    reset_path(g);
}

void fill(t_jgraphics *g)
{
    paint_path(g, -1);
    reset_path(g);
}

void fill_rectangle(t_jgraphics *g, double x, double y, double w, double h)
{
    const Affine &m = g->ctm;
    PointF corners[4] = {m.apply(x, y), m.apply(x + w, y), m.apply(x + w, y + h),
                         m.apply(x, y + h)};
    GpPath *rect = nullptr;
    if (GdipCreatePath(FillModeWinding, &rect) != Ok)
        return;
    GdipAddPathPolygon(rect, corners, 4);
    if (GpBrush *brush = brush_for(g->source, g->width, g->height)) {
        GdipFillPath(g->graphics, brush, rect);
        GdipDeleteBrush(brush);
    }
    GdipDeletePath(rect);
}

void paint_surface(t_jgraphics *g, Surface *s, double x, double y)
{
    in_user_space(g, [&] {
        GdipDrawImageRect(g->graphics, s->bitmap, (REAL)x, (REAL)y, (REAL)s->width,
                          (REAL)s->height);
    });
}

} // namespace hostra::backend
