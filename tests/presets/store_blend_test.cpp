// The preset store hands each blend the same dictionary of a stored preset
// for as long as the slot holds it: repeated blends must give what fresh
// dictionaries give, and storing a slot again, setting it or clearing the
// store must never leave a blend reading the old lines.
#include "presets/presets_env.h"

using namespace presets_test;

namespace {

void fill(hostra::app::PatchBox *box, std::vector<std::pair<double, double>> points)
{
    send(box, "clear");
    for (auto [x, y] : points)
        send(box, "add", {float_atom(x), float_atom(y)});
}

std::vector<double> ys(hostra::app::PatchBox *box)
{
    std::vector<double> out;
    for (const Point &p : value(box).points)
        out.push_back(p.y);
    return out;
}

TEST(PresetStore, BlendsFollowWhatTheSlotsHoldNow)
{
    hostra::app::PatchBox *box = make_box("blended", "envel");
    ASSERT_NE(box, nullptr);
    hostra::app::PresetStore store;
    fill(box, {{0, 0}, {500, 0.2}, {1000, 0}});
    store.store(patch(), 1);
    fill(box, {{0, 0}, {500, 0.6}, {1000, 0}});
    store.store(patch(), 2);

    struct Step {
        const char *what;
        double t;
        double middle_y;
    } steps[] = {
        {"half way", 0.5, 0.4},
        {"the same blend again", 0.5, 0.4},
        {"towards slot 2", 1, 0.6},
        {"back at slot 1", 0, 0.2},
    };
    for (const Step &s : steps) {
        ASSERT_TRUE(store.interp(patch(), 1, 2, s.t)) << s.what;
        EXPECT_NEAR(ys(box)[1], s.middle_y, 1e-9) << s.what;
    }

    // Slot 1 stored again: the next blend reads the new lines.
    fill(box, {{0, 0}, {500, 1}, {1000, 0}});
    store.store(patch(), 1);
    ASSERT_TRUE(store.interp(patch(), 1, 2, 0));
    EXPECT_NEAR(ys(box)[1], 1, 1e-9);

    // Slot 2 replaced as a loaded patch sets it, and a copy of the store.
    hostra::app::Preset replaced = store.slots().at(1);
    store.set(2, replaced);
    hostra::app::PresetStore copy = store;
    ASSERT_TRUE(copy.interp(patch(), 1, 2, 0.5));
    EXPECT_NEAR(ys(box)[1], 1, 1e-9);

    store.clear();
    EXPECT_FALSE(store.interp(patch(), 1, 2, 0.5));
    patch().free_box(box);
}

} // namespace
