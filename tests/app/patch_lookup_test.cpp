// The patch finds its boxes by name and by object through indexes kept next
// to its box list: every create, free, clear and swap must keep them true.
#include "app/patch.h"

#include "app_env.h"
#include "api/hostra_host.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Wires and places kept beside the lists (each box knows its wires; a freed
// box or wire leaves a gap until the lists are read) against a plain model:
// after any mix of connects, disconnects, frees, rebuilds and moves the
// patch's lists are the model's, in order.
TEST(PatchLookup, WiresAndPlacesFollowEveryChange)
{
    (void)app_test::host();
    Patch patch;
    struct Wire {
        std::string from;
        long outlet;
        std::string to;
        bool operator==(const Wire &) const = default;
    };
    std::vector<std::string> order;
    std::vector<Wire> wires;
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int made = 0;
    for (int step = 0; step < 600; step++) {
        unsigned what = next(10);
        if (order.size() < 3 || what == 0) {
            std::string name = "b" + std::to_string(made++);
            make(patch, name);
            order.push_back(name);
        } else if (what <= 4) {
            std::string from = order[next(unsigned(order.size()))];
            std::string to = order[next(unsigned(order.size()))];
            long outlet = long(next(3));
            bool had = std::find(wires.begin(), wires.end(), Wire{from, outlet, to}) != wires.end();
            EXPECT_EQ(patch.connected(patch.find(from), outlet, patch.find(to)), had);
            if (!had && patch.connect(patch.find(from), outlet, patch.find(to)))
                wires.push_back({from, outlet, to});
        } else if (what <= 6 && !wires.empty()) {
            size_t k = next(unsigned(wires.size()));
            Wire w = wires[k];
            EXPECT_TRUE(patch.disconnect(patch.find(w.from), w.outlet, patch.find(w.to)));
            wires.erase(wires.begin() + std::ptrdiff_t(k));
        } else if (what == 7) {
            size_t k = next(unsigned(order.size()));
            std::string name = order[k];
            patch.free_box(patch.find(name));
            order.erase(order.begin() + std::ptrdiff_t(k));
            std::erase_if(wires, [&](const Wire &w) { return w.from == name || w.to == name; });
        } else if (what == 8) {
            PatchBox *box = patch.find(order[next(unsigned(order.size()))]);
            t_dictionary *d = dictionary_new();
            ASSERT_EQ(patch.rebuild(box, d), hostra::app::CreateResult::ok);
            object_free(d);
        } else {
            size_t from = next(unsigned(order.size())), to = next(unsigned(order.size()));
            std::string name = order[from];
            patch.place(patch.find(name), to);
            order.erase(order.begin() + std::ptrdiff_t(from));
            order.insert(order.begin() + std::ptrdiff_t(std::min(to, order.size())), name);
        }
        if (step % 7 == 0 || step > 590) {
            std::vector<std::string> names;
            for (const auto &box : patch.boxes())
                names.push_back(box->name);
            ASSERT_EQ(names, order) << "step " << step;
            std::vector<Wire> now;
            for (const auto &c : patch.connections())
                now.push_back({c.from->name, c.outlet, c.to->name});
            ASSERT_EQ(now, wires) << "step " << step;
            for (size_t i = 0; i < order.size(); i++)
                EXPECT_EQ(patch.index_of(patch.find(order[i])), i);
        }
    }
    // The host's wiring is the patch's: a box made again keeps each wire
    // into it, and a wire removed twice is gone.
    PatchBox *a = make(patch, "wa"), *b = make(patch, "wb");
    ASSERT_TRUE(patch.connect(a, 0, b));
    t_dictionary *d = dictionary_new();
    ASSERT_EQ(patch.rebuild(b, d), hostra::app::CreateResult::ok);
    object_free(d);
    EXPECT_EQ(hostra::outlet_connect(a->object, 0, b->object), ERR_DUPLICATE);
    EXPECT_TRUE(patch.disconnect(a, 0, b));
    EXPECT_FALSE(patch.disconnect(a, 0, b));
    EXPECT_EQ(hostra::outlet_connect(a->object, 0, b->object), ERR_NONE);
}
