// Playback walk through the host's dispatch: bang, next and lineout in line
// and curve format, sustain stops and resume, multichannel order, the atom
// limit of one list.
#include "output_env.h"

using namespace output_test;

namespace {

const long LIST_OUTLET = 1;
const long CHANNEL_OUTLET = 4;

// Outputs as text, one per call: "float 0" or "list 1 100 0.6 200", with
// "chan N" for the channel outlet.
std::vector<std::string> describe(const std::vector<Output> &out)
{
    // Each line is the selector, or "chan" for the channel outlet, followed by the call's numbers.
    // Ten significant digits are enough to tell the test values apart while hiding binary
    // rounding, so 0.1 prints as "0.1".
    std::vector<std::string> lines;
    for (const Output &o : out) {
        std::string line = o.outlet == CHANNEL_OUTLET ? "chan" : o.selector;
        for (double v : o.numbers()) {
            char buf[32];
            snprintf(buf, sizeof buf, " %.10g", v);
            line += buf;
        }
        // The origin float is expected without a prefix, so the tests also check that it leaves by
        // the list outlet. The same float from outlet 0 would read "outlet 0: float 0" and fail
        // the comparison.
        if (o.outlet != LIST_OUTLET && o.outlet != CHANNEL_OUTLET) {
            line = "outlet " + std::to_string(o.outlet) + ": " + line;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> play(envel_box *x, const char *sel, std::vector<t_atom> atoms = {})
{
    // Drops what earlier messages sent, so the lines returned belong to this message alone. It
    // clears the console record too.
    take(x);
    send_atoms(x, sel, atoms);
    return describe(take(x));
}

using Lines = std::vector<std::string>;

// Each list entry is a value and the distance in x from the point before, with the curve as a
// third atom in mode 1. The example's x of 0, 100 and 300 give times 100 and 200, then the sustain
// point stops the walk. next sends the rest, 700 - 300 = 400. With outputmode 1 the origin joins
// the list with time 0 instead of going out as a float.
TEST(Playback, WorkedExampleInEveryFormatThenNext)
{
    struct Case {
        int mode, outputmode;
        Lines bang, next;
    };
    const Case table[] = {
        {0, 0, {"float 0", "list 1 100 0.6 200"}, {"list 0 400"}},
        {0, 1, {"list 0 0 1 100 0.6 200"}, {"list 0 400"}},
        {1, 0, {"float 0", "list 1 100 0.5 0.6 200 -0.3"}, {"list 0 400 0.2"}},
        {1, 1, {"list 0 0 0 1 100 0.5 0.6 200 -0.3"}, {"list 0 400 0.2"}},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " outputmode " << c.outputmode);
        envel_box *x =
            make_box("envel", {{"mode", (double)c.mode}, {"outputmode", (double)c.outputmode}});
        add_example_points(x);
        EXPECT_EQ(play(x, "bang"), c.bang);
        // The index is that of the sustain point already sent, from which next measures its first
        // time; 0 means the next walk starts from the origin.
        EXPECT_EQ(x->envelope.channels[0].resume_index, 2);
        EXPECT_EQ(play(x, "next"), c.next);
        EXPECT_EQ(x->envelope.channels[0].resume_index, 0);
        // Back at the start, next plays as bang does.
        EXPECT_EQ(play(x, "next"), c.bang);
        object_free(x);
    }
}

TEST(Playback, SinglePointEnvelope)
{
    envel_box *x = make_box("envel");
    add_point(x, 50, 0.4);
    EXPECT_EQ(play(x, "bang"), Lines({"float 0.4"}));
    set_attr(x, "outputmode", 1);
    // The point lies at x 50, yet its time is 0: the origin has no point before it to measure
    // from.
    EXPECT_EQ(play(x, "bang"), Lines({"list 0.4 0"}));
    set_attr(x, "mode", 1);
    EXPECT_EQ(play(x, "bang"), Lines({"list 0.4 0 0"}));
    object_free(x);
}

TEST(Playback, SustainMarksOnTheFirstAndLastPoints)
{
    envel_box *x = make_box("envel");
    add_point(x, 0, 0.1, 0, ENVEL_SUSTAIN); // never tested: the walk starts here
    add_point(x, 10, 0.2);
    add_point(x, 30, 0.3, 0, ENVEL_SUSTAIN);
    EXPECT_EQ(play(x, "bang"), Lines({"float 0.1", "list 0.2 10 0.3 20"}));
    // An unmarked last point would have set this to 0. The sustain mark holds the walk here even
    // though no point follows.
    EXPECT_EQ(x->envelope.channels[0].resume_index, 2);
    // Resuming at the last point: nothing left to send, back to the start.
    EXPECT_EQ(play(x, "next"), Lines({}));
    EXPECT_EQ(x->envelope.channels[0].resume_index, 0);
    object_free(x);
}

TEST(Playback, TwoSustainPointsNeedTwoNexts)
{
    envel_box *x = make_box("envel");
    add_point(x, 0, 0);
    add_point(x, 10, 1, 0, ENVEL_SUSTAIN);
    add_point(x, 20, 0.5, 0, ENVEL_SUSTAIN);
    add_point(x, 40, 0);
    EXPECT_EQ(play(x, "bang"), Lines({"float 0", "list 1 10"}));
    // The point a walk resumes from is not tested for sustain again, or next would never get past
    // x 10. It sends 20 - 10 = 10 and stops at the second mark.
    EXPECT_EQ(play(x, "next"), Lines({"list 0.5 10"}));
    EXPECT_EQ(play(x, "next"), Lines({"list 0 20"}));
    EXPECT_EQ(x->envelope.channels[0].resume_index, 0);
    object_free(x);
}

TEST(Playback, NextAfterPointsWereRemovedSendsNothingAndKeepsItsPlace)
{
    envel_box *x = make_box("envel");
    add_point(x, 0, 0);
    add_point(x, 10, 1);
    add_point(x, 20, 0.5, 0, ENVEL_SUSTAIN);
    add_point(x, 40, 0);
    play(x, "bang");
    ASSERT_EQ(x->envelope.channels[0].resume_index, 2);
    // Takes away the sustain point and the one behind it. Two points remain, so the saved index 2
    // now lies past the end of the list.
    send(x, "clear", {long_atom(3), long_atom(2)});
    EXPECT_EQ(play(x, "next"), Lines({}));
    EXPECT_EQ(play(x, "next"), Lines({}));
    // next neither clamps nor resets an index outside the list, however often it is sent; it stays
    // silent until a bang starts over.
    EXPECT_EQ(x->envelope.channels[0].resume_index, 2);
    send(x, "clear");
    EXPECT_EQ(play(x, "next"), Lines({}));
    EXPECT_EQ(play(x, "bang"), Lines({}));
    // A walk from the start sets it back.
    add_point(x, 5, 0.5);
    EXPECT_EQ(play(x, "bang"), Lines({"float 0.5"}));
    EXPECT_EQ(x->envelope.channels[0].resume_index, 0);
    object_free(x);
}

TEST(Playback, LineoutChoosesTheChannel)
{
    envel_box *single = make_box("envel");
    add_point(single, 0, 0.5);
    // The argument counts channels from 1. On a box with one channel, no argument and 0 play that
    // channel as 1 does, while 2 and -1 are out of range and send nothing.
    EXPECT_EQ(play(single, "lineout"), Lines({"float 0.5"}));
    EXPECT_EQ(play(single, "lineout", {long_atom(0)}), Lines({"float 0.5"}));
    EXPECT_EQ(play(single, "lineout", {long_atom(1)}), Lines({"float 0.5"}));
    EXPECT_EQ(play(single, "lineout", {long_atom(2)}), Lines({}));
    EXPECT_EQ(play(single, "lineout", {long_atom(-1)}), Lines({}));
    object_free(single);

    envel_box *x = make_box("nx.envel", {{"chans", 4}});
    // The target index counts from 0, so index 1 here is the channel that lineout and the channel
    // outlet call 2.
    send_target(x, "target_list", 1, {float_atom(0), float_atom(0.25)});
    send_target(x, "target_list", 1, {float_atom(10), float_atom(0.75)});
    EXPECT_EQ(play(x, "lineout", {long_atom(2)}), Lines({"chan 2", "float 0.25", "list 0.75 10"}));
    EXPECT_EQ(play(x, "lineout", {long_atom(5)}), Lines({}));
    EXPECT_EQ(play(x, "lineout", {long_atom(1 << 30)}), Lines({}));
    take(x);
    send_target(x, "target_bang", 1, {});
    EXPECT_EQ(describe(take(x)), Lines({"chan 2", "float 0.25", "list 0.75 10"}));
    send_target(x, "target_lineout", 9, {});
    send_target(x, "target_next", -1, {});
    EXPECT_TRUE(take(x).empty());
    object_free(x);
}

TEST(Playback, MultichannelBangPlaysEveryChannelInOrder)
{
    envel_box *x = make_box("nx.envel", {{"chans", 3}});
    send_target(x, "target_list", 0, {float_atom(0), float_atom(0.1)});
    send_target(x, "target_list", 2, {float_atom(0), float_atom(0.3)});
    send_target(x, "target_list", 2, {float_atom(5), float_atom(0.4)});
    // The empty channel 2 sends nothing, not even its number.
    EXPECT_EQ(play(x, "bang"), Lines({"chan 1", "float 0.1", "chan 3", "float 0.3", "list 0.4 5"}));
    take(x);
    // No sustain point stopped channel 3, so its resume index is 0 and next plays it whole,
    // channel number included.
    send_target(x, "target_next", 2, {});
    EXPECT_EQ(describe(take(x)), Lines({"chan 3", "float 0.3", "list 0.4 5"}));
    object_free(x);
}

TEST(Playback, MultichannelBangStopsWhenAReceiverDropsChannels)
{
    envel_box *x = make_box("nx.envel", {{"chans", 4}});
    for (int ch = 0; ch < 4; ch++) {
        send_target(x, "target_list", ch, {float_atom(0), float_atom(ch * 0.1)});
    }
    take(x);
    // Downstream of channel 1's output, the patch shrinks the box to one
    // channel: channels 2 to 4 are gone and must not be played.
    on_output() = [x](const Output &o) {
        if (o.box == (t_object *)x && o.selector == "float") {
            set_attr(x, "chans", 1);
        }
    };
    send(x, "bang");
    // The hook holds a pointer to this box, so it must be gone before the box is freed.
    on_output() = nullptr;
    EXPECT_EQ(describe(take(x)), Lines({"chan 1", "float 0"}));
    EXPECT_EQ(x->envelope.chans, 1);
    object_free(x);
}

TEST(Playback, LongEnvelopeIsCutToWholePointsAndNextPlaysOn)
{
    struct Case {
        int mode;
        long per_point;
    };
    for (const Case &c : {Case{0, 2}, Case{1, 3}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // More than one list can hold in either mode, but fewer than two lists' worth: 19999
        // points follow the origin, leaving 3616 for next in mode 0 and 9077 in mode 1.
        const long points = 20000;
        envel_box *x = make_box("envel", {{"mode", (double)c.mode}, {"domain", 1e6}});
        // Added from the last: each goes in at the front of the list.
        for (long i = points - 1; i >= 0; i--) {
            add_point(x, (double)i, (double)(i % 7), 0.5);
        }
        take(x);
        send(x, "bang");
        std::vector<Output> out = take(x);
        ASSERT_EQ(out.size(), 2u); // origin float, then the list
        // Integer division keeps points whole: 32767 / 2 = 16383 and 32767 / 3 = 10922, which is
        // 32766 atoms in both modes.
        long fit = 32767 / c.per_point;
        ASSERT_EQ((long)out[1].atoms.size(), fit * c.per_point);
        EXPECT_LE(out[1].atoms.size(), 32767u);
        // The last point sent is point fit (the origin was point 0).
        std::vector<double> v = out[1].numbers();
        // Values repeat every 7 points, so a list that is off by one point shows a wrong value. In
        // mode 0 the last is 16383 % 7 = 3, and the time after it is 1 because the points are 1
        // apart.
        EXPECT_EQ(v[(fit - 1) * c.per_point], (double)(fit % 7));
        EXPECT_EQ(v[(fit - 1) * c.per_point + 1], 1);
        // next continues after the last point sent, up to the end.
        take(x);
        send(x, "next");
        out = take(x);
        // Counts the points sent after the origin, which went out as a float and is not in the
        // list.
        long sent = fit;
        while (!out.empty()) {
            ASSERT_EQ(out.size(), 1u);
            v = out[0].numbers();
            EXPECT_EQ(v[0], (double)((sent + 1) % 7));
            sent += (long)v.size() / c.per_point;
            // Index 0 means the end was reached. Another next would start from the origin again
            // and send two outputs, failing the size check above.
            if (x->envelope.channels[0].resume_index == 0) {
                break;
            }
            send(x, "next");
            out = take(x);
        }
        EXPECT_EQ(sent, points - 1);
        EXPECT_EQ(x->envelope.channels[0].resume_index, 0);
        object_free(x);
    }
}

// The warning names what went out: whole points, not the outlet's limit.
TEST(Playback, CutIsReportedOnTheConsoleWithWhatWasSent)
{
    // With outputmode 0 the origin is outside the list, so one more point is needed before the
    // cut: 16385 points leave 16384 for the list, or 32768 atoms, one over 32767. With outputmode
    // 1 the origin counts, and 16384 points already make 32768.
    struct Case {
        int mode, outputmode;
        long points; // the least that is cut
        const char *warning;
    } cases[] = {
        {0, 0, 16385, "playback list cut to 32766 atoms (16383 points)"},
        {0, 1, 16384, "playback list cut to 32766 atoms (16383 points)"},
        {1, 0, 10924, "playback list cut to 32766 atoms (10922 points)"},
        {1, 1, 10923, "playback list cut to 32766 atoms (10922 points)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.warning);
        envel_box *x = make_box(
            "envel",
            {{"domain", 1e6}, {"mode", (double)c.mode}, {"outputmode", (double)c.outputmode}});
        for (long i = c.points - 1; i >= 0; i--) {
            add_point(x, (double)i, 0);
        }
        clear_log();
        send(x, "bang");
        // Read before take, which would clear the warnings along with the outputs.
        EXPECT_EQ(warnings(), std::vector<std::string>({c.warning}));
        std::vector<Output> out = take(x);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().atoms.size(), 32766u);
        // One point fewer fits exactly.
        send(x, "clear", {long_atom(0)});
        clear_log();
        send(x, "bang");
        // The point that was first is gone and the next one is the origin, so the list comes to
        // exactly 32766 atoms and nothing is cut.
        EXPECT_TRUE(warnings().empty());
        object_free(x);
    }
}

TEST(Playback, RefusedAllocationSendsNothing)
{
    envel_box *x = make_box("envel");
    add_point(x, 0, 0);
    add_point(x, 1, 1);
    take(x);
    // Makes the next allocation fail; 0 below turns this off again. Not even the origin float may
    // go out, so the walk must have its memory before it sends anything.
    hostra::sysmem_fail_nth(1);
    send(x, "bang");
    hostra::sysmem_fail_nth(0);
    EXPECT_TRUE(take(x).empty());
    // The refused bang leaves the envelope and its place intact, so the same message now plays in
    // full.
    EXPECT_EQ(play(x, "bang"), Lines({"float 0", "list 1 1"}));
    object_free(x);
}

} // namespace
