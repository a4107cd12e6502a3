// The channel array's size: what shrinking does to the mouse references,
// the display and hover channels and the ordered flag; what a failed
// allocation leaves; and the resize routine's own limits.
#include "channels/channels_env.h"

#include "channels/channel_array.h"

namespace channels_test {
namespace {

// Four channels, channel k (0-based) holding k + 1 points.
t_object *filled_box()
{
    t_object *box = nx_box(4);
    for (int ch = 1; ch <= 4; ch++)
        for (int i = 0; i < ch; i++)
            send(box, "setvalue", {ch, 10. * i, 0.5});
    return box;
}

TEST(Resize, ShrinkClearsMouseReferencesIntoRemovedChannelsOnly)
{
    enum Which { GRABBED, ACTIVE, HOVER };
    struct {
        Which which;
        long ch; // channel of the referenced point
        bool cleared;
    } cases[] = {
        {GRABBED, 3, true},  {ACTIVE, 2, true},  {HOVER, 3, true},
        {GRABBED, 1, false}, {ACTIVE, 0, false}, {HOVER, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "reference " << c.which << " into channel " << c.ch);
        t_object *box = filled_box();
        envel_box *x = rec(box);
        envelpair *p = point_at(box, c.ch, 0);
        envelpair **field = c.which == GRABBED  ? &x->mouse.grabbed_point
                            : c.which == ACTIVE ? &x->mouse.active_point
                                                : &x->mouse.hover_point;
        *field = p;
        ASSERT_EQ(attr_set(box, "chans", {2}), ERR_NONE);
        EXPECT_EQ(x->envelope.chans, 2);
        EXPECT_EQ(*field, c.cleared ? nullptr : p);
        object_free(box);
    }
}

TEST(Resize, ShrinkKeepsTheFirstChannelsAndTheirPoints)
{
    t_object *box = filled_box();
    envelpair *kept = point_at(box, 1, 1);
    attr_set(box, "chans", {2});
    ASSERT_EQ(rec(box)->envelope.chans, 2);
    EXPECT_EQ(point_count(box, 0), 1);
    EXPECT_EQ(point_count(box, 1), 2);
    EXPECT_EQ(point_at(box, 1, 1), kept); // the same object, not a copy
    attr_set(box, "chans", {3});
    EXPECT_EQ(point_count(box, 2), 0);
    EXPECT_EQ(rec(box)->envelope.channels[2].resume_index, 0);
    object_free(box);
}

TEST(Resize, ShrinkMovesDisplayAndHoverChannelsIntoRange)
{
    struct {
        int32_t display, hover;
        long chans;
        int32_t want_display, want_hover;
    } cases[] = {
        {3, 2, 2, 1, -1}, // both removed
        {2, 1, 3, 2, 1},  // both kept
        {0, 3, 1, 0, -1},
        {3, -1, 1, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "display " << c.display << " hover " << c.hover << " to "
                                        << c.chans << " channels");
        t_object *box = filled_box();
        rec(box)->envelope.displaychan = c.display;
        rec(box)->mouse.hover_channel = c.hover;
        attr_set(box, "chans", {(int)c.chans});
        EXPECT_EQ(rec(box)->envelope.displaychan, c.want_display);
        EXPECT_EQ(rec(box)->mouse.hover_channel, c.want_hover);
        object_free(box);
    }
}

TEST(Resize, OrderIsKeptPerChannelAndAChannelGrownAgainStartsOrdered)
{
    t_object *box = filled_box();
    // set moves point 0 of channel 4 to x 30, right of its neighbours.
    send(box, "setvalue", {4, "set", 30., 0.5});
    ASSERT_GT(point_at(box, 3, 0)->x, point_at(box, 3, 1)->x);
    EXPECT_FALSE(rec(box)->envelope.channels[3].ordered);
    for (long ch = 0; ch < 3; ch++) {
        EXPECT_TRUE(rec(box)->envelope.channels[ch].ordered) << "channel " << ch;
    }
    attr_set(box, "chans", {3});
    attr_set(box, "chans", {4});
    EXPECT_TRUE(rec(box)->envelope.channels[3].ordered);
    object_free(box);
}

TEST(Resize, FailedGrowthKeepsTheOldChannels)
{
    // Growing 1 to 4 channels takes the array and three lists; the nth
    // allocation fails for n = 1, 2, ... until one run gets them all.
    bool grew = false;
    for (long n = 1; n <= 20 && !grew; n++) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
        t_object *box = nx_box(1);
        send(box, "add", {0., 0.25});
        send(box, "add", {5., 0.75});
        hostra::sysmem_fail_nth(n);
        attr_set(box, "chans", {4});
        hostra::sysmem_fail_nth(0);
        envel_box *x = rec(box);
        grew = x->envelope.chans == 4;
        if (!grew) {
            EXPECT_EQ(x->envelope.chans, 1);
        } else {
            EXPECT_GT(n, 3) << "four allocations at least";
            for (long ch = 1; ch < 4; ch++)
                EXPECT_EQ(point_count(box, ch), 0);
        }
        ASSERT_EQ(point_count(box, 0), 2);
        EXPECT_EQ(point_at(box, 0, 1)->y, 0.75);
        // The box goes on working: a later growth succeeds.
        attr_set(box, "chans", {2});
        EXPECT_EQ(x->envelope.chans, 2);
        object_free(box);
    }
    EXPECT_TRUE(grew);
}

TEST(Resize, RoutineRefusesCountsOutsideOneTo64)
{
    t_object *box = filled_box();
    envel_box *x = rec(box);
    const long refused[] = {0, -1, 65, 1000};
    for (long n : refused) {
        SCOPED_TRACE(n);
        envel_lock(x);
        EXPECT_NE(envel_channels_resize(x, n), 0);
        envel_unlock(x);
        EXPECT_EQ(x->envelope.chans, 4);
        EXPECT_EQ(point_count(box, 3), 4);
    }
    envel_lock(x);
    EXPECT_EQ(envel_channels_resize(x, 64), 0);
    EXPECT_EQ(envel_channels_resize(x, 64), 0);
    envel_unlock(x);
    EXPECT_EQ(x->envelope.chans, 64);
    EXPECT_EQ(point_count(box, 63), 0);
    EXPECT_EQ(point_count(box, 3), 4);
    object_free(box);
}

} // namespace
} // namespace channels_test
