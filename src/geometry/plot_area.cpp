// The plot area of a box rectangle, and when its mapping is usable.
#include "geometry/plot_area.h"

#include <math.h>

#include "geometry/channel_strip.h"

// Height of the legend line above the plot.
static const double LEGEND_LINE = 13;

void plot_area_compute(const envel_box *x, double w, double h, plot_area *p)
{
    double radius = x->attr.pointalign != 0 ? x->attr.pointalign : x->attr.pointsize;
    double margin = 2 * (radius + 0.5);

    p->box_w = w;
    p->box_h = h;
    p->layer_h = x->multichannel ? h - CHANNEL_STRIP_HEIGHT : h;
    p->hit_half = radius + 0.5;
    p->x = margin;
    p->y = margin;
    p->w = w - 2 * margin;
    p->h = h - 2 * margin;
    if (x->multichannel) {
        p->h -= CHANNEL_STRIP_HEIGHT;
    }
    if (x->attr.legend) {
        p->y += LEGEND_LINE;
        p->h -= LEGEND_LINE;
    }
    p->bottom = p->y + p->h;

    p->domain = x->attr.domain;
    p->zx0 = x->attr.zoom_x[0];
    p->zx1 = x->attr.zoom_x[1];
    p->lo = x->attr.range[0];
    p->hi = x->attr.range[1];
    float span = x->attr.range[1] - x->attr.range[0];
    p->span = span;
    p->zy0 = x->attr.zoom_y[0];
    p->zy1 = x->attr.zoom_y[1];
}

void plot_area_for_view(envel_box *x, t_object *view, plot_area *p)
{
    t_rect r = {0, 0, 0, 0};
    if (jbox_get_rect_for_view((t_object *)x, view, &r) != ERR_NONE) {
        r.width = 0;
        r.height = 0;
    }
    // The fields read here are written under mutex by the setters, so a
    // mouse or paint thread reads them under it too.
    envel_lock(x);
    plot_area_compute(x, r.width, r.height, p);
    envel_unlock(x);
}

int geometry_plot_usable(const plot_area *p)
{
    if (!(isfinite(p->w) && isfinite(p->h) && p->w > 0 && p->h > 0 && isfinite(p->x) &&
          isfinite(p->y))) {
        return 0;
    }
    double x_window = (p->zx1 - p->zx0) * p->domain;
    double y_window = (p->zy1 - p->zy0) * p->span;
    if (!isfinite(x_window) || x_window == 0 || !isfinite(y_window) || y_window == 0) {
        return 0;
    }
    return isfinite(p->domain * p->zx0) && isfinite(p->lo + p->span * p->zy0);
}
