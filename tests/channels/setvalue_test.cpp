// setvalue 0 while the outputs change the box: channels removed by a
// receiver during the walk are skipped, the rest still play, and no lock is
// held across an outlet call (the host's error-checking mutex would stop a
// relock in the hook).
#include "channels/channels_env.h"

namespace channels_test {
namespace {

TEST(SetvalueAll, SkipsChannelsRemovedWhileTheWalkRuns)
{
    struct {
        long shrink_to;
        std::vector<std::string> want;
    } cases[] = {
        // Channel 4 answers, then the box drops to two channels: channel 3
        // is gone, 2 and 1 still answer.
        {2,
         {"out 4 int 4", "out 0 float 0.4", "out 4 int 2", "out 0 float 0.2", "out 4 int 1",
          "out 0 float 0.1"}},
        {1, {"out 4 int 4", "out 0 float 0.4", "out 4 int 1", "out 0 float 0.1"}},
        // Growing instead adds channels that this walk does not visit.
        {8,
         {"out 4 int 4", "out 0 float 0.4", "out 4 int 3", "out 0 float 0.3", "out 4 int 2",
          "out 0 float 0.2", "out 4 int 1", "out 0 float 0.1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shrink_to);
        t_object *box = nx_box(4);
        for (int ch = 1; ch <= 4; ch++)
            send(box, "setvalue", {ch, 0., ch / 10.});
        bool done = false;
        on_outlet([&](t_object *from, long outlet) {
            if (from == box && outlet == 0 && !done) {
                done = true;
                attr_set(box, "chans", {(int)c.shrink_to});
            }
        });
        clear_log();
        send(box, "setvalue", {0, 5.});
        on_outlet(nullptr);
        EXPECT_EQ(log_lines(), c.want);
        EXPECT_EQ(rec(box)->envelope.chans, c.shrink_to);
        object_free(box);
    }
}

TEST(SetvalueAll, ClearDuringTheWalkEmptiesWhatIsLeft)
{
    // A receiver that empties every channel while channel 3 plays: the
    // channels still to come have nothing to send.
    t_object *box = nx_box(3);
    for (int ch = 1; ch <= 3; ch++) {
        send(box, "setvalue", {ch, 0., 0.5});
        send(box, "setvalue", {ch, 10., 1.});
    }
    on_outlet([&](t_object *from, long outlet) {
        if (from == box && outlet == 1)
            send(box, "clearchans");
    });
    clear_log();
    send(box, "setvalue", {0, "bang"});
    on_outlet(nullptr);
    std::vector<std::string> want = {"out 4 int 3", "out 1 float 0.5", "out 1 list 1 10"};
    EXPECT_EQ(log_lines(), want);
    object_free(box);
}

} // namespace
} // namespace channels_test
