// The parameter value: the worked lists of both classes, round trips, the
// caller's memory, and lists that must change nothing.
#include "state/state_env.h"

#include <float.h>

using namespace state_test;

namespace {

// Holds a curve on two points and a flag on the last, so a value that loses either one differs
// from the list wanted.
const std::vector<Point> example = {{0, 0, 0, 0}, {100, 1, 0, 0.5}, {300, 0.6, 2, -0.3}};

// The settings a parameter value carries besides the points: domain and both range ends lead the
// list, and the mode follows from its last word.
struct Window {
    double domain, low, high;
    int mode;
};
Window window_of(t_object *box)
{
    envel_box *x = rec(box);
    return {x->attr.domain, x->attr.range[0], x->attr.range[1], x->attr.mode};
}
// The comparison is exact, so a wanted number must be written as the attribute holds it, for
// example 0.01f rather than 0.01.
bool operator==(const Window &a, const Window &b)
{
    return a.domain == b.domain && a.low == b.low && a.high == b.high && a.mode == b.mode;
}
// GoogleTest finds this by argument-dependent lookup and prints the fields on a failure instead of
// the raw bytes of the struct.
void PrintTo(const Window &w, std::ostream *os)
{
    *os << "domain " << w.domain << " range " << w.low << " " << w.high << " mode " << w.mode;
}

// The notices, touches and invalidations of a box since clear_log().
std::vector<std::string> announcements(t_object *box)
{
    // Redraw and console lines are left out, so tests can compare the rest as one exact sequence
    // and check the console text separately.
    std::vector<std::string> out;
    for (const std::string &line : log_of(box))
        if (line.rfind("touch ", 0) == 0 || line.rfind("invalidate ", 0) == 0 || line == "modified")
            out.push_back(line);
    return out;
}

// What a refused list still announces. The order counts, as whole vectors are compared.
const std::vector<std::string> touched_only = {"touch domain", "touch range", "touch mode"};
// What an accepted list announces: both layers are invalidated before the attributes are touched.
// No "modified" line is in it, so a value that marked the box modified would fail the comparison.
const std::vector<std::string> applied = {"invalidate point_layer", "invalidate grid_layer",
                                          "touch domain", "touch range", "touch mode"};

} // namespace

TEST(GetValue, GivesTheWorkedListsOfEnvel)
{
    t_object *box = box_new("envel", {{"mode", {1}}});
    fill(box, 0, example);
    std::vector<t_atom> v = value_of(box);
    // Three window numbers, three points of four atoms and the mode word: 3 + 3 * 4 + 1 = 16.
    EXPECT_EQ(v.size(), 16u);
    EXPECT_EQ(text(v), "1000. 0. 1. 0. 0. 0 0. 100. 1. 0 0.5 300. 0.6 2 -0.3 curve");
    // Line mode leaves the curve out of each group, so the same three points now take 3 + 3 * 3 +
    // 1 = 13 atoms.
    send(box, "mode", {0});
    v = value_of(box);
    EXPECT_EQ(v.size(), 13u);
    EXPECT_EQ(text(v), "1000. 0. 1. 0. 0. 0 100. 1. 0 300. 0.6 2 linear");
    object_free(box);
}

TEST(GetValue, GivesOneMarkedBlockPerChannelInNx)
{
    t_object *box = box_new("nx.envel", {{"chans", {2}}});
    ASSERT_EQ(rec(box)->envelope.chans, 2);
    fill(box, 0, example);
    fill(box, 1, {{500, 0.5, 0, 0}});
    std::vector<t_atom> v = value_of(box);
    // The count in each header covers the window, the points and the mode word but not the header
    // itself: 3 + 9 + 1 = 13 and 3 + 3 + 1 = 7. With two headers of three atoms that makes 26.
    EXPECT_EQ(v.size(), 26u);
    EXPECT_EQ(text(v), "chan 0 13 1000. 0. 1. 0. 0. 0 100. 1. 0 300. 0.6 2 linear "
                       "chan 1 7 1000. 0. 1. 500. 0.5 0 linear");
    object_free(box);
}

TEST(GetValue, RefusesNullPointersAndEnvelRefusesTheCallersMemory)
{
    for (const char *cls : {"envel", "nx.envel"}) {
        t_object *box = box_new(cls);
        long argc = 0;
        t_atom *argv = nullptr;
        EXPECT_EQ(getvalueof(box, nullptr, &argv), ERR_GENERIC) << cls;
        EXPECT_EQ(getvalueof(box, &argc, nullptr), ERR_GENERIC) << cls;
        object_free(box);
    }

    t_object *box = box_new("envel");
    clear_log();
    t_atom offered[4];
    // A count other than zero together with a pointer that is not null is what envel takes as an
    // offer of memory. The refusal must leave both as the caller set them.
    long argc = 4;
    t_atom *argv = offered;
    EXPECT_EQ(getvalueof(box, &argc, &argv), ERR_GENERIC);
    EXPECT_EQ(argc, 4);
    EXPECT_EQ(argv, offered);
    EXPECT_EQ(log_of(box),
              std::vector<std::string>{"error cannot use pre-allocated memory with getvalueof"});
    // A count without memory, or memory without a count, is no offer.
    argc = 5;
    argv = nullptr;
    EXPECT_EQ(getvalueof(box, &argc, &argv), ERR_NONE);
    // An empty channel still gives its window and the mode word, which makes four atoms whatever
    // count was passed in.
    EXPECT_EQ(argc, 4);
    // The array handed out belongs to the caller, who must free it.
    sysmem_freeptr(argv);
    object_free(box);

    // nx.envel takes no notice of the offer and hands out a new array.
    box = box_new("nx.envel");
    argc = 4;
    argv = offered;
    EXPECT_EQ(getvalueof(box, &argc, &argv), ERR_NONE);
    // Had the offered array been used, freeing argv below would hand stack memory to the
    // allocator.
    EXPECT_NE(argv, offered);
    EXPECT_EQ(text(argc, argv), "chan 0 4 1000. 0. 1. linear");
    sysmem_freeptr(argv);
    object_free(box);
}

// getvalueof then setvalueof on a box with another window and mode gives
// back the points, flags, curves, window and mode.
TEST(RoundTrip, ThroughTheParameterValue)
{
    // Two points share x = 50, so their order must survive too. The flag words include high bits
    // and -1, which would show any masking, and the first two curves sit at the limits 0.995 and
    // -0.995.
    const std::vector<Point> pts = {{0, -1, 0, 0.995},
                                    {50, 0.25, 1 | 8, -0.995},
                                    {50, 0.75, 0x70000002, 0.5},
                                    {420.5, 1e-3, -1, -0.25}};
    for (const char *cls : {"envel", "nx.envel"}) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::string(cls) + " mode " + std::to_string(mode));
            int chans = cls[0] == 'n' ? 3 : 1;
            Entries attrs = {{"mode", {mode}}, {"domain", {2000.}}, {"range", {-1., 4.}}};
            if (chans > 1)
                attrs.push_back({"chans", {chans}});
            t_object *box = box_new(cls, attrs);
            ASSERT_EQ(rec(box)->envelope.chans, chans);
            // In nx.envel the last channel is left empty: with three channels, 0 gets all the
            // points and 1 gets only pts[1]. With one channel nothing is subtracted and channel 0
            // is filled.
            for (int ch = 0; ch < chans - (chans > 1); ch++)
                fill(box, ch, ch == 0 ? pts : std::vector<Point>{pts[ch]});
            std::vector<t_atom> v = value_of(box);

            // Mode, domain and range all differ from the first box, so a match afterwards can only
            // come from the value. The channel count is repeated because a block naming a channel
            // the box does not have leaves no points in it.
            Entries other = {{"mode", {1 - mode}}, {"domain", {10.}}, {"range", {0., 0.5}}};
            if (chans > 1)
                other.push_back({"chans", {chans}});
            t_object *again = box_new(cls, other);
            fill(again, chans - 1, {{7, 7, 7, 0}}); // replaced by the empty channel
            using set_fn = t_err (*)(t_object *, long, t_atom *);
            // Called directly because the atoms from getvalueof are passed on as they came,
            // without being rebuilt from an Atoms list.
            auto set = (set_fn)(void (*)())object_getmethod(again, gensym("setvalueof"));
            EXPECT_EQ(set(again, (long)v.size(), v.data()), ERR_NONE);
            EXPECT_EQ(window_of(again), (Window{2000, -1, 4, mode}));
            for (int ch = 0; ch < chans; ch++) {
                // In line mode the first box still holds its curves, but its value has no place
                // for them, so the points read back are wanted with curve 0.
                std::vector<Point> want = points(box, ch);
                if (!mode)
                    for (Point &p : want)
                        p.curve = 0;
                EXPECT_EQ(points(again, ch), want) << "channel " << ch;
            }
            object_free(again);
            object_free(box);
        }
    }
}

TEST(SetValue, ReadsByTheModeWordOrElseByTheBoxsMode)
{
    // A value is domain, range low, range high, then groups of x, y, flags and, in curve mode,
    // curve. The last word settles the group size before any point is read. With "curve", the
    // atoms 10 0.5 0 0.25 20 1 0 make one point and leave three atoms, too few for a second. With
    // "linear" twice, only the last is the mode word; the other is a leftover atom after the point
    // at 10.
    struct Case {
        const char *what;
        int box_mode;
        Atoms value;
        Window window;
        std::vector<Point> want;
    } cases[] = {
        {"three numbers empty the channel and set the window",
         1,
         {500., -2., 2.},
         {500, -2, 2, 1},
         {}},
        {"no word in curve mode: groups of four",
         1,
         {500., 0., 1., 10., 0.5, 2, 0.25, 20., 1., 0, 0.},
         {500, 0, 1, 1},
         {{10, 0.5, 2, 0.25}, {20, 1, 0, 0}}},
        {"no word in line mode: groups of three",
         0,
         {500., 0., 1., 10., 0.5, 2, 20., 1., 0},
         {500, 0, 1, 0},
         {{10, 0.5, 2, 0}, {20, 1, 0, 0}}},
        {"curve switches a line-mode box",
         0,
         {500., 0., 1., 10., 0.5, 2, 0.25, "curve"},
         {500, 0, 1, 1},
         {{10, 0.5, 2, 0.25}}},
        {"linear switches a curve-mode box",
         1,
         {500., 0., 1., 10., 0.5, 2, "linear"},
         {500, 0, 1, 0},
         {{10, 0.5, 2, 0}}},
        {"another word keeps the mode",
         0,
         {500., 0., 1., 10., 0.5, 2, "spline"},
         {500, 0, 1, 0},
         {{10, 0.5, 2, 0}}},
        {"points go in x order, curves clamped, no autosustain",
         1,
         {500., 0., 1., 300., 1., 2, 5., 100., 0., 2, -5., "curve"},
         {500, 0, 1, 1},
         {{100, 0, 2, -0.995}, {300, 1, 2, 0.995}}},
        // The window is stored as the attributes store it; the points as read.
        {"a range low above high is put in order, the points kept",
         0,
         {500., 1., -1., 10., 0.75, 0, "linear"},
         {500, -1, 1, 0},
         {{10, 0.75, 0, 0}}},
        {"a domain below the attribute's least value becomes 0.01",
         0,
         {0.001, 0., 1., 0.0005, 0.5, 0},
         {0.01f, 0, 1, 0},
         {{0.0005, 0.5, 0, 0}}},
        {"the largest single-precision value is a domain",
         0,
         {3.4028235e38, 0., 1.},
         {FLT_MAX, 0, 1, 0},
         {}},
        {"a non-finite atom after a negative x is not read",
         0,
         {500., 0., 1., 10., 0.5, 0, -1., NAN, 0, INFINITY, 0.5, 0, "linear"},
         {500, 0, 1, 0},
         {{10, 0.5, 0, 0}}},
        {"atoms left after the last whole point are dropped: line mode",
         0,
         {500., 0., 1., 10., 0.5, 0, 20., "linear"},
         {500, 0, 1, 0},
         {{10, 0.5, 0, 0}}},
        {"curve mode",
         0,
         {500., 0., 1., 10., 0.5, 0, 0.25, 20., 1., 0, "curve"},
         {500, 0, 1, 1},
         {{10, 0.5, 0, 0.25}}},
        {"no whole point", 1, {500., 0., 1., 10., 0.5, 0, "curve"}, {500, 0, 1, 1}, {}},
        {"a second mode word is such an atom",
         0,
         {500., 0., 1., 10., 0.5, 0, "linear", "linear"},
         {500, 0, 1, 0},
         {{10, 0.5, 0, 0}}},
        {"a negative x ends the reading, the points before it stay",
         0,
         {500., 0., 1., 10., 0.5, 0, -1., 0.5, 0, 30., 0.5, 0, "linear"},
         {500, 0, 1, 0},
         {{10, 0.5, 0, 0}}},
        {"a negative x first leaves the channel empty",
         1,
         {500., 0., 1., -10., 0.5, 0, 0.5},
         {500, 0, 1, 1},
         {}},
        {"symbols inside the points read as 0",
         0,
         {500., 0., 1., 10., "y", "f", "linear"},
         {500, 0, 1, 0},
         {{10, 0, 0, 0}}},
        {"a symbol range end reads as 0", 0, {500., "low", 1., "linear"}, {500, 0, 1, 0}, {}},
    };
    for (const Case &c : cases) {
        // Autosustain is on although the flags wanted are exactly those in the value.
        t_object *box = box_new("envel", {{"mode", {c.box_mode}}, {"autosustain", {1}}});
        // This point at x = 1 is in none of the wanted lists, so every case also shows that the
        // value replaces the old points instead of adding to them.
        fill(box, 0, {{1, 1, 0, 0}});
        // Cleared after the fill, whose own announcements would otherwise be counted with those of
        // the value.
        clear_log();
        EXPECT_EQ(setvalueof(box, c.value), ERR_NONE) << c.what;
        EXPECT_EQ(window_of(box), c.window) << c.what;
        EXPECT_EQ(points(box), c.want) << c.what;
        // The same announcements are wanted from every accepted list, including those that leave
        // the channel empty or the mode as it was.
        EXPECT_EQ(announcements(box), applied) << c.what;
        object_free(box);
    }
}

// Each of these lists changes nothing at all: not the points, not the
// window, not the mode; nothing is invalidated or marked modified, but the
// observers of domain, range and mode are still told to re-read them. A
// block that is refused says why on the console; a list too short to hold
// a window says nothing.
TEST(SetValue, AMalformedListChangesNothing)
{
    // Marks the lists that are too short, for which no error line may appear at all.
    const char *none = nullptr;
    const char *symbol = "setvalueof: value refused, a symbol where the domain belongs";
    const char *domain = "setvalueof: value refused, the domain is not above 0";
    const char *wide = "setvalueof: value refused, a value is beyond single precision";
    const char *infinite = "setvalueof: value refused, a value is not finite";
    const char *equal = "setvalueof: value refused, the range ends are equal";
    // A mode word does not count towards the three window numbers, so 500 0 "curve" is too short
    // and stays silent. Limits are judged after rounding to single precision: 1e-50 becomes 0 and
    // is refused as a domain, and 3.4028236e38 no longer rounds to the largest float. A bad number
    // in a later point refuses the whole list: with 10 0.5 0 followed by an infinite x, the good
    // point at 10 is not applied either.
    struct Case {
        const char *what;
        Atoms value;
        const char *error;
    } cases[] = {
        {"nothing", {}, none},
        {"two numbers", {500., 0.}, none},
        {"two numbers and the mode word", {500., 0., "curve"}, none},
        {"a symbol first", {"linear"}, none},
        {"a symbol first, then a good block", {"x", 500., 0., 1., 10., 0.5, 0, "linear"}, symbol},
        {"a domain of 0", {0., -1., 1., 10., 0.5, 0, "curve"}, domain},
        {"a negative domain", {-5., -1., 1., 10., 0.5, 0, "linear"}, domain},
        {"a domain that is 0 in single precision", {1e-50, -1., 1., 10., 0.5, 0, "linear"}, domain},
        {"a domain beyond single precision", {1e40, -1., 1., 10., 0.5, 0, "linear"}, wide},
        {"a domain just past the largest single-precision value", {3.4028236e38, 0., 1.}, wide},
        {"a domain that is not finite", {INFINITY, -1., 1., "linear"}, infinite},
        {"an empty range", {500., 1., 1., 10., 0.5, 0, "linear"}, equal},
        {"a range end that is not finite", {500., NAN, 1., 10., 0.5, 0, "linear"}, infinite},
        {"a range end beyond single precision", {500., 0., -1e39, "linear"}, wide},
        {"an x that is not finite",
         {500., 0., 1., 10., 0.5, 0, INFINITY, 0.5, 0, "linear"},
         infinite},
        {"a y that is not finite", {500., 0., 1., 10., NAN, 0, "linear"}, infinite},
        {"a curve that is not finite", {500., 0., 1., 10., 0.5, 0, NAN, "curve"}, infinite},
    };
    for (const Case &c : cases) {
        // The domain 800 appears in none of the lists, so a domain taken from a refused one would
        // show in the window.
        t_object *box = box_new("envel", {{"domain", {800.}}});
        fill(box, 0, example);
        std::vector<Point> before = points(box);
        Window window = window_of(box);
        clear_log();
        // A refusal is not reported through the return value, which is ERR_NONE as for an accepted
        // list; only the console line tells them apart.
        EXPECT_EQ(setvalueof(box, c.value), ERR_NONE) << c.what;
        EXPECT_EQ(points(box), before) << c.what;
        EXPECT_EQ(window_of(box), window) << c.what;
        EXPECT_EQ(announcements(box), touched_only) << c.what;
        std::vector<std::string> errors;
        for (const std::string &line : log_of(box))
            if (line.rfind("error ", 0) == 0)
                errors.push_back(line.substr(6));
        // Exact equality: one line of this text for a refused block, and none for a short list, so
        // a second message would fail as well.
        EXPECT_EQ(errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{})
            << c.what;
        object_free(box);
    }
}

TEST(SetValue, NxAppliesGoodBlocksAndRejectsBlocksWhoseCountIsWrong)
{
    t_object *box = box_new("nx.envel", {{"chans", {3}}});
    ASSERT_EQ(rec(box)->envelope.chans, 3);
    // Each channel starts with one point at its own number, so a channel left alone can be told
    // from one that was emptied or refilled.
    for (int ch = 0; ch < 3; ch++)
        fill(box, ch, {{(double)ch, 1, 0, 0}});
    clear_log();
    // Each block is the key, a channel index, a count and then that many atoms. For channel 2 the
    // count 7 covers 600 0 2, the group 20 0.5 8 and the mode word. A bad block does not end the
    // reading, as the blocks after it still take effect.
    setvalueof(box,
               {"chan", 0,     5,      500., 0., 1., 10.,      "linear", // count 5, length 4
                "chan", 2,     7,      600., 0., 2., 20.,      0.5,      8, "linear", // good
                "chan", 9,     4,      700., 0., 3., "linear",           // no such channel
                "chan", 1,                                               // header cut short
                "chan", 1,     "four", 800., 0., 4., "linear",           // count read as 0
                "chan", 1,     4,      900., 0., 5., 1.,       "linear", // good length, bad block
                "chan", "one", 4,      950., 0., 6., "linear"});         // index read as 0
    EXPECT_EQ(points(box, 0), (std::vector<Point>{}));
    // Three blocks name channel 1 and none of them may touch its point.
    EXPECT_EQ(points(box, 1), (std::vector<Point>{{1, 1, 0, 0}}));
    EXPECT_EQ(points(box, 2), (std::vector<Point>{{20, 0.5, 8, 0}}));
    // The window belongs to the whole box and not to a channel, so the last block applied decides
    // it. That is the one with the symbol index, which reads as channel 0.
    EXPECT_EQ(window_of(box), (Window{950, 0, 6, 0}));
    int rejected = 0, touches = 0;
    // Rejections are posted without a box, so they are found in the log of NULL and not in that of
    // the box.
    for (const std::string &line : log_of(nullptr))
        rejected += line == "post rejected";
    for (const std::string &line : log_of(box))
        touches += line == "touch domain";
    EXPECT_EQ(rejected, 3);
    // Every block whose length matches its count: the good one, the one
    // naming no channel, the one that does not read and the symbol index.
    EXPECT_EQ(touches, 4);
    object_free(box);
}

TEST(SetValue, NxChangesNothingForAListThatDoesNotStartWithTheChannelKey)
{
    t_object *box = box_new("nx.envel");
    fill(box, 0, example);
    clear_log();
    // The list holds a well-formed block further in, but the reader looks for the key only at the
    // start. Had it searched on, the domain would become 500 and the points would be gone.
    setvalueof(box, {1000., 0., 1., "chan", 0, 4, 500., 0., 1., "linear"});
    setvalueof(box, {});
    EXPECT_EQ(points(box), example);
    EXPECT_EQ(window_of(box), (Window{1000, 0, 1, 0}));
    // Unlike a refused list in envel, this one does not even touch domain, range and mode, and no
    // rejection is posted.
    EXPECT_TRUE(announcements(box).empty());
    EXPECT_TRUE(log_of(nullptr).empty());
    object_free(box);
}
