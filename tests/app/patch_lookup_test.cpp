// The patch finds its boxes by name and by object through indexes kept next
// to its box list: every create, free, clear and swap must keep them true.
#include "app/patch.h"

#include "app_env.h"

#include <gtest/gtest.h>

using hostra::app::Patch;
using hostra::app::PatchBox;

using app_test::make;

namespace {

// Every box of the patch is found under its name and object, and nothing else.
void expect_lookups(const Patch &patch, const std::vector<std::string> &gone)
{
    for (const auto &box : patch.boxes()) {
        EXPECT_EQ(patch.find(box->name), box.get()) << box->name;
        EXPECT_EQ(patch.find_object(box->object), box.get()) << box->name;
    }
    for (const std::string &name : gone)
        EXPECT_EQ(patch.find(name), nullptr) << name;
}

} // namespace

TEST(PatchLookup, IndexesFollowEveryChange)
{
    (void)app_test::host();
    Patch patch;
    std::vector<PatchBox *> boxes;
    for (int i = 0; i < 6; i++)
        boxes.push_back(make(patch, "b" + std::to_string(i)));
    ASSERT_TRUE(patch.connect(boxes[0], 0, boxes[1]));
    ASSERT_TRUE(patch.connect(boxes[2], 0, boxes[0]));

    t_object *freed = boxes[0]->object;
    patch.free_box(boxes[0]); // first, wired both ways
    patch.free_box(boxes[3]); // middle
    patch.free_box(boxes[5]); // last
    expect_lookups(patch, {"b0", "b3", "b5"});
    EXPECT_EQ(patch.find_object(freed), nullptr);
    EXPECT_TRUE(patch.connections().empty());

    PatchBox *again = make(patch, "b3"); // a freed name can be used again
    EXPECT_EQ(patch.find("b3"), again);
    expect_lookups(patch, {"b0", "b5"});

    Patch other;
    PatchBox *lone = make(other, "lone");
    patch.swap(other);
    EXPECT_EQ(patch.find("lone"), lone);
    EXPECT_EQ(patch.find("b1"), nullptr);
    EXPECT_EQ(other.find("b1"), boxes[1]);
    expect_lookups(patch, {});
    expect_lookups(other, {"lone"});

    t_object *kept = boxes[1]->object;
    other.clear();
    EXPECT_TRUE(other.boxes().empty());
    EXPECT_EQ(other.find("b1"), nullptr);
    EXPECT_EQ(other.find_object(kept), nullptr);
}
