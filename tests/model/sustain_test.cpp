// Sustain and fixed marks through messages and the autosustain attribute:
// the rule's three settings, sustain/fix/clear messages and the reports on
// the dump outlet.
#include "model/model_env.h"

namespace model_test {
namespace {

// CHANGE is the log of a message that edited the points. REPAINT lacks "modified": the message
// redraws the box without marking it as changed.
const std::vector<std::string> CHANGE = {"modified", "invalidate point_layer", "redraw"};
const std::vector<std::string> REPAINT = {"invalidate point_layer", "redraw"};

// The flags are bits, as the cases below show: 1 is FIXED, 2 a sustain point, 4 X_FIXED and 8
// Y_FIXED. A value such as 12 means both axis marks.
std::vector<int32_t> flags_of(t_object *box)
{
    std::vector<int32_t> out;
    for (const Point &p : points(box))
        out.push_back(p.flags);
    return out;
}

// Point i lies at x = 100 * (i + 1), so indexes follow the order of sending. The log is cleared
// last, which lets a test compare the whole log with what its own messages caused.
t_object *box_with_points(int n, long autosustain = 0)
{
    t_object *box = box_new("envel", {{"autosustain", {(int)autosustain}}});
    for (int i = 0; i < n; i++)
        send(box, "list", {100 * (i + 1), 0.5});
    clear_log();
    return box;
}

// The rule needs at least three points: with two, the next-to-last would be the first point, and
// neither is marked. Each edit applies the rule again, so the mark moves on to whichever point is
// then next to last.
TEST(Autosustain, NextToLastPointCarriesTheOnlyMark)
{
    t_object *box = box_with_points(0, 1);
    send(box, "list", {100, 0.5});
    send(box, "list", {200, 0.5});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0}));
    send(box, "list", {300, 0.5});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 2, 0}));
    send(box, "list", {50, 0.5}); // the next-to-last point is now 200
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0, 2, 0}));
    // sustain on another point has no lasting effect
    send(box, "sustain", {0, 1});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0, 2, 0}));
    // clearsustain skips the rule: no sustain point until the next edit
    clear_log();
    send(box, "clearsustain");
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(log_of(box), CHANGE);
    // The fifth point makes 300, at index 3, the next to last, and the edit brings back the mark
    // that clearsustain took away.
    send(box, "xyc", {400, 0.5, 0.});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0, 0, 2, 0}));
    object_free(box);
}

// With the rule off, several points may carry the mark. Setting the attribute to 2 must reduce
// them to one at once, without waiting for an edit, and the mark with the highest index stays.
TEST(Autosustain, SettingAnySinglePointKeepsTheLastMark)
{
    t_object *box = box_with_points(4);
    send(box, "sustain", {1, 1});
    send(box, "sustain", {3, 1});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 2, 0, 2}));
    ASSERT_EQ(attr_set(box, "autosustain", {2}), ERR_NONE);
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0, 0, 2}));
    EXPECT_EQ(attr_numbers(box, "autosustain"), (std::vector<double>{2}));

    // With "Any Single Point", marking one point removes the others;
    // unmarking it leaves none.
    send(box, "sustain", {0, 1});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{2, 0, 0, 0}));
    send(box, "sustain", {0, 0});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0, 0, 0}));
    expect_invariants(box);
    object_free(box);
}

// Three points have the indexes 0 to 2, so 3 is the first one beyond the list. Unlike fix with a
// bad index, sustain then does not even repaint.
TEST(Sustain, BeyondTheListDoesNothing)
{
    t_object *box = box_with_points(3);
    send(box, "sustain", {3, 1});
    send(box, "sustain", {-1, 1});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(log_of(box), std::vector<std::string>{});
    send(box, "sustain", {2, 1});
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(log_of(box), CHANGE);
    object_free(box);
}

// Each case runs on a new box of three points and looks at the last one, index 2.
struct FixCase {
    const char *name;
    Atoms before; // a fix message sent first, or empty
    Atoms fix;
    int32_t want_flags; // of point 2
    std::vector<std::string> want_log;
};

// FIXED and the axis marks exclude each other here: setting one kind clears the other, and both
// axes at once are stored as FIXED (1), not as 4 + 8. Forms that are not understood leave the
// flags alone but still repaint. The marks must be integer atoms, so 1.0 is not taken as 1.
TEST(Fix, ArgumentForms)
{
    const FixCase cases[] = {
        {"fix i 1 sets FIXED", {}, {2, 1}, 1, CHANGE},
        {"fix i 1 0 sets only X_FIXED", {}, {2, 1, 0}, 4, CHANGE},
        {"fix i 0 1 sets only Y_FIXED", {}, {2, 0, 1}, 8, CHANGE},
        {"fix i 1 1 is fix i 1", {}, {2, 1, 1}, 1, CHANGE},
        {"fix i 1 clears the axis marks", {2, 0, 1}, {2, 1}, 1, CHANGE},
        {"fix i 1 0 clears FIXED", {2, 1}, {2, 1, 0}, 4, CHANGE},
        {"fix i 0 clears all fixed marks", {2, 1, 0}, {2, 0}, 0, CHANGE},
        {"an index beyond the list, three atoms", {}, {9, 1, 0}, 0, REPAINT},
        {"an index beyond the list, two atoms", {}, {9, 1}, 0, REPAINT},
        {"a negative index", {}, {-1, 1, 0}, 0, REPAINT},
        {"a float atom", {}, {2, 1.0}, 0, REPAINT},
        {"one atom", {}, {2}, 0, REPAINT},
        {"four atoms", {}, {2, 1, 1, 1}, 0, REPAINT},
    };
    for (const FixCase &c : cases) {
        SCOPED_TRACE(c.name);
        t_object *box = box_with_points(3);
        if (!c.before.empty())
            send(box, "fix", c.before);
        // The message in c.before logs lines of its own, which must not count for the one under
        // test.
        clear_log();
        send(box, "fix", c.fix);
        EXPECT_EQ(points(box)[2].flags, c.want_flags);
        EXPECT_EQ(points(box)[0].flags, 0);
        EXPECT_EQ(log_of(box), c.want_log);
        object_free(box);
    }
}

TEST(Fix, ClearfixKeepsTheAxisMarksAndRepaints)
{
    t_object *box = box_with_points(0);
    // 13 is 1 + 4 + 8 and 3 is 1 + 2. clearfix removes only the bit 1, which leaves 12 and 2, so
    // the sustain mark stays as well.
    send(box, "add_with_curve", {100, 0.5, 13});
    send(box, "add_with_curve", {200, 0.5, 3});
    clear_log();
    send(box, "clearfix");
    EXPECT_EQ(flags_of(box), (std::vector<int32_t>{12, 2}));
    EXPECT_EQ(log_of(box), CHANGE);
    object_free(box);
}

// want_log is the whole log after the message; an empty one means that nothing at all was sent or
// posted.
struct ReportCase {
    const char *name;
    const char *message;
    Atoms atoms;
    std::vector<std::string> want_log;
};

TEST(Reports, GetsustainAndGetfix)
{
    // Four points; point 2 is a sustain point, point 1 fixed.
    const ReportCase cases[] = {
        {"every sustain mark", "getsustain", {}, {"out 2 sustain 0 0 1 0"}},
        {"every fixed mark", "getfix", {}, {"out 2 fix 0 1 0 0"}},
        {"one point", "getsustain", {2}, {"out 2 sustain 2 1"}},
        {"one point, float index", "getfix", {1.7}, {"out 2 fix 1 1"}},
        {"one unmarked point", "getfix", {3}, {"out 2 fix 3 0"}},
        {"further atoms are ignored", "getsustain", {0, "x", 5}, {"out 2 sustain 0 0"}},
        {"beyond the list", "getsustain", {4}, {}},
        {"a negative index", "getfix", {-1}, {}},
        {"a symbol", "getsustain", {"a"}, {"error bad argument for message getsustain"}},
        {"a symbol to getfix", "getfix", {"a"}, {"error bad argument for message getsustain"}},
    };
    for (const ReportCase &c : cases) {
        SCOPED_TRACE(c.name);
        t_object *box = box_with_points(4);
        send(box, "sustain", {2, 1});
        send(box, "fix", {1, 1});
        clear_log();
        send(box, c.message, c.atoms);
        EXPECT_EQ(log_of(box), c.want_log);
        object_free(box);
    }
}

// One outlet call carries at most 32767 atoms: a longer channel's report is
// cut there, with a warning that says what went out, as listdump warns.
TEST(Reports, ALongChannelIsCutWithAWarningThatSaysWhatWasSent)
{
    // Each point takes one atom, so 32767 points just fit and give no warning, while 32768 is the
    // first count that is cut. Even then exactly one outlet call is made.
    struct Case {
        const char *message;
        long points;
        std::vector<std::string> warnings;
        size_t sent;
    } cases[] = {
        {"getsustain", 32767, {}, 32767},
        {"getsustain", 32768, {"sustain report cut to 32767 atoms (32767 points)"}, 32767},
        {"getfix", 40000, {"fix report cut to 32767 atoms (32767 points)"}, 32767},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " " << c.points);
        // The points go up to x = 39999, far past the usual domain of 1000, so the domain is made
        // wide enough to hold them.
        t_object *box = box_new("envel", {{"domain", {1e6}}});
        envel_box *x = rec(box);
        // The points are appended straight to the channel's list instead of by tens of thousands
        // of messages. That skips the message path, so the test takes the lock itself and adds the
        // points with rising x.
        envel_lock(x);
        for (long i = 0; i < c.points; i++)
            linklist_append(envel_points(x, 0), envelpair_make_values((double)i, 0.5, 0));
        envel_unlock(x);
        clear_log();
        send(box, c.message);
        EXPECT_EQ(support::events().console_texts("warn"), c.warnings);
        std::vector<support::Event> out = support::events().outputs_of(box);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].atoms.size(), c.sent);
        object_free(box);
    }
}

// An empty channel is still answered, with a selector and no atoms, while an index beyond the list
// gets no answer.
TEST(Reports, EmptyChannelSendsTheBareSelector)
{
    t_object *box = box_with_points(0);
    send(box, "getsustain");
    EXPECT_EQ(log_of(box), std::vector<std::string>{"out 2 sustain"});
    object_free(box);
}

// The channel number, counted from 1, leaves outlet 4 before the report leaves outlet 2, so a
// receiver already knows the channel when the report arrives. The point index in getfix 0 still
// counts from 0.
TEST(Reports, MultichannelReportsLeadWithTheChannelNumber)
{
    t_object *box = box_new("nx.envel");
    ASSERT_NE(box, nullptr);
    send(box, "list", {100, 0.5});
    send(box, "sustain", {0, 1});
    clear_log();
    send(box, "getsustain");
    send(box, "getfix", {0});
    EXPECT_EQ(log_of(box), (std::vector<std::string>{"out 4 int 1", "out 2 sustain 1",
                                                     "out 4 int 1", "out 2 fix 0 0"}));
    object_free(box);
}

} // namespace
} // namespace model_test
