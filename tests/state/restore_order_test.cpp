// Restoring saved points in any order: the box must end as one add message
// per saved group, in saved order, would leave it (each add inserting after
// the points of equal x, running the autosustain rule, then writing the
// saved flags), for every autosustain value and for lists saved in order,
// reversed, shuffled, all at one x, and with groups that add nothing.
#include "state/state_env.h"
#include "support/sustain_model.h"

#include <algorithm>
#include <random>
#include <string>

using namespace state_test;

namespace {

struct Group {
    Atom x;
    double y;
    int32_t flags;
    double curve;
    bool valid;
};

// Saved x values of each order, 40 of them.
std::vector<double> saved_xs(const std::string &order, std::mt19937 &rng)
{
    std::vector<double> xs;
    for (int i = 0; i < 40; i++)
        xs.push_back(order == "one x" ? 250.0 : 25.0 * (i / 2)); // pairs of equal x
    if (order == "reversed")
        std::reverse(xs.begin(), xs.end());
    if (order == "shuffled" || order == "shuffled with bad groups")
        std::shuffle(xs.begin(), xs.end(), rng);
    return xs;
}

TEST(RestoreOrder, AnySavedOrderRestoresAsTheAddsInTurnWould)
{
    const char *orders[] = {"ascending", "reversed", "shuffled", "one x",
                            "shuffled with bad groups"};
    const int32_t flag_choices[] = {0, 2, 1, 3, 2, 6};
    for (int autosustain = 0; autosustain <= 2; autosustain++) {
        for (const char *order : orders) {
            SCOPED_TRACE(std::string(order) + ", autosustain " + std::to_string(autosustain));
            std::mt19937 rng(7u + (unsigned)autosustain);
            std::vector<Group> groups;
            for (double x : saved_xs(order, rng)) {
                int32_t f = flag_choices[rng() % 6];
                double y = (double)(rng() % 100) / 100;
                groups.push_back({x, y, f, (double)(rng() % 9) / 10, true});
            }
            if (std::string(order) == "shuffled with bad groups") {
                groups[3] = {-5.0, 0.5, 2, 0, false};
                groups[11] = {"x", 0.5, 2, 0, false};
                groups.back() = {-1.0, 0.5, 2, 0, false}; // the last group adds nothing
            }
            // The first half plain, the rest with curves, as two keys.
            Atoms plain, curved;
            support::ChannelModel model;
            model.autosustain = autosustain;
            for (size_t i = 0; i < groups.size(); i++) {
                const Group &g = groups[i];
                bool with_curve = i >= groups.size() / 2;
                Atoms &out = with_curve ? curved : plain;
                out.insert(out.end(), {g.x, g.y, (long)g.flags});
                if (with_curve)
                    out.push_back(g.curve);
            }
            for (size_t i = 0; i < groups.size(); i++) {
                const Group &g = groups[i];
                if (g.valid)
                    model.add(atom_getfloat(&g.x.a), g.y, g.flags,
                              i >= groups.size() / 2 ? g.curve : 0);
            }
            t_object *box = box_new("envel", {{"domain", {1000.0}},
                                              {"autosustain", {autosustain}},
                                              {"addpoints", plain},
                                              {"addpoints_with_curve", curved}});
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(points(box), model.pts);
            support::expect_invariants(box);
            // The box goes on from there as the adds would have left it.
            send(box, "add", {990.0, 0.5});
            model.rule(model.insert(990, 0.5));
            EXPECT_EQ(points(box), model.pts);
            object_free(box);
        }
    }
}

} // namespace

namespace {

// A parameter value written from a list out of order reads back as the
// ordered insert of each point in turn would build it: by x, equal x in the
// order given, every flag as given (the value applies no autosustain rule),
// and a negative x ending the reading.
TEST(RestoreOrder, ParameterValueInAnyOrderReadsAsTheOrderedInserts)
{
    struct Case {
        const char *name;
        std::vector<double> xs;
    } cases[] = {
        {"in order", {0, 100, 100, 300, 700}},
        {"reversed", {700, 300, 100, 100, 0}},
        {"shuffled with ties", {300, 100, 700, 100, 0, 300, 300, 50}},
        {"ended by a negative x", {300, 100, -1, 0, 50}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t_object *box = box_new("envel", {{"autosustain", {1}}});
        Atoms value = {1000.0, 0.0, 1.0};
        std::vector<Point> want;
        bool ended = false;
        for (size_t i = 0; i < c.xs.size(); i++) {
            double y = (double)(i + 1) / 100;
            int32_t flags = i % 2 ? ENVEL_SUSTAIN : 0;
            value.insert(value.end(), {c.xs[i], y, (long)flags});
            ended = ended || c.xs[i] < 0;
            if (!ended)
                want.push_back({c.xs[i], y, flags, 0});
        }
        value.push_back("linear");
        std::stable_sort(want.begin(), want.end(),
                         [](const Point &a, const Point &b) { return a.x < b.x; });
        ASSERT_EQ(setvalueof(box, value), ERR_NONE);
        EXPECT_EQ(points(box), want);
        support::expect_invariants(box);
        object_free(box);
    }
}

} // namespace
