// Colour helpers: alpha compositing, a contrasting colour and the box
// colour palette. Pure functions of their arguments; any thread.
#include <hostra/graphics.h>

#include "api/clamp01.h"

#include <cmath>

namespace {

using hostra::clamp01;

// The host's box colour palette, index 1..16: a grey ramp's ends, then
// saturated and muted hues, chosen to stay distinct from one another on
// light and dark backgrounds. The values are part of the host's interface.
const t_jrgba kBoxPalette[16] = {
    {0.20, 0.20, 0.20, 1.0}, // 1  dark grey
    {0.80, 0.80, 0.80, 1.0}, // 2  light grey
    {0.90, 0.25, 0.20, 1.0}, // 3  red
    {0.95, 0.55, 0.15, 1.0}, // 4  orange
    {0.95, 0.85, 0.20, 1.0}, // 5  yellow
    {0.55, 0.80, 0.25, 1.0}, // 6  lime
    {0.20, 0.65, 0.35, 1.0}, // 7  green
    {0.20, 0.70, 0.70, 1.0}, // 8  teal
    {0.30, 0.70, 0.95, 1.0}, // 9  sky blue
    {0.20, 0.40, 0.85, 1.0}, // 10 blue
    {0.45, 0.30, 0.80, 1.0}, // 11 violet
    {0.75, 0.35, 0.80, 1.0}, // 12 purple
    {0.95, 0.45, 0.65, 1.0}, // 13 pink
    {0.60, 0.40, 0.25, 1.0}, // 14 brown
    {0.55, 0.60, 0.45, 1.0}, // 15 olive grey
    {1.00, 1.00, 1.00, 1.0}, // 16 white
};

} // namespace

// Standard "over" compositing: a = a1 + a2(1 - a1) and each component the
// alpha-weighted blend divided by a; fully transparent inputs give
// transparent black.
void jgraphics_jrgba_overlay(const t_jrgba *c1, const t_jrgba *c2, t_jrgba *out)
{
    if (!c1 || !c2 || !out)
        return;
    double a1 = clamp01(c1->alpha), a2 = clamp01(c2->alpha);
    double a = a1 + a2 * (1 - a1);
    if (a <= 0) {
        *out = {0, 0, 0, 0};
        return;
    }
    auto over = [&](double u, double v) {
        return (clamp01(u) * a1 + clamp01(v) * a2 * (1 - a1)) / a;
    };
    *out = {over(c1->red, c2->red), over(c1->green, c2->green), over(c1->blue, c2->blue), a};
}

// Dark means a luma (Rec. 709 weights) below 0.5. A dark colour moves
// towards white by amount, c + (1 - c)·amount; a light one towards black,
// c·(1 - amount). amount is clamped to 0..1 (NaN gives 0); alpha is kept.
void jgraphics_jrgba_contrasting(const t_jrgba *c, double amount, t_jrgba *out)
{
    if (!c || !out)
        return;
    double k = clamp01(amount);
    double r = clamp01(c->red), g = clamp01(c->green), b = clamp01(c->blue);
    double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    auto move = [&](double v) { return luma < 0.5 ? v + (1 - v) * k : v * (1 - k); };
    *out = {move(r), move(g), move(b), c->alpha};
}

void set_jrgba_from_boxcolor_index(long index, t_jrgba *c)
{
    if (!c)
        return;
    if (index < 1 || index > 16)
        index = 1;
    *c = kBoxPalette[index - 1];
}
