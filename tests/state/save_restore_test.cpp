// Saving points into the box dictionary and restoring them in the
// constructor: the worked layouts, round trips for both classes and modes,
// and saved data that is odd or hostile.
#include "state/state_env.h"

using namespace state_test;

namespace {

const std::vector<Point> example = {{0, 0, 0, 0}, {100, 1, 0, 0.5}, {300, 0.6, 2, -0.3}};

// An nx.envel box dictionary: attrs, then one dictionary per channel (or a
// plain atom where a channel entry is given as a number) under "chan".
struct ChannelEntry {
    bool is_dictionary = true;
    Entries entries;
};
t_dictionary *nx_dictionary(const Entries &attrs, const std::vector<ChannelEntry> &channels)
{
    t_dictionary *d = dictionary_of(attrs);
    std::vector<t_atom> array;
    for (const ChannelEntry &c : channels) {
        t_atom a;
        if (c.is_dictionary)
            atom_setobj(&a, dictionary_of(c.entries));
        else
            atom_setlong(&a, 7);
        array.push_back(a);
    }
    dictionary_appendatoms(d, gensym("chan"), (long)array.size(), array.data());
    return d;
}

t_object *nx_box(const Entries &attrs, const std::vector<ChannelEntry> &channels)
{
    t_dictionary *d = nx_dictionary(attrs, channels);
    t_object *box = box_from("nx.envel", d);
    object_free(d);
    return box;
}

} // namespace

// Curve mode always writes the curves; line mode writes them while any point
// has one, so that switching back to curve mode after a load finds them.
TEST(Save, WritesTheCurvesInCurveModeAndInLineModeWhileAPointHasOne)
{
    const std::vector<Point> straight = {{0, 0, 0, 0}, {300, 0.6, 2, 0}};
    struct Case {
        int mode;
        std::vector<Point> points;
        const char *key, *other;
        const char *saved;
    } cases[] = {
        {1, example, "addpoints_with_curve", "addpoints",
         "0. 0. 0 0. 100. 1. 0 0.5 300. 0.6 2 -0.3"},
        {0, example, "addpoints_with_curve", "addpoints",
         "0. 0. 0 0. 100. 1. 0 0.5 300. 0.6 2 -0.3"},
        {1, straight, "addpoints_with_curve", "addpoints", "0. 0. 0 0. 300. 0.6 2 0."},
        {0, straight, "addpoints", "addpoints_with_curve", "0. 0. 0 300. 0.6 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.saved);
        t_object *box = box_new("envel", {{"mode", {c.mode}}});
        fill(box, 0, c.points);
        t_dictionary *d = saved(box);
        EXPECT_EQ(text(entry(d, c.key)), c.saved);
        EXPECT_FALSE(dictionary_hasentry(d, gensym(c.other)));
        object_free(d);
        object_free(box);
    }
}

TEST(Save, NxWritesOneDictionaryPerChannelUnderTheChannelKey)
{
    t_object *box = box_new("nx.envel", {{"chans", {2}}});
    ASSERT_EQ(rec(box)->envelope.chans, 2);
    fill(box, 0, example);
    fill(box, 1, {{500, 0.5, 0, 0}});
    t_dictionary *d = saved(box);
    std::vector<t_atom> array = entry(d, "chan");
    ASSERT_EQ(array.size(), 2u);
    // Line mode: the channel with curves keeps them, the other does not need to.
    const char *key[] = {"addpoints_with_curve", "addpoints"};
    const char *want[] = {"0. 0. 0 0. 100. 1. 0 0.5 300. 0.6 2 -0.3", "500. 0.5 0"};
    for (int ch = 0; ch < 2; ch++) {
        ASSERT_EQ(atom_gettype(&array[ch]), A_OBJ);
        t_dictionary *channel = (t_dictionary *)atom_getobj(&array[ch]);
        ASSERT_TRUE(object_isdictionary(channel));
        EXPECT_EQ(text(entry(channel, key[ch])), want[ch]) << "channel " << ch;
        EXPECT_EQ(dictionary_getentrycount(channel), 1) << "channel " << ch;
    }
    object_free(d);
    object_free(box);
}

TEST(Save, AnEmptyChannelSavesAnEmptyEntryThatRestoresNothing)
{
    t_object *box = box_new("envel");
    t_dictionary *d = saved(box);
    EXPECT_TRUE(dictionary_hasentry(d, gensym("addpoints")));
    EXPECT_TRUE(entry(d, "addpoints").empty());
    t_object *again = box_from("envel", d);
    EXPECT_TRUE(points(again).empty());
    object_free(again);
    object_free(d);
    object_free(box);
}

// Saved through jsave and made again from the same dictionary, as a patch
// file does: points, flags (every bit, meaningful or not) and curves come
// back in both modes.
TEST(RoundTrip, ThroughTheBoxDictionaryForBothClassesAndModes)
{
    const std::vector<Point> pts = {{0, -1, 0, 0.995},
                                    {50, 0.25, 1 | 8, -0.995},
                                    {50, 0.75, 0x70000002, 0.5},
                                    {420.5, 1e-3, -1, -0.25},
                                    {1000, 1, 4, 0}};
    struct Case {
        const char *cls;
        int mode;
        int chans;
    } cases[] = {{"envel", 0, 1}, {"envel", 1, 1}, {"nx.envel", 0, 3}, {"nx.envel", 1, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " mode " + std::to_string(c.mode));
        Entries attrs = {{"mode", {c.mode}}};
        if (c.chans > 1)
            attrs.push_back({"chans", {c.chans}});
        t_object *box = box_new(c.cls, attrs);
        ASSERT_EQ(rec(box)->envelope.chans, c.chans);
        std::vector<std::vector<Point>> want(c.chans);
        for (int ch = 0; ch < c.chans; ch++) {
            // Each channel its own selection, the last one empty.
            for (size_t i = 0; i < pts.size(); i++)
                if (ch < c.chans - 1 || c.chans == 1)
                    if ((i + ch) % (ch + 1) == 0)
                        want[ch].push_back(pts[i]);
            fill(box, ch, want[ch]);
            ASSERT_EQ(points(box, ch), want[ch]);
        }
        t_dictionary *d = saved(box, attrs);
        t_object *again = box_from(c.cls, d);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(rec(again)->envelope.chans, c.chans);
        for (int ch = 0; ch < c.chans; ch++)
            EXPECT_EQ(points(again, ch), want[ch]) << "channel " << ch;
        object_free(again);
        object_free(d);
        object_free(box);
    }
}

TEST(Restore, ClampsTheCurveAndKeepsTheSavedFlagWord)
{
    t_object *box =
        box_new("envel", {{"addpoints_with_curve", {10., 0.5, 3, 0.999, 20., 1., 0, -7.}}});
    EXPECT_EQ(points(box), (std::vector<Point>{{10, 0.5, 3, 0.995}, {20, 1, 0, -0.995}}));
    object_free(box);
}

// Curve mode, then line mode, save, load, curve mode: the curves are back.
TEST(Restore, ALineModeSaveKeepsTheCurvesForCurveMode)
{
    for (const char *cls : {"envel", "nx.envel"}) {
        SCOPED_TRACE(cls);
        t_object *box = box_new(cls, {{"mode", {1}}});
        fill(box, 0, example);
        send(box, "mode", {0});
        t_dictionary *d = saved(box);
        t_object *again = box_from(cls, d);
        EXPECT_EQ(rec(again)->attr.mode, 0);
        send(again, "mode", {1});
        EXPECT_EQ(points(again), example);
        object_free(again);
        object_free(d);
        object_free(box);
    }
}

// With autosustain Next-to-Last Point the rule runs as each point goes in,
// and the saved flags go on after it: the point at 100 comes third when
// "addpoints" is read first, gets the sustain mark from the rule and then
// its own saved flags 0; read the other way round it would keep the mark.
TEST(Restore, ReadsAddpointsFirstAndTheSavedFlagsWinOverTheRule)
{
    t_object *box = box_new("envel", {{"autosustain", {1}},
                                      {"addpoints", {0., 0., 0, 200., 0., 0}},
                                      {"addpoints_with_curve", {100., 1., 0, 0.5}}});
    EXPECT_EQ(points(box), (std::vector<Point>{{0, 0, 0, 0}, {100, 1, 0, 0.5}, {200, 0, 0, 0}}));
    object_free(box);

    // In one key: the third point moves the mark to the second; the last
    // point's own saved word stays as saved.
    struct Case {
        int last_flags;
        std::vector<int32_t> want;
    } cases[] = {{0, {0, 2, 0}}, {2, {0, 2, 2}}, {9, {0, 2, 9}}};
    for (const Case &c : cases) {
        box = box_new("envel", {{"autosustain", {1}},
                                {"addpoints", {0., 0., 0, 100., 1., 0, 300., 0.6, c.last_flags}}});
        std::vector<Point> got = points(box);
        ASSERT_EQ(got.size(), 3u);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(got[i].flags, c.want[i]) << "last flags " << c.last_flags << " point " << i;
        object_free(box);
    }
}

TEST(Restore, SkipsGroupsThatMakeNoPointAndReadsOn)
{
    struct Case {
        const char *what;
        Entries entries;
        std::vector<Point> want;
    } cases[] = {
        {"fewer than three atoms", {{"addpoints", {10., 1.}}}, {}},
        {"negative x, symbol y, symbol x, then good; partial group ignored",
         {{"addpoints", {-5., 1., 0, 10., "abc", 0, "x", 1., 0, 20., 0.5, 4, 30., 1.}}},
         {{20, 0.5, 4, 0}}},
        {"not finite", {{"addpoints", {NAN, 1., 0, 1., INFINITY, 0, 2., 3., 0}}}, {{2, 3, 0, 0}}},
        {"longs read as numbers", {{"addpoints_with_curve", {5, 1, 2, 0}}}, {{5, 1, 2, 0}}},
        {"a symbol flag word reads as 0", {{"addpoints", {5., 1., "s"}}}, {{5, 1, 0, 0}}},
        {"unsorted groups go in x order",
         {{"addpoints", {300., 3., 0, 100., 1., 0, 200., 2., 0}}},
         {{100, 1, 0, 0}, {200, 2, 0, 0}, {300, 3, 0, 0}}},
    };
    for (const Case &c : cases) {
        t_object *box = box_new("envel", c.entries);
        ASSERT_NE(box, nullptr) << c.what;
        EXPECT_EQ(points(box), c.want) << c.what;
        object_free(box);
    }
}

TEST(Restore, AnnouncesNothing)
{
    clear_log();
    t_object *plain = box_new("envel");
    std::vector<std::string> without = log_of(plain);
    clear_log();
    t_object *box = box_new("envel", {{"addpoints", {0., 0., 0, 100., 1., 0, 300., 0.6, 2}}});
    EXPECT_EQ(points(box).size(), 3u);
    EXPECT_EQ(log_of(box), without);
    EXPECT_EQ(rec(box)->mouse.notify_suppressed, 0);
    object_free(box);
    object_free(plain);

    // nx.envel with two saved channels: the same as an empty one.
    clear_log();
    plain = box_new("nx.envel");
    without = log_of(plain);
    clear_log();
    box = nx_box({}, {{true, {{"addpoints", {1., 1., 0}}}}, {true, {{"addpoints", {2., 2., 0}}}}});
    EXPECT_EQ(rec(box)->envelope.chans, 2);
    EXPECT_EQ(log_of(box), without);
    object_free(box);
    object_free(plain);
}

TEST(Restore, NxGrowsToTheSavedChannelsAndKeepsExtraChannelsEmpty)
{
    std::vector<ChannelEntry> three = {{true, {{"addpoints", {1., 1., 0}}}},
                                       {true, {{"addpoints", {2., 2., 0}}}},
                                       {true, {{"addpoints_with_curve", {3., 3., 2, 0.5}}}}};
    t_object *box = nx_box({{"chans", {2}}}, three);
    ASSERT_EQ(rec(box)->envelope.chans, 3);
    EXPECT_EQ(points(box, 0), (std::vector<Point>{{1, 1, 0, 0}}));
    EXPECT_EQ(points(box, 1), (std::vector<Point>{{2, 2, 0, 0}}));
    EXPECT_EQ(points(box, 2), (std::vector<Point>{{3, 3, 2, 0.5}}));
    object_free(box);

    box = nx_box({{"chans", {4}}}, three);
    ASSERT_EQ(rec(box)->envelope.chans, 4);
    EXPECT_EQ(points(box, 2), (std::vector<Point>{{3, 3, 2, 0.5}}));
    EXPECT_TRUE(points(box, 3).empty());
    object_free(box);
}

// The console lines (errors and warnings) in a box's log.
static std::vector<std::string> console_of(t_object *box)
{
    std::vector<std::string> out;
    for (const std::string &line : log_of(box))
        if (line.rfind("warn ", 0) == 0 || line.rfind("error ", 0) == 0)
            out.push_back(line);
    return out;
}

TEST(Restore, NxStopsAtTheChannelLimitAndMakesEntriesThatAreNotDictionariesEmptyChannels)
{
    std::vector<ChannelEntry> many(ENVEL_MAX_CHANS + 6);
    for (size_t i = 0; i < many.size(); i++)
        many[i].entries = {{"addpoints", {(double)i, 0.5, 0}}};
    clear_log();
    t_object *box = nx_box({}, many);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(rec(box)->envelope.chans, ENVEL_MAX_CHANS);
    EXPECT_EQ(points(box, ENVEL_MAX_CHANS - 1),
              (std::vector<Point>{{ENVEL_MAX_CHANS - 1., 0.5, 0, 0}}));
    // The entries beyond the limit are not dropped silently.
    EXPECT_EQ(console_of(box),
              (std::vector<std::string>{"warn restore: 70 channel entries, only the first 64 "
                                        "restored"}));
    object_free(box);

    many.resize(ENVEL_MAX_CHANS);
    clear_log();
    box = nx_box({}, many);
    ASSERT_EQ(rec(box)->envelope.chans, ENVEL_MAX_CHANS);
    EXPECT_TRUE(console_of(box).empty());
    object_free(box);

    std::vector<ChannelEntry> holes = {{true, {{"addpoints", {1., 1., 0}}}},
                                       {false, {}},
                                       {true, {{"addpoints", {"a", "b", "c"}}}},
                                       {true, {{"addpoints", {4., 4., 0}}}}};
    box = nx_box({}, holes);
    ASSERT_EQ(rec(box)->envelope.chans, 4);
    EXPECT_EQ(points(box, 0).size(), 1u);
    EXPECT_TRUE(points(box, 1).empty());
    EXPECT_TRUE(points(box, 2).empty());
    EXPECT_EQ(points(box, 3), (std::vector<Point>{{4, 4, 0, 0}}));
    object_free(box);

    // Every entry is a channel, dictionary or not: entries that are not
    // dictionaries are empty channels, at the end as well. An empty array
    // adds none.
    struct Case {
        Atoms array;
        int32_t chans;
    } cases[] = {{{1, "two", 3.5}, 3}, {{}, 1}};
    for (const Case &c : cases) {
        box = box_new("nx.envel", {{"chan", c.array}});
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(rec(box)->envelope.chans, c.chans) << c.array.size() << " entries";
        for (int ch = 0; ch < rec(box)->envelope.chans; ch++)
            EXPECT_TRUE(points(box, ch).empty()) << "channel " << ch;
        object_free(box);
    }
    box = nx_box({}, {{true, {{"addpoints", {1., 1., 0}}}}, {false, {}}, {false, {}}});
    ASSERT_EQ(rec(box)->envelope.chans, 3);
    EXPECT_EQ(points(box, 0).size(), 1u);
    EXPECT_TRUE(points(box, 2).empty());
    object_free(box);
}

TEST(Restore, EnvelIgnoresTheChannelKeyAndNxIgnoresTopLevelPoints)
{
    t_object *box = box_new("envel", {{"chan", {1, 2, 3}}, {"addpoints", {5., 1., 0}}});
    EXPECT_EQ(rec(box)->envelope.chans, 1);
    EXPECT_EQ(points(box), (std::vector<Point>{{5, 1, 0, 0}}));
    object_free(box);
    box = box_new("nx.envel", {{"addpoints", {5., 1., 0}}});
    EXPECT_TRUE(points(box).empty());
    object_free(box);
}
