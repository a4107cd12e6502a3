// Value <-> pixel mapping. It keeps one order of operations everywhere so
// that the mouse and the painter agree to the last bit on where a value
// lies.
#include "geometry/mapping.h"

double value_to_plot_x(const plot_area *p, double v)
{
    return (v - p->zx0 * p->domain) * p->w / ((p->zx1 - p->zx0) * p->domain);
}

double value_to_plot_y(const plot_area *p, double u)
{
    return (u - p->lo - p->zy0 * p->span) * p->h / ((p->zy1 - p->zy0) * p->span);
}

double value_to_px(const plot_area *p, double v) { return value_to_plot_x(p, v) + p->x; }

double value_to_py(const plot_area *p, double u) { return p->bottom - value_to_plot_y(p, u); }

double px_to_value(const plot_area *p, double px)
{
    return (p->zx1 - p->zx0) * p->domain * (px - p->x) / p->w + p->domain * p->zx0;
}

double py_to_value(const plot_area *p, double py)
{
    return (p->zy1 - p->zy0) * p->span * (p->bottom - py) / p->h + p->lo + p->span * p->zy0;
}

t_pt clamp_to_plot(const plot_area *p, t_pt pt)
{
    if (pt.x < p->x) {
        pt.x = p->x;
    } else if (pt.x > p->x + p->w) {
        pt.x = p->x + p->w;
    }
    if (pt.y < p->y) {
        pt.y = p->y;
    } else if (pt.y > p->bottom) {
        pt.y = p->bottom;
    }
    return pt;
}
