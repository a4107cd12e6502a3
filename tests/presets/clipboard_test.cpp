// The module-wide clipboard: copy one channel, paste it into any box of
// either class, and the quit task that empties it.
#include "presets_env.h"

#include "state/state.h"

namespace presets_test {
namespace {

using hostra::app::PatchBox;

// Nothing in this fixture empties the clipboard, and it outlives the boxes. Every test therefore
// copies before its first paste and does not rely on what an earlier test left behind.
class Clipboard : public ::testing::Test {
protected:
    PatchBox *make(const char *cls,
                   std::vector<std::pair<const char *, std::vector<t_atom>>> e = {})
    {
        // A running number, unlike the size of boxes_, never repeats a name after free() has taken
        // a box off the list.
        PatchBox *b = make_box("clip" + std::to_string(serial_++), cls, std::move(e));
        if (b)
            boxes_.push_back(b);
        return b;
    }
    // Frees a box in the middle of a test. It leaves the list first, so TearDown does not free it
    // again. The box must have come from make(): for one that is not listed, find returns end(),
    // which erase does not accept.
    void free(PatchBox *b)
    {
        boxes_.erase(std::find(boxes_.begin(), boxes_.end(), b));
        patch().free_box(b);
    }
    void TearDown() override
    {
        for (PatchBox *b : boxes_)
            patch().free_box(b);
    }
    std::vector<PatchBox *> boxes_;
    int serial_ = 0;
};

// Allows only the rounding slack of EXPECT_DOUBLE_EQ, tighter than a blend test needs, because a
// paste carries the numbers over and computes nothing.
void expect_same_points(const Value &got, const std::vector<Point> &want)
{
    ASSERT_EQ(got.points.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_DOUBLE_EQ(got.points[i].x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(got.points[i].y, want[i].y) << i;
        EXPECT_EQ(got.points[i].flags, want[i].flags) << i;
        EXPECT_DOUBLE_EQ(got.points[i].curve, want[i].curve) << i;
    }
}

TEST_F(Clipboard, CopyOutlivesItsBoxAndPastesIntoAChannelOfTheOtherClass)
{
    PatchBox *e = make("envel", {{"mode", {long_atom(1)}}, {"autosustain", {long_atom(1)}}});
    ASSERT_TRUE(e);
    // Marks that autosustain would not have set survive the copy.
    send(e, "add_with_curve", {float_atom(0), float_atom(0), long_atom(2), float_atom(0)});
    send(e, "add_with_curve", {float_atom(250), float_atom(0.75), long_atom(1), float_atom(-0.5)});
    send(e, "add_with_curve", {float_atom(900), float_atom(0.25), long_atom(0), float_atom(0.3)});
    // The expected points are read from the box itself before it goes, so the paste is compared
    // with what the box held and not with what was sent to it.
    std::vector<Point> copied = value(e).points;
    ASSERT_EQ(copied.size(), 3u);
    send(e, "copy");
    // Freeing the source before the first paste proves that the clipboard holds its own copy and
    // no reference into the box.
    free(e);

    PatchBox *n = make("nx.envel", {{"chans", {long_atom(3)}}, {"mode", {long_atom(1)}}});
    ASSERT_TRUE(n);
    send(n, "setvalue",
         {long_atom(1), sym_atom("add"), float_atom(5), float_atom(0.5), long_atom(0)});
    send(n, "setvalue",
         {long_atom(2), sym_atom("add"), float_atom(7), float_atom(0.7), long_atom(0)});
    // The paste replaces the point at 7 in channel 2 rather than adding to it. Channel 1 is
    // checked as well, since a paste that ignored the address would land there.
    send(n, "setvalue", {long_atom(2), sym_atom("paste")});
    expect_same_points(value(n, 1), copied);
    expect_same_points(value(n, 0), {{5, 0.5, 0, 0}});
    // A second paste gives the same points again, into the displayed channel.
    send(n, "paste");
    expect_same_points(value(n, 0), copied);
}

// The box holds different points in each channel, so a copy that took the displayed channel or all
// of them would give a different list.
TEST_F(Clipboard, CopyTakesOnlyTheAddressedChannelAndLaterEditsDoNotReachIt)
{
    PatchBox *n = make("nx.envel", {{"chans", {long_atom(2)}}});
    ASSERT_TRUE(n);
    send(n, "setvalue",
         {long_atom(1), sym_atom("add"), float_atom(1), float_atom(0.1), long_atom(0)});
    send(n, "setvalue",
         {long_atom(2), sym_atom("add"), float_atom(2), float_atom(0.2), long_atom(0)});
    send(n, "setvalue",
         {long_atom(2), sym_atom("add"), float_atom(3), float_atom(0.3), long_atom(0)});
    send(n, "setvalue", {long_atom(2), sym_atom("copy")});
    // Clears the source after the copy. Were the clipboard tied to the channel, both pastes below
    // would come out empty.
    send(n, "setvalue", {long_atom(2), sym_atom("clear")});

    PatchBox *e = make("envel");
    ASSERT_TRUE(e);
    send(e, "paste");
    expect_same_points(value(e), {{2, 0.2, 0, 0}, {3, 0.3, 0, 0}});
    // Pasting into the channel that was copied makes it whole again.
    send(n, "setvalue", {long_atom(2), sym_atom("paste")});
    expect_same_points(value(n, 1), {{2, 0.2, 0, 0}, {3, 0.3, 0, 0}});
    expect_same_points(value(n, 0), {{1, 0.1, 0, 0}});
}

// An empty clipboard is still pasted: the target loses its points instead of keeping them. The
// first copy also overwrites with nothing whatever was on the clipboard before.
TEST_F(Clipboard, AnEmptyCopyOrTheQuitTaskMakesPasteEmptyTheChannel)
{
    PatchBox *source = make("envel");
    PatchBox *target = make("envel");
    ASSERT_TRUE(source && target);
    send(source, "copy"); // no points
    send(target, "add", {float_atom(4), float_atom(0.4), long_atom(0)});
    send(target, "paste");
    EXPECT_TRUE(value(target).points.empty());

    send(source, "add", {float_atom(4), float_atom(0.4), long_atom(0)});
    send(source, "copy");
    // The quit task is called directly, while boxes still exist. It must leave the clipboard in a
    // usable state, as the last copy and paste show, and must not touch the points of the source
    // box.
    envel_clipboard_quit(nullptr);
    // The target was emptied by the paste before, so it needs a point again, or the check below
    // would hold even if paste did nothing.
    send(target, "add", {float_atom(8), float_atom(0.8), long_atom(0)});
    send(target, "paste");
    EXPECT_TRUE(value(target).points.empty());
    // Copy works again after the quit task emptied the list.
    send(source, "copy");
    send(target, "paste");
    expect_same_points(value(target), {{4, 0.4, 0, 0}});
}

TEST_F(Clipboard, PasteIntoAChannelOutsideTheBoxChangesNothing)
{
    PatchBox *n = make("nx.envel", {{"chans", {long_atom(2)}}});
    ASSERT_TRUE(n);
    send(n, "setvalue",
         {long_atom(1), sym_atom("add"), float_atom(1), float_atom(0.1), long_atom(0)});
    // Fills the clipboard with a point that channel 2 lacks, so a paste that strayed there would
    // be seen.
    send(n, "copy");
    using target_fn = void (*)(void *, t_atom_long, long, t_atom *);
    // The routine is called directly with a channel index that counts from 0. In a box of two
    // channels, 2 is the first index past the end and -1 the one before the start.
    auto paste = hostra::app::routine_cast<target_fn>(
        hostra::app::class_routine(object_class(n->object), "target_paste"));
    ASSERT_TRUE(paste);
    paste(n->object, 2, 0, nullptr);
    paste(n->object, -1, 0, nullptr);
    expect_same_points(value(n, 0), {{1, 0.1, 0, 0}});
    expect_same_points(value(n, 1), {});
}

} // namespace
} // namespace presets_test
