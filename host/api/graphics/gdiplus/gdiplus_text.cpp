// Fonts and text layouts on GDI+ (Windows): a font is a GDI+ font of a
// family (the generic sans serif when the family is missing or empty), a
// layout draws its UTF-8 text in its box with GDI+'s string formatting.
// justification and flags as in graphics.h: bits 1/2/4 left/right/centred,
// 8/16/32 top/bottom/centred; flags 1 keeps one line, cut with an ellipsis.
// The drawing is clipped to the box. A layout is used by one thread at a
// time.
#include "api/graphics/gdiplus/gdiplus_context.h"
#include "api/graphics/text_resources.h"

#include <hostra/graphics.h>

#include <cstring>
#include <new>
#include <string>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

struct t_jfont {
    GpFont *font = nullptr; // owned
};

struct t_jtextlayout {
    std::string text;       // UTF-8, as traced
    std::wstring wide;      // what GDI+ draws
    GpFont *font = nullptr; // owned copy
    double x = 0, y = 0, w = 0, h = 0;
    long justification = 1;
    long flags = 0;
    t_jrgba colour{0, 0, 0, 1};
    // The colour the text is drawn over: GDI+ antialiases text in
    // greyscale, which needs no background, so it is only kept.
    t_jrgba background{0, 0, 0, 0};
};

using namespace hostra;

namespace {

// Sizes outside this range (and NaN) fall back to the default, as on the
// other backend.
constexpr double kDefaultSize = 12.0;
constexpr double kMaxSize = 1000.0;

StringAlignment horizontal(long justification)
{
    if (justification & 2)
        return StringAlignmentFar;
    return justification & 4 ? StringAlignmentCenter : StringAlignmentNear;
}

StringAlignment vertical(long justification)
{
    if (justification & 16)
        return StringAlignmentFar;
    return justification & 32 ? StringAlignmentCenter : StringAlignmentNear;
}

// "Sans" (the host's default) and an empty name ask for the system's sans
// serif face. DejaVu Sans, which the other backend's "Sans" is, comes first
// where it is installed (wine finds the host's fonts), so pictures look alike
// on both systems; then GDI+'s generic sans serif and the faces Windows and
// wine bring. A family that is not installed falls back the same way.
GpFontFamily *font_family(const char *family)
{
    GpFontFamily *face = nullptr;
    bool generic = !family || !*family || strcmp(family, "Sans") == 0;
    if (!generic &&
        GdipCreateFontFamilyFromName(backend::widen(family).c_str(), nullptr, &face) == Ok)
        return face;
    if (GdipCreateFontFamilyFromName(L"DejaVu Sans", nullptr, &face) == Ok)
        return face;
    if (GdipGetGenericFontFamilySansSerif(&face) == Ok)
        return face;
    for (const wchar_t *name : {L"Arial", L"Tahoma", L"Liberation Sans"})
        if (GdipCreateFontFamilyFromName(name, nullptr, &face) == Ok)
            return face;
    return nullptr;
}

} // namespace

t_jfont *jfont_create(const char *family, long slant, long weight, double size)
{
    if (!backend::gdiplus_ready())
        return nullptr;
    GpFontFamily *face = font_family(family);
    if (!face)
        return nullptr;
    if (!(size > 0 && size <= kMaxSize))
        size = kDefaultSize;
    int style = (slant == 1 ? FontStyleItalic : 0) | (weight == 1 ? FontStyleBold : 0);
    GpFont *font = nullptr;
    GpStatus made = GdipCreateFont(face, (REAL)size, style, UnitPixel, &font);
    GdipDeleteFontFamily(face);
    if (made != Ok)
        return nullptr;
    auto *f = new (std::nothrow) t_jfont;
    if (!f) {
        GdipDeleteFont(font);
        return nullptr;
    }
    f->font = font;
    text_object_created();
    return f;
}

void jfont_destroy(t_jfont *f)
{
    if (!f)
        return;
    GdipDeleteFont(f->font);
    delete f;
    text_object_destroyed();
}

t_jtextlayout *jtextlayout_withbgcolor(t_jgraphics *g, const t_jrgba *bg)
{
    (void)g;
    auto *tl = new (std::nothrow) t_jtextlayout;
    if (!tl)
        return nullptr;
    if (bg)
        tl->background = *bg;
    text_object_created();
    return tl;
}

// Text that is not UTF-8 is repaired (bad bytes become U+FFFD).
void jtextlayout_set(t_jtextlayout *tl, const char *utf8, t_jfont *f, double x, double y, double w,
                     double h, long justification, long flags)
{
    if (!tl)
        return;
    tl->wide = backend::widen(utf8 ? utf8 : "");
    tl->text = backend::narrow(tl->wide);
    if (tl->font)
        GdipDeleteFont(tl->font);
    tl->font = nullptr;
    if (f && f->font)
        GdipCloneFont(f->font, &tl->font);
    tl->x = x;
    tl->y = y;
    tl->w = w;
    tl->h = h;
    tl->justification = justification;
    tl->flags = flags;
}

void jtextlayout_settextcolor(t_jtextlayout *tl, const t_jrgba *c)
{
    if (tl && c)
        tl->colour = *c;
}

void jtextlayout_draw(t_jtextlayout *tl, t_jgraphics *g)
{
    if (!tl || !g)
        return;
    if (!text_draw_begins(g, tl->text, tl->x, tl->y, tl->w, tl->h) || !tl->font)
        return;
    const t_jrgba &c = tl->colour;
    if (!all_finite({c.red, c.green, c.blue, c.alpha}))
        return;
    // The typographic format sets text without GDI+'s padding of a sixth
    // of an em on either side, as the other backend sets it; unlike its
    // default it clips to the box.
    GpStringFormat *typographic = nullptr, *format = nullptr;
    if (GdipStringFormatGetGenericTypographic(&typographic) != Ok ||
        GdipCloneStringFormat(typographic, &format) != Ok)
        return;
    GdipSetStringFormatAlign(format, horizontal(tl->justification));
    GdipSetStringFormatLineAlign(format, vertical(tl->justification));
    INT flags = StringFormatFlagsLineLimit;
    if (tl->flags & 1) {
        flags |= StringFormatFlagsNoWrap;
        GdipSetStringFormatTrimming(format, StringTrimmingEllipsisCharacter);
    }
    GdipSetStringFormatFlags(format, flags);
    GpSolidFill *brush = nullptr;
    if (GdipCreateSolidFill(backend::argb(c.red, c.green, c.blue, c.alpha), &brush) == Ok) {
        RectF box((REAL)tl->x, (REAL)tl->y, (REAL)tl->w, (REAL)tl->h);
        backend::in_user_space(g, [&] {
            GdipDrawString(g->graphics, tl->wide.c_str(), (INT)tl->wide.size(), tl->font, &box,
                           format, brush);
        });
        GdipDeleteBrush(brush);
    }
    GdipDeleteStringFormat(format);
}

void jtextlayout_destroy(t_jtextlayout *tl)
{
    if (!tl)
        return;
    if (tl->font)
        GdipDeleteFont(tl->font);
    delete tl;
    text_object_destroyed();
}

namespace hostra::backend {

void text_size(t_jfont *f, const char *utf8, double *width, double *height)
{
    *width = *height = 0;
    if (!f || !f->font || !gdiplus_ready())
        return;
    std::wstring wide = widen(utf8 ? utf8 : "");
    GpStringFormat *typographic = nullptr, *format = nullptr;
    if (GdipStringFormatGetGenericTypographic(&typographic) != Ok ||
        GdipCloneStringFormat(typographic, &format) != Ok)
        return;
    GdipSetStringFormatFlags(format, StringFormatFlagsNoWrap |
                                         StringFormatFlagsMeasureTrailingSpaces);
    // A graphics over a one-pixel bitmap measures as the surfaces draw.
    Surface *probe = surface_new(1, 1);
    GpGraphics *graphics = nullptr;
    if (probe && GdipGetImageGraphicsContext(probe->bitmap, &graphics) == Ok) {
        RectF layout(0, 0, 1e6f, 1e6f), bounds;
        if (GdipMeasureString(graphics, wide.c_str(), (INT)wide.size(), f->font, &layout, format,
                              &bounds, nullptr, nullptr) == Ok) {
            *width = bounds.Width;
            *height = bounds.Height;
        }
        GdipDeleteGraphics(graphics);
    }
    surface_free(probe);
    GdipDeleteStringFormat(format);
}

} // namespace hostra::backend
