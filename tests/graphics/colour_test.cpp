// Colour helpers: "over" compositing, contrasting colours, the box palette.
#include <hostra/graphics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expect_colour(const t_jrgba &got, const t_jrgba &want)
{
    EXPECT_NEAR(got.red, want.red, 1e-12);
    EXPECT_NEAR(got.green, want.green, 1e-12);
    EXPECT_NEAR(got.blue, want.blue, 1e-12);
    EXPECT_NEAR(got.alpha, want.alpha, 1e-12);
}

struct OverlayCase {
    t_jrgba c1, c2, out;
};

// out.a = a1 + a2(1 - a1); out.c = (c1·a1 + c2·a2·(1 - a1)) / out.a.
const OverlayCase kOverlayCases[] = {
    {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}},                          // opaque top wins
    {{1, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}},                          // transparent top
    {{1, 0, 0, 0.5}, {0, 0, 1, 1}, {0.5, 0, 0.5, 1}},                    // half over opaque
    {{1, 1, 1, 0.5}, {0, 0, 0, 0.5}, {2.0 / 3, 2.0 / 3, 2.0 / 3, 0.75}}, // 0.5/0.75
    {{0.2, 0.4, 0.6, 0}, {0.1, 0.1, 0.1, 0}, {0, 0, 0, 0}},              // nothing at all
    {{2, -1, NAN, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}},                       // clamped, NaN as 0
};

TEST(Overlay, ComposesTheFirstColourOverTheSecond)
{
    for (const OverlayCase &c : kOverlayCases) {
        t_jrgba out{};
        jgraphics_jrgba_overlay(&c.c1, &c.c2, &out);
        expect_colour(out, c.out);
    }
}

struct ContrastCase {
    t_jrgba c;
    double amount;
    t_jrgba out;
};

const ContrastCase kContrastCases[] = {
    {{0, 0, 0, 1}, 0.5, {0.5, 0.5, 0.5, 1}},        // black towards white
    {{1, 1, 1, 0.3}, 0.5, {0.5, 0.5, 0.5, 0.3}},    // white towards black, alpha kept
    {{0.2, 0.2, 0.2, 1}, 0.25, {0.4, 0.4, 0.4, 1}}, // 0.2 + 0.8·0.25
    {{0, 1, 0, 1}, 0.5, {0, 0.5, 0, 1}},            // green is light (luma 0.7152)
    {{0, 0, 1, 1}, 0.5, {0.5, 0.5, 1, 1}},          // blue is dark (luma 0.0722)
    {{0.8, 0.8, 0.8, 1}, 2.0, {0, 0, 0, 1}},        // amount clamped to 1
    {{0.8, 0.8, 0.8, 1}, NAN, {0.8, 0.8, 0.8, 1}},  // NaN amount changes nothing
};

TEST(Contrasting, MovesDarkColoursUpAndLightColoursDown)
{
    for (const ContrastCase &c : kContrastCases) {
        t_jrgba out{};
        jgraphics_jrgba_contrasting(&c.c, c.amount, &out);
        expect_colour(out, c.out);
    }
}

TEST(BoxPalette, SixteenOpaqueDistinctColoursAndTheFirstForBadIndexes)
{
    t_jrgba colours[17];
    for (long i = 1; i <= 16; i++) {
        set_jrgba_from_boxcolor_index(i, &colours[i]);
        EXPECT_EQ(colours[i].alpha, 1.0);
        for (long j = 1; j < i; j++)
            EXPECT_FALSE(colours[i].red == colours[j].red && colours[i].green == colours[j].green &&
                         colours[i].blue == colours[j].blue)
                << i << " repeats " << j;
    }
    for (long bad : {0L, -3L, 17L}) {
        t_jrgba c{};
        set_jrgba_from_boxcolor_index(bad, &c);
        expect_colour(c, colours[1]);
    }
}

} // namespace
