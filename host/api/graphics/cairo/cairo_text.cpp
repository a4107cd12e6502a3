// Text layouts: a PangoLayout with its box, font and colour, drawn into a
// context through pangocairo. A layout is used by one thread at a time.
//
// justification bits (value 1 is left and top):
//   horizontal: 1 left, 2 right, 4 centred (none of them: left)
//   vertical:   8 top, 16 bottom, 32 centred (none of them: top)
// flags: 1 keeps the text on one line, cut with an ellipsis at the box's
// right edge; without it the text wraps at the box width. Either way the
// drawing is clipped to the box.
#include "api/graphics/cairo/cairo_context.h"
#include "api/graphics/cairo/cairo_font.h"
#include "api/graphics/text_resources.h"
#include "api/graphics/trace_drawing.h"

#include <hostra/graphics.h>

#include <pango/pangocairo.h>

#include <new>
#include <string>

struct t_jtextlayout {
    PangoContext *context = nullptr; // owned
    PangoLayout *layout = nullptr;   // owned
    std::string text;
    double x = 0, y = 0, w = 0, h = 0;
    long justification = 1;
    t_jrgba colour{0, 0, 0, 1};
    // The colour the text is drawn over. This host antialiases text in
    // greyscale, which needs no background, so it is only kept.
    t_jrgba background{0, 0, 0, 0};
};

using namespace hostra;

t_jtextlayout *jtextlayout_withbgcolor(t_jgraphics *g, const t_jrgba *bg)
{
    auto *tl = new (std::nothrow) t_jtextlayout;
    if (!tl)
        return nullptr;
    PangoFontMap *map = pango_cairo_font_map_get_default(); // not owned
    tl->context = map ? pango_font_map_create_context(map) : nullptr;
    tl->layout = tl->context ? pango_layout_new(tl->context) : nullptr;
    if (!tl->layout) {
        if (tl->context)
            g_object_unref(tl->context);
        delete tl;
        return nullptr;
    }
    if (jgraphics_usable(g))
        pango_cairo_update_context(g->cr, tl->context);
    if (bg)
        tl->background = *bg;
    text_object_created();
    return tl;
}

// Invalid UTF-8 is repaired (bad bytes become U+FFFD) rather than refused.
void jtextlayout_set(t_jtextlayout *tl, const char *utf8, t_jfont *f, double x, double y, double w,
                     double h, long justification, long flags)
{
    if (!tl)
        return;
    char *valid = g_utf8_make_valid(utf8 ? utf8 : "", -1);
    tl->text = valid;
    g_free(valid);
    tl->x = x;
    tl->y = y;
    tl->w = w;
    tl->h = h;
    tl->justification = justification;
    PangoLayout *layout = tl->layout;
    pango_layout_set_text(layout, tl->text.c_str(), -1);
    pango_layout_set_font_description(layout, f ? f->description : nullptr);
    bool box_ok = all_finite({x, y, w, h}) && w > 0 && h > 0;
    int width = box_ok && w < 1e6 ? (int)(w * PANGO_SCALE) : -1;
    pango_layout_set_width(layout, width);
    PangoAlignment align = PANGO_ALIGN_LEFT;
    if (justification & 2)
        align = PANGO_ALIGN_RIGHT;
    else if (justification & 4)
        align = PANGO_ALIGN_CENTER;
    pango_layout_set_alignment(layout, align);
    if (flags & 1) {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    } else {
        pango_layout_set_single_paragraph_mode(layout, FALSE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
}

void jtextlayout_settextcolor(t_jtextlayout *tl, const t_jrgba *c)
{
    if (tl && c)
        tl->colour = *c;
}

// Traced as "textlayout_draw X Y W H" with the text in double quotes.
void jtextlayout_draw(t_jtextlayout *tl, t_jgraphics *g)
{
    if (!tl || !g)
        return;
    if (!text_draw_begins(g, tl->text, tl->x, tl->y, tl->w, tl->h))
        return;
    cairo_t *cr = g->cr;
    pango_cairo_update_context(cr, tl->context);
    pango_layout_context_changed(tl->layout);
    int text_w = 0, text_h = 0;
    pango_layout_get_pixel_size(tl->layout, &text_w, &text_h);
    double top = tl->y;
    if (tl->justification & 16)
        top = tl->y + tl->h - text_h;
    else if (tl->justification & 32)
        top = tl->y + (tl->h - text_h) / 2;
    // Drawing text leaves the caller's path alone.
    backend::keeping_path(cr, [&] {
        cairo_save(cr);
        cairo_rectangle(cr, tl->x, tl->y, tl->w, tl->h);
        cairo_clip(cr);
        const t_jrgba &c = tl->colour;
        if (all_finite({c.red, c.green, c.blue, c.alpha}))
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_move_to(cr, tl->x, top);
        pango_cairo_show_layout(cr, tl->layout);
        cairo_restore(cr);
    });
}

void jtextlayout_destroy(t_jtextlayout *tl)
{
    if (!tl)
        return;
    g_object_unref(tl->layout);
    g_object_unref(tl->context);
    delete tl;
    text_object_destroyed();
}

namespace hostra::backend {

void text_size(t_jfont *f, const char *utf8, double *width, double *height)
{
    *width = *height = 0;
    PangoFontMap *map = pango_cairo_font_map_get_default(); // not owned
    PangoContext *context = map ? pango_font_map_create_context(map) : nullptr;
    PangoLayout *layout = context ? pango_layout_new(context) : nullptr;
    if (layout) {
        char *valid = g_utf8_make_valid(utf8 ? utf8 : "", -1);
        pango_layout_set_text(layout, valid, -1);
        g_free(valid);
        pango_layout_set_font_description(layout, f ? f->description : nullptr);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        *width = w;
        *height = h;
        g_object_unref(layout);
    }
    if (context)
        g_object_unref(context);
}

} // namespace hostra::backend
