// The channel strip's squares and dots, and presses on it.
#include "geometry/channel_strip.h"

// The strip's squares are 14 pixels wide and apart, their tops 16 above the
// box bottom; a press counts as in the strip from 15 above the bottom, 3
// below the strip's top edge. Saved patches size their boxes by these.
static const double STRIP_SQUARE = 14;
static const double STRIP_TOP = 16;
static const double STRIP_PRESS_LINE = 15;
// The dots are 6 pixels wide, 12 above the bottom, in the squares' middle.
static const double STRIP_DOT = 6;
static const double STRIP_DOT_TOP = 12;

t_rect channel_strip_square(const plot_area *p, long n, long k)
{
    t_rect square = {(p->box_w - STRIP_SQUARE * n) * 0.5 - 2 + STRIP_SQUARE * k,
                     p->box_h - STRIP_TOP, STRIP_SQUARE, STRIP_SQUARE};
    return square;
}

t_rect channel_strip_dot(const plot_area *p, long n, long k)
{
    double left = (p->box_w - STRIP_SQUARE * n) / 2 + 2;
    t_rect dot = {STRIP_SQUARE * k + left, p->box_h - STRIP_DOT_TOP, STRIP_DOT, STRIP_DOT};
    return dot;
}

int channel_strip_holds(const envel_box *x, const plot_area *p, t_pt pt)
{
    return x->multichannel && pt.y > p->box_h - STRIP_PRESS_LINE;
}

long channel_strip_hit(const plot_area *p, long n, t_pt pt)
{
    for (long k = 0; k < n; k++)
        if (jgraphics_ptinrect(pt, channel_strip_square(p, n, k)))
            return k;
    return -1;
}
