// Bad mouse input: positions that are not numbers or not finite, and long
// random runs of gestures mixed with edits, channel switches and channel
// count changes. Nothing may crash, hold a lock across an output, or leave
// a list out of order, outside the domain or with a curve beyond its limit.
#include "mouse/mouse_env.h"

#include <math.h>

#include <algorithm>

using namespace mouse_test;

namespace {

const double NaN = nan("");
const double Inf = INFINITY;

// Looks for log lines that begin with "error", the form a console error takes there. Reading does
// not clear the log, so the answer covers everything since the last clear_log.
bool any_console_error()
{
    std::vector<std::string> lines = log_lines();
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string &l) { return l.rfind("error", 0) == 0; });
}

// Runs 5 bad positions through 4 handlers, 20 combinations, each on a fresh box so that no gesture
// state carries over from one to the next. Mouse reports are switched on, so an event that was
// acted on could show up as an "out" line.
TEST(BadPositions, NonFinitePositionsChangeNothingAndReportNothing)
{
    const t_pt positions[] = {{NaN, 50}, {50, NaN}, {Inf, 50}, {50, -Inf}, {NaN, NaN}};
    const mouse_fn handlers[] = {envel_mousemove, envel_mousedown, envel_mousedrag,
                                 envel_mousedoubleclick};
    for (t_pt pt : positions) {
        for (mouse_fn fn : handlers) {
            Box b = box_new("envel", {{"mousereport", {1}}, {"clicksustain", {2}}});
            send(b, "add", {100, 0.5});
            send(b, "add", {500, 0.25});
            // Take point 0 for a move first, so a drag would move it.
            mouse(b, envel_mousedown, 6 + 100 * 0.188, 94 - 0.5 * 75);
            // The press above is valid and may log lines of its own; only those of the bad event
            // count below.
            clear_log();
            mouse(b, fn, pt.x, pt.y, eShiftKey);
            auto want = std::vector<std::pair<double, double>>{{100, 0.5}, {500, 0.25}};
            EXPECT_EQ(points(b), want) << pt.x << " " << pt.y;
            // Only outlet calls are ruled out here; a redraw or a cursor line would pass.
            for (const std::string &line : log_lines())
                EXPECT_EQ(line.rfind("out", 0), std::string::npos) << line;
            EXPECT_FALSE(any_console_error());
            box_free(b);
        }
    }
}

// Separates movements that must be ignored (NaN, infinity) from one that is merely huge: 1e300 is
// finite, so it is applied and stops at the curve limit of 0.995.
TEST(BadPositions, NonFiniteCurveMovementsLeaveTheCurve)
{
    Box b = box_new("envel", {{"mode", {1}}});
    send(b, "add", {0, 0});
    send(b, "add", {500, 1});
    // The segment runs from pixel 6, 94 to 100, 19, so its middle is at 53, 56.5. This press at
    // 53, 60 lands 3.5 pixels below it, near enough to take the segment for bending.
    mouse(b, envel_mousedown, 6 + 250 * 0.188, 60, eAltKey);
    ASSERT_NE(b.rec()->mouse.active_point, nullptr);
    mouse(b, envel_mousedragdelta, 0, NaN);
    mouse(b, envel_mousedragdelta, 0, Inf);
    EXPECT_EQ(b.rec()->mouse.active_point->curve, 0.);
    mouse(b, envel_mousedragdelta, 0, 1e300);
    EXPECT_EQ(b.rec()->mouse.active_point->curve, 0.995);
    box_free(b);
}

// A small deterministic generator, so a failing run can be replayed.
struct Lcg {
    unsigned long long s;
    unsigned next(unsigned n)
    {
        // Unsigned arithmetic wraps around, which serves as the generator's modulus.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the upper 31 bits are
        // used. The result lies in 0 to n - 1, and n must not be 0.
        return (unsigned)((s >> 33) % n);
    }
};

// Checks every channel's list, then the mouse state's pointers into the lists. An ASSERT that
// fails here returns from this function only, so the caller has to look for failures itself.
void expect_lists_sound(const Box &b)
{
    envel_box *x = b.rec();
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        t_linklist *list = x->envelope.channels[ch].points;
        // Starting at 0 makes the order check also reject a first point left of 0. Equal x values
        // pass.
        double prev = 0;
        for (t_atom_long i = 0; i < linklist_getsize(list); i++) {
            envelpair *p = (envelpair *)linklist_getindex(list, i);
            ASSERT_TRUE(isfinite(p->x) && isfinite(p->y));
            EXPECT_GE(p->x, prev) << "channel " << ch << " point " << i;
            EXPECT_LE(p->x, x->attr.domain) << "channel " << ch << " point " << i;
            EXPECT_LE(fabs(p->curve), 0.995);
            prev = p->x;
        }
    }
    // References into the lists name live points of some channel.
    for (envelpair *ref : {x->mouse.grabbed_point, x->mouse.active_point, x->mouse.hover_point}) {
        // Null means that nothing is held, which is always valid.
        if (!ref)
            continue;
        bool found = false;
        // The pointer is only searched for by address and not followed, so a stale one gives a
        // failed check instead of a read of freed memory.
        for (long ch = 0; ch < x->envelope.chans && !found; ch++)
            found = linklist_objptr2index(x->envelope.channels[ch].points, ref) >= 0;
        EXPECT_TRUE(found);
    }
}

TEST(RandomGestures, KeepEveryListOrderedWithinTheDomainAndEveryReferenceLive)
{
    for (double mousemode : {0., 1.}) {
        Box b = box_new("nx.envel", {{"chans", {3}},
                                     {"mousemode", {mousemode}},
                                     {"mode", {1}},
                                     {"clickinactive", {2}},
                                     {"clicksustain", {1}},
                                     {"autosustain", {2}},
                                     {"mousereport", {1}}});
        // Seeds 7 and 8, so the two mouse modes get different gesture sequences.
        Lcg rng{(unsigned long long)(7 + mousemode)};
        const long mods[] = {0, eCommandKey, eShiftKey, eAltKey, eShiftKey | eAltKey};
        t_atom_long most_points = 0;
        // Gestures as a user makes them (hover, press, drags, release), with a
        // message from the patch now and then, often in mid-gesture.
        for (int step = 0; step < 1500; step++) {
            // Gives -30 to 229, and py below gives -20 to 139, so that events also fall outside
            // the box on each side.
            auto px = [&] { return (double)rng.next(260) - 30; };
            auto py = [&] { return (double)rng.next(160) - 20; };
            auto mod = [&] { return mods[rng.next(5)]; };
            mouse(b, envel_mousemove, px(), py(), mod());
            mouse(b, envel_mousedown, px(), py(), mod());
            for (unsigned k = rng.next(4); k > 0; k--) {
                // About one drag in three is a relative one, moving by -90 to 69 pixels
                // vertically.
                if (rng.next(3) == 0)
                    mouse(b, envel_mousedragdelta, 0, py() - 70, mod());
                else
                    mouse(b, envel_mousedrag, px(), py(), mod());
                if (rng.next(8) == 0)
                    send(b, "displaychan", {(double)(1 + rng.next(3))});
            }
            // Four of the 16 values do something, so about three gestures in four go on
            // undisturbed. These messages come before the release, while the mouse state may still
            // refer to a point or channel that they remove.
            switch (rng.next(16)) {
            case 0:
                send(b, "clear", {(double)rng.next(4)});
                break;
            case 1:
                send(b, "chans", {(double)(1 + rng.next(3))});
                break;
            case 2:
                send(b, "clear");
                break;
            case 3:
                mouse(b, envel_mousedoubleclick, px(), py(), mod());
                break;
            default:
                break;
            }
            mouse(b, envel_mouseup, px(), py(), mod());
            if (rng.next(4) == 0)
                mouse(b, envel_mouseleave, px(), py(), mod());
            expect_lists_sound(b);
            most_points =
                std::max(most_points, linklist_getsize(b.rec()->envelope.channels[0].points));
            // Stops at the first gesture that broke something and names it, as later checks would
            // only repeat the damage.
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "mousemode " << mousemode << ", gesture " << step;
                box_free(b);
                return;
            }
        }
        // Guards against an empty success: if no gesture added points, every check above would
        // pass on short lists.
        EXPECT_GT(most_points, 5) << "the gestures should have added points";
        EXPECT_FALSE(any_console_error());
        clear_log();
        box_free(b);
    }
}

} // namespace
