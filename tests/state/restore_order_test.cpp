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
