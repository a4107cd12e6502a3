/*
 * Turns 0xRRGGBB colours and plain rectangles into calls on the host's drawing interface, and
 * places text by its baseline. set_rgb sets the colour on the context for the fill and outline
 * calls after it, while draw_text takes its own. Both text functions pass their text through
 * printable, which keeps measured and drawn text the same.
 */
#include "draw_kit.h"

#include "console.h"

#include "api/hostra_host.h"

namespace hostra::tool {

t_jrgba rgb_colour(unsigned colour, double alpha)
{
    return {((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0,
            (colour & 0xff) / 255.0, alpha};
}

void set_rgb(t_jgraphics *g, unsigned colour, double alpha)
{
    t_jrgba c = rgb_colour(colour, alpha);
    jgraphics_set_source_rgba(g, c.red, c.green, c.blue, c.alpha);
}

void fill_rect(t_jgraphics *g, double x, double y, double w, double h)
{
    jgraphics_rectangle(g, x, y, w, h);
    jgraphics_fill(g);
}

void outline_rect(t_jgraphics *g, double x, double y, double w, double h)
{
    jgraphics_set_line_width(g, 1);
    // The half pixel centres the 1 wide line within a pixel: at x = 10 the left edge covers 10 to
    // 11.
    jgraphics_rectangle(g, x + 0.5, y + 0.5, w - 1, h - 1);
    jgraphics_stroke(g);
}

void clip_rect(t_jgraphics *g, double x, double y, double w, double h)
{
    jgraphics_rectangle(g, x, y, w, h);
    jgraphics_clip(g);
}

void paint_all(t_jgraphics *g) { fill_rect(g, -1e5, -1e5, 2e5, 2e5); }

double text_width(t_jfont *font, const std::string &text)
{
    double w = 0;
    text_measure(font, printable(text).c_str(), &w, nullptr);
    return w;
}

double draw_text(t_jgraphics *g, t_jfont *font, double x, double baseline, const std::string &text,
                 unsigned colour)
{
    std::string shown = printable(text);
    if (shown.empty())
        return x;
    double w = 0, h = 0;
    text_measure(font, shown.c_str(), &w, &h);
    // Without a layout the text is not drawn, but its end is still returned to place what follows.
    t_jtextlayout *layout = jtextlayout_withbgcolor(g, nullptr);
    if (!layout)
        return x + w;
    // The face's ascent is about 0.93 of its size: the top of the line sits
    // that far above the baseline.
    double top = baseline - console_font_size * 0.93;
    jtextlayout_set(layout, shown.c_str(), font, x, top, w + 2, h + 2, TEXTLAYOUT_LEFT,
                    TEXTLAYOUT_ONE_LINE);
    t_jrgba c = rgb_colour(colour);
    jtextlayout_settextcolor(layout, &c);
    jtextlayout_draw(layout, g);
    jtextlayout_destroy(layout);
    return x + w;
}

} // namespace hostra::tool
