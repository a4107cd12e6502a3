// The autosustain rule visits only the window of points that may carry a
// sustain mark. These tests drive long random runs of every edit that adds,
// replaces, removes or marks points, and of the attribute itself, against a
// plain model that applies the rule to every point as it is written out:
// after each step the box's points must equal the model's exactly.
#include "model/model_env.h"
#include "support/sustain_model.h"

#include <random>
#include <string>
#include <vector>

using namespace model_test;

namespace {

using Model = support::ChannelModel;

// Drives an envel box and a plain model through the same random edits and requires equal points
// after each step. A seed fixes the whole sequence, so a failure can be repeated from the seed,
// step and message name in its output. Each case sends one message to the box and then makes the
// matching change to the model, where rule applies the autosustain rule and takes the index of the
// point concerned, or -1 when there is none.
TEST(AutosustainWindow, EveryEditLeavesTheMarksTheWholeListRuleLeaves)
{
    // The value 2 fills three of the eight places, so it is drawn more often than the others.
    const int32_t flag_choices[] = {0, 1, 2, 3, 2, 6, 10, 2};
    for (unsigned seed = 1; seed <= 24; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto below = [&](int n) { return (int)(rng() % (unsigned)n); };
        // Few distinct x values, so that runs of equal x are common.
        auto some_x = [&] { return 10.0 * below(30); };
        auto some_y = [&] { return below(100) / 100.0; };
        t_object *box = box_new("envel");
        Model m;
        std::string last;
        for (int step = 0; step < 400; step++) {
            long size = (long)m.pts.size();
            double x = some_x(), y = some_y();
            int32_t f = flag_choices[below(8)];
            // The first 60 steps draw only cases 0 to 2, which add points, so that later edits
            // have a list to work on. After that 0 to 10 are drawn: sustain owns two numbers, and
            // 10 falls to default.
            switch (below(step < 60 ? 3 : 11)) {
            case 0:
                send(box, "add", {x, y});
                m.rule(m.insert(x, y));
                last = "add";
                break;
            case 1:
                send(box, "add", {x, y, (double)f});
                m.add(x, y, f);
                last = "add with flags";
                break;
            case 2: {
                double c = below(9) / 10.0;
                send(box, "add_with_curve", {x, y, (double)f, c});
                m.add(x, y, f, c);
                last = "add_with_curve";
                break;
            }
            case 3:
                send(box, "list", {x, y});
                m.rule(m.insert(x, y));
                last = "list x y";
                break;
            case 4: {
                // The draw runs from 0 to size inclusive, so now and then the index lies just past
                // the end. The box must then change nothing, and the model skips its edit.
                long i = size > 0 ? below((int)size + 1) : 0;
                send(box, "list", {(double)i, x, y});
                if (i < size) {
                    // The old point is erased before the new one is inserted, so its flags and
                    // curve are not carried over.
                    m.pts.erase(m.pts.begin() + i);
                    m.rule(m.insert(x, y));
                }
                last = "list i x y";
                break;
            }
            case 5: {
                double c = below(9) / 10.0;
                send(box, "xyc", {x, y, c});
                m.rule(m.insert(x, y, c));
                last = "xyc";
                break;
            }
            case 6: {
                long i = size > 0 ? below((int)size + 1) : 0;
                send(box, "clear", {(double)i});
                if (i < size) {
                    m.pts.erase(m.pts.begin() + i);
                    m.rule(-1);
                }
                last = "clear i";
                break;
            }
            case 7:
            case 8: {
                long i = size > 0 ? below((int)size + 1) : 0;
                int on = below(3) != 0;
                send(box, "sustain", {(double)i, (double)on});
                if (i < size) {
                    if (on)
                        m.pts[(size_t)i].flags |= ENVEL_SUSTAIN;
                    else
                        m.pts[(size_t)i].flags &= ~ENVEL_SUSTAIN;
                    // The rule runs after unmarking as well as after marking.
                    m.rule(i);
                }
                last = "sustain";
                break;
            }
            case 9:
                send(box, "clearsustain");
                for (Point &p : m.pts)
                    p.flags &= ~ENVEL_SUSTAIN;
                // No rule runs here: the marks stay cleared until a later edit applies it.
                last = "clearsustain";
                break;
            default: {
                int v = below(3);
                attr_set(box, "autosustain", {v});
                // Setting the value it already has must not run the rule, or marks removed by
                // clearsustain could come back.
                if (v != m.autosustain) {
                    m.autosustain = v;
                    m.rule(-1);
                }
                last = "autosustain " + std::to_string(v);
                break;
            }
            }
            ASSERT_EQ(points(box), m.pts) << "step " << step << " after " << last;
        }
        expect_invariants(box);
        object_free(box);
    }
}

} // namespace
