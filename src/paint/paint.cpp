// The paint handler: background, grid layer, legend, point layer (shadows,
// curves and points of every channel, the displayed one on top; those behind
// it in a layer of their own when they hold many points), cursor line and
// the channel indicator dots of nx.envel, in that order.
#include "paint/paint.h"

#include "paint/channel_cache.h"
#include "paint/draw.h"

#include <math.h>
#include <string.h>

// Opacity of channels that are not displayed, hovered or not.
static const double HOVERED_OPACITY = 0.4;
static const double INACTIVE_OPACITY = 0.2;
static const double INACTIVE_DOT_ALPHA = 0.3;
// Where the legend's text starts: just inside the box's top left corner.
static const double LEGEND_INSET_X = 4;
static const double LEGEND_INSET_Y = 1;

static void paint_legend(envel_box *x, t_jgraphics *g, const plot_area *p, const t_jrgba *bg)
{
    if (!x->attr.legend) {
        return;
    }
    char text[ENVEL_LEGEND_SIZE];
    memcpy(text, x->mouse.legend_text, sizeof text);
    text[sizeof text - 1] = 0;
    if (!text[0]) {
        return;
    }
    t_jrgba color = {0, 0, 0, 1};
    object_attr_getjrgba(x, envel_sym.textcolor, &color);
    t_jtextlayout *layout = jtextlayout_withbgcolor(g, bg);
    t_object *box = (t_object *)x;
    t_symbol *family = jbox_get_fontname(box);
    t_jfont *font = jfont_create(family ? family->s_name : "", jbox_get_font_slant(box),
                                 jbox_get_font_weight(box), jbox_get_fontsize(box));
    if (layout && font) {
        jtextlayout_set(layout, text, font, LEGEND_INSET_X, LEGEND_INSET_Y, p->box_w, p->layer_h,
                        TEXTLAYOUT_LEFT, TEXTLAYOUT_ONE_LINE);
        jtextlayout_settextcolor(layout, &color);
        jtextlayout_draw(layout, g);
    }
    if (layout) {
        jtextlayout_destroy(layout);
    }
    if (font) {
        jfont_destroy(font);
    }
}

static double channel_opacity(long hovered, long ch)
{
    return ch == hovered ? HOVERED_OPACITY : INACTIVE_OPACITY;
}

// The channels other than shown, each at its opacity, shadows first where
// they are wanted.
static void draw_background_channels(envel_box *x, t_jgraphics *g, const plot_area *p,
                                     const t_jrgba *bg, long chans, long shown, long hovered)
{
    int shadows = x->attr.shadowalpha != 0;
    for (long ch = 0; ch < chans; ch++) {
        if (ch == shown) {
            continue;
        }
        double f = channel_opacity(hovered, ch);
        if (shadows && !x->attr.shadowactive) {
            draw_shadow(x, g, p, ch, f);
        }
        draw_channel(x, g, p, ch, bg, f);
    }
}

static void draw_shown_channel(envel_box *x, t_jgraphics *g, const plot_area *p, const t_jrgba *bg,
                               long shown)
{
    if (x->attr.shadowalpha != 0) {
        draw_shadow(x, g, p, shown, 1.0);
    }
    draw_channel(x, g, p, shown, bg, 1.0);
}

// hovered: the inactive channel under the pointer (read under mutex).
// Many points behind the displayed channel go into "channels_layer", which
// is drawn again only when what it shows changed (channel_cache.h), so an
// edit of the displayed channel redraws that channel alone.
static void paint_point_layer(envel_box *x, t_object *view, const plot_area *p, const t_jrgba *bg,
                              long chans, long shown, long hovered)
{
    t_object *box = (t_object *)x;
    if (!channels_worth_caching(x, chans, shown)) {
        t_jgraphics *layer =
            jbox_start_layer(box, view, envel_sym.point_layer, p->box_w, p->layer_h);
        if (layer) {
            draw_background_channels(x, layer, p, bg, chans, shown, hovered);
            draw_shown_channel(x, layer, p, bg, shown);
        }
        jbox_end_layer(box, view, envel_sym.point_layer);
        jbox_paint_layer(box, view, envel_sym.point_layer, 0, 0);
        return;
    }
    t_jgraphics *top = jbox_start_layer(box, view, envel_sym.point_layer, p->box_w, p->layer_h);
    if (top) {
        uint64_t signature = channels_signature(x, p, bg, chans, shown, hovered);
        if (signature != x->paint.channels_signature) {
            jbox_invalidate_layer(box, NULL, envel_sym.channels_layer);
            x->paint.channels_signature = signature;
        }
    }
    t_jgraphics *back = jbox_start_layer(box, view, envel_sym.channels_layer, p->box_w, p->layer_h);
    if (back) {
        draw_background_channels(x, back, p, bg, chans, shown, hovered);
    }
    jbox_end_layer(box, view, envel_sym.channels_layer);
    if (top) {
        draw_shown_channel(x, top, p, bg, shown);
    }
    jbox_end_layer(box, view, envel_sym.point_layer);
    jbox_paint_layer(box, view, envel_sym.channels_layer, 0, 0);
    jbox_paint_layer(box, view, envel_sym.point_layer, 0, 0);
}

// The cursor needs only the mapping of its own three values; it is drawn
// whenever they map to finite pixels and the line lands on the box, also
// when the plot area is too small for the envelope.
static void paint_cursor(envel_box *x, t_jgraphics *g, const plot_area *p, const t_jrgba *bg)
{
    if (!(x->attr.cursor >= 0 && x->attr.cursor <= p->domain)) {
        return;
    }
    double px = value_to_px(p, x->attr.cursor);
    double y_lo = value_to_py(p, p->lo);
    double y_hi = value_to_py(p, p->hi);
    if (!(p->w > 0 && px >= 0 && px <= p->box_w && isfinite(y_lo) && isfinite(y_hi))) {
        return;
    }
    t_jrgba color;
    jgraphics_jrgba_contrasting(bg, 0.5, &color);
    // A transparent background would hide the line: it is always opaque.
    color.alpha = 1;
    jgraphics_set_source_jrgba(g, &color);
    jgraphics_set_line_width(g, 0.5);
    jgraphics_move_to(g, px, y_lo);
    jgraphics_line_to(g, px, y_hi);
    jgraphics_stroke(g);
}

static void paint_channel_dots(envel_box *x, t_jgraphics *g, const plot_area *p, long chans,
                               long shown)
{
    for (long ch = 0; ch < chans; ch++) {
        t_jrgba color;
        channel_color(x, ch, &color);
        if (ch != shown) {
            color.alpha = INACTIVE_DOT_ALPHA;
        }
        jgraphics_set_source_jrgba(g, &color);
        t_rect dot = channel_strip_dot(p, chans, ch);
        jgraphics_ellipse(g, dot.x, dot.y, dot.width, dot.height);
        jgraphics_fill(g);
    }
}

void envel_paint(envel_box *x, t_object *view)
{
    t_jrgba bg = {1, 1, 1, 1};
    object_attr_getjrgba(x, envel_sym.bgcolor, &bg);
    t_jgraphics *g = patcherview_get_jgraphics(view);
    if (!g) {
        return;
    }
    plot_area area;
    plot_area_for_view(x, view, &area);

    if (bg.alpha != 0) {
        jgraphics_set_source_jrgba(g, &bg);
        jgraphics_rectangle_fill_fast(g, 0, 0, area.box_w, area.box_h);
    }
    // The channel count may change under us; each routine re-checks its index.
    envel_lock(x);
    long chans = x->envelope.channels ? x->envelope.chans : 0;
    long shown = envel_display_channel(x);
    long hovered = x->mouse.hover_channel; // the mouse thread sets it under mutex
    envel_unlock(x);
    if (chans > ENVEL_MAX_CHANS) {
        chans = ENVEL_MAX_CHANS;
    }

    // Too small a box or an empty value window has no mapping for the grid
    // and the envelopes; the legend, the cursor and the dots need none.
    int plot = geometry_plot_usable(&area);
    if (plot) {
        draw_grid(x, view, &area);
    }
    paint_legend(x, g, &area, &bg);
    if (plot) {
        paint_point_layer(x, view, &area, &bg, chans, shown, hovered);
    }
    paint_cursor(x, g, &area, &bg);
    if (x->multichannel) {
        paint_channel_dots(x, g, &area, chans, shown);
    }
}
