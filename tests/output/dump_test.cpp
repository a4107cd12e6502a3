// Dumps and the point query through the host's dispatch: dump, listdump and
// nth, to the dump outlet or a named receiver, per channel in nx.envel.
#include "output_env.h"

#include <float.h>
#include <math.h>

#include <cmath>

using namespace output_test;

namespace {

// Outlet numbers as the tests below expect them. The channel outlet is seen only with nx.envel,
// where it announces the channel whose lists follow.
const long FLOAT_OUTLET = 0;
const long DUMP_OUTLET = 2;
const long CHANNEL_OUTLET = 4;

// The second and third points carry curves, so a dump shows whether curves are included. The y of
// 0.6 has no exact single-precision form, which the nth test relies on.
void add_three_points(envel_box *x)
{
    add_point(x, 0, 0, 0);
    add_point(x, 100, 1, 0.5);
    add_point(x, 300, 0.6, -0.3);
}

using Values = std::vector<double>;

// (outlet, numbers) of each output of x; clears the record.
std::vector<std::pair<long, Values>> outputs(envel_box *x)
{
    std::vector<std::pair<long, Values>> v;
    for (const Output &o : take(x)) {
        // Selector and atom types are dropped here, so comparisons made through outputs() do not
        // cover them; ListsLeaveWithTheListSelectorAsFloats does.
        v.push_back({o.outlet, o.numbers()});
    }
    return v;
}

using Seen = std::vector<std::pair<long, Values>>;

// The mode decides the shape of a dump: triplets of x, y and curve in mode 1, pairs of x and y in
// mode 0. Going to 0 and back shows that the curves are only left out of the output and not
// erased.
TEST(Dump, OneListPerPointWithCurvesOnlyInCurveMode)
{
    envel_box *x = make_box("envel", {{"mode", 1}});
    add_three_points(x);
    // Discards whatever adding the points sent, so that the next comparison sees the dump alone.
    take(x);
    send(x, "dump");
    EXPECT_EQ(outputs(x), Seen({{DUMP_OUTLET, {0, 0, 0}},
                                {DUMP_OUTLET, {100, 1, 0.5}},
                                {DUMP_OUTLET, {300, 0.6, -0.3}}}));
    send(x, "listdump");
    EXPECT_EQ(outputs(x), Seen({{DUMP_OUTLET, {0, 0, 0, 100, 1, 0.5, 300, 0.6, -0.3}}}));
    set_attr(x, "mode", 0);
    take(x);
    send(x, "dump");
    EXPECT_EQ(outputs(x),
              Seen({{DUMP_OUTLET, {0, 0}}, {DUMP_OUTLET, {100, 1}}, {DUMP_OUTLET, {300, 0.6}}}));
    send(x, "listdump");
    EXPECT_EQ(outputs(x), Seen({{DUMP_OUTLET, {0, 0, 100, 1, 300, 0.6}}}));
    // The stored curves stay.
    set_attr(x, "mode", 1);
    take(x);
    send(x, "listdump");
    EXPECT_EQ(outputs(x), Seen({{DUMP_OUTLET, {0, 0, 0, 100, 1, 0.5, 300, 0.6, -0.3}}}));
    object_free(x);
}

// Both coordinates are whole numbers, the case in which a value might leave as a long; they must
// still be floats.
TEST(Dump, ListsLeaveWithTheListSelectorAsFloats)
{
    envel_box *x = make_box("envel");
    add_point(x, 2, 1);
    take(x);
    send(x, "dump");
    std::vector<Output> out = take(x);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].selector, "list");
    for (const t_atom &a : out[0].atoms) {
        EXPECT_EQ(a.a_type, A_FLOAT);
    }
    object_free(x);
}

// Sends all three queries before reading the record once, so an output from any of them fails the
// test.
TEST(Dump, EmptyChannelSendsNoList)
{
    envel_box *x = make_box("envel");
    take(x);
    send(x, "dump");
    send(x, "listdump");
    send(x, "nth", {long_atom(0)});
    EXPECT_TRUE(take(x).empty());
    object_free(x);
}

// Targets count channels from 0, while the number sent to the channel outlet counts from 1: target
// 2 is announced as 3. The number comes once ahead of a channel's lists, even when dump sends
// several of them.
TEST(Dump, MultichannelDumpsEveryChannelAfterItsNumber)
{
    envel_box *x = make_box("nx.envel", {{"chans", 3}});
    // Channels of 2, 3 and 1 points.
    send_target(x, "target_list", 0, {float_atom(0), float_atom(0.1)});
    send_target(x, "target_list", 0, {float_atom(1), float_atom(0.2)});
    for (int i = 0; i < 3; i++) {
        send_target(x, "target_list", 1, {float_atom(i * 10.0), float_atom(0.5)});
    }
    send_target(x, "target_list", 2, {float_atom(7), float_atom(0.7)});
    take(x);
    send(x, "listdump");
    EXPECT_EQ(outputs(x), Seen({{CHANNEL_OUTLET, {1}},
                                {DUMP_OUTLET, {0, 0.1, 1, 0.2}},
                                {CHANNEL_OUTLET, {2}},
                                {DUMP_OUTLET, {0, 0.5, 10, 0.5, 20, 0.5}},
                                {CHANNEL_OUTLET, {3}},
                                {DUMP_OUTLET, {7, 0.7}}}));
    send(x, "dump");
    EXPECT_EQ(outputs(x), Seen({{CHANNEL_OUTLET, {1}},
                                {DUMP_OUTLET, {0, 0.1}},
                                {DUMP_OUTLET, {1, 0.2}},
                                {CHANNEL_OUTLET, {2}},
                                {DUMP_OUTLET, {0, 0.5}},
                                {DUMP_OUTLET, {10, 0.5}},
                                {DUMP_OUTLET, {20, 0.5}},
                                {CHANNEL_OUTLET, {3}},
                                {DUMP_OUTLET, {7, 0.7}}}));
    send_target(x, "target_dump", 2, {});
    EXPECT_EQ(outputs(x), Seen({{CHANNEL_OUTLET, {3}}, {DUMP_OUTLET, {7, 0.7}}}));
    send_target(x, "target_listdump", 1, {long_atom(5)}); // not a symbol: the outlet
    EXPECT_EQ(outputs(x), Seen({{CHANNEL_OUTLET, {2}}, {DUMP_OUTLET, {0, 0.5, 10, 0.5, 20, 0.5}}}));
    // Channels 3 and -2 do not exist in a box of three, and not even a channel number may be sent
    // for them.
    send_target(x, "target_dump", 3, {});
    send_target(x, "target_listdump", -2, {});
    EXPECT_TRUE(take(x).empty());
    object_free(x);
}

// A receiver can change the box while a dump is still running. Here the first point's list makes
// it drop the channel being dumped, so the dump has to notice this after each output and leave out
// the other three points.
TEST(Dump, DumpStopsWhenAReceiverDropsTheChannel)
{
    envel_box *x = make_box("nx.envel", {{"chans", 2}});
    for (int i = 0; i < 4; i++) {
        send_target(x, "target_list", 1, {float_atom(i), float_atom(0.5)});
    }
    take(x);
    on_output() = [x](const Output &o) {
        // The channel number leaves by another outlet and does not trigger the change, so exactly
        // one point gets out first.
        if (o.box == (t_object *)x && o.outlet == DUMP_OUTLET) {
            set_attr(x, "chans", 1);
        }
    };
    send_target(x, "target_dump", 1, {});
    // The hook captures x, so it must be gone before the box is freed.
    on_output() = nullptr;
    EXPECT_EQ(outputs(x), Seen({{CHANNEL_OUTLET, {2}}, {DUMP_OUTLET, {0, 0.5}}}));
    object_free(x);
}

// Messages that reached named receivers, as "NAME: sel n n ...".
struct Receivers {
    std::vector<std::string> got;
    // Owned here and freed by the destructor, which ends the listening.
    std::vector<t_object *> objects;
    void listen(const char *name)
    {
        // The callback keeps a pointer to this object, so a Receivers must stay where it is once
        // listen has been called.
        objects.push_back(hostra::app::receiver_new(
            gensym(name), [this](t_symbol *s, t_symbol *sel, long argc, const t_atom *argv) {
                std::string line = std::string(s->s_name) + ": " + sel->s_name;
                for (long i = 0; i < argc; i++) {
                    char buf[32];
                    // %g prints up to six significant digits, enough for the values compared here,
                    // such as 21844, and always short enough for the buffer.
                    snprintf(buf, sizeof buf, " %g", atom_getfloat(argv + i));
                    line += buf;
                }
                got.push_back(line);
            }));
    }
    ~Receivers()
    {
        for (t_object *o : objects) {
            hostra::app::receiver_free(o);
        }
    }
};

// With a receiver name the lists bypass the outlets, and the channel numbers are left out
// altogether, so a receiver cannot tell from the messages where one channel ends.
TEST(Dump, NamedReceiversGetEveryListAndNoChannelNumber)
{
    envel_box *x = make_box("nx.envel", {{"chans", 2}});
    send_target(x, "target_list", 0, {float_atom(0), float_atom(0.5)});
    send_target(x, "target_list", 0, {float_atom(10), float_atom(1)});
    send_target(x, "target_list", 1, {float_atom(3), float_atom(0.25)});
    Receivers r;
    r.listen("points");
    r.listen("points"); // two receivers share the name
    take(x);
    send(x, "dump", {[] {
             t_atom a;
             atom_setsym(&a, gensym("points"));
             return a;
         }()});
    // Both receivers get a list before the next one is sent, hence the pairs.
    EXPECT_EQ(r.got, std::vector<std::string>({"points: list 0 0.5", "points: list 0 0.5",
                                               "points: list 10 1", "points: list 10 1",
                                               "points: list 3 0.25", "points: list 3 0.25"}));
    EXPECT_TRUE(take(x).empty());
    r.got.clear();
    t_atom name;
    atom_setsym(&name, gensym("points"));
    send_target(x, "target_listdump", 0, {name});
    EXPECT_EQ(r.got, std::vector<std::string>(2, "points: list 0 0.5 10 1"));
    // Nothing bound to the name: nothing at all.
    atom_setsym(&name, gensym("nobody_listens"));
    // A name without listeners does not fall back to the dump outlet.
    send(x, "dump", {name});
    send(x, "listdump", {name});
    EXPECT_TRUE(take(x).empty());
    object_free(x);
}

// Points count from 0. With four points, 4 and -1 are out of range and send nothing, not a 0. The
// stored doubles pass through single precision, so 0.6 comes out as 0.6000000238418579.
TEST(Nth, SendsTheSinglePrecisionValueOfOnePoint)
{
    envel_box *x = make_box("envel");
    add_three_points(x);
    add_point(x, 400, 0.1);
    struct Case {
        t_atom_long n;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {0, {0}}, {2, {0.6000000238418579}}, {3, {0.10000000149011612}}, {4, {}}, {-1, {}},
    };
    for (const Case &c : cases) {
        take(x);
        send(x, "nth", {long_atom(c.n)});
        std::vector<Output> out = take(x);
        // The expected list holds one value or none, so its size also says whether there is an
        // output at all.
        ASSERT_EQ(out.size(), c.expected.size()) << "nth " << c.n;
        for (size_t i = 0; i < out.size(); i++) {
            EXPECT_EQ(out[i].outlet, FLOAT_OUTLET);
            EXPECT_EQ(out[i].numbers()[0], c.expected[i]) << "nth " << c.n;
        }
    }
    send_target(x, "target_nth", 0, {long_atom(1)});
    EXPECT_EQ(outputs(x), Seen({{FLOAT_OUTLET, {1}}}));
    // The first atom is read as a long: a float by its whole part, a symbol
    // as 0. Without atoms nothing is asked.
    t_atom name;
    atom_setsym(&name, gensym("foo"));
    send_target(x, "target_nth", 0, {float_atom(2.9)});
    EXPECT_EQ(outputs(x), Seen({{FLOAT_OUTLET, {0.6000000238418579}}}));
    send_target(x, "target_nth", 0, {name});
    EXPECT_EQ(outputs(x), Seen({{FLOAT_OUTLET, {0}}}));
    send_target(x, "target_nth", 0, {});
    EXPECT_TRUE(take(x).empty());
    object_free(x);
}

// Rounding to nearest, as the hardware converts: only values at or beyond
// the midpoint above the largest float become infinite.
TEST(Nth, RoundsToSinglePrecisionAsTheHardwareDoes)
{
    // Halfway between FLT_MAX, 0x1.fffffep127, and 2 to the 128th, the next step if the exponent
    // went that far. A tie rounds to even, which here means up, so the midpoint itself becomes
    // infinite while the double just below it gives FLT_MAX.
    const double midpoint = 0x1.ffffffp127;
    const struct {
        double y, expected;
    } cases[] = {
        {3.4028235e38, 3.4028234663852886e38},
        {-3.4028235e38, -3.4028234663852886e38},
        {(double)FLT_MAX, (double)FLT_MAX},
        {std::nextafter(midpoint, 0.), (double)FLT_MAX},
        {midpoint, INFINITY},
        {-midpoint, -INFINITY},
        {1e300, INFINITY},
        {-1e300, -INFINITY},
        {0.1, 0.10000000149011612},
        {1e-50, 0},
    };
    envel_box *x = make_box("envel");
    for (const auto &c : cases) {
        // Leaves the new point as the only one, so that index 0 always means the current case.
        send(x, "clear");
        add_point(x, 0, c.y);
        take(x);
        send(x, "nth", {long_atom(0)});
        std::vector<Output> out = take(x);
        ASSERT_EQ(out.size(), 1u) << c.y;
        // Printed in hexadecimal because the midpoint and its neighbour can look alike in a short
        // decimal form.
        EXPECT_EQ(out[0].numbers()[0], c.expected) << std::hexfloat << c.y;
    }
    object_free(x);
}

// In mode 1 a point takes three atoms, and the two destinations have different limits. The cut has
// to fall between points, so that a receiver reading triplets never gets part of one.
TEST(ListDump, LongChannelIsCutToWholePoints)
{
    const long points = 25000; // 75000 atoms in curve mode
    // The domain is widened so that x values up to 24999 fit.
    envel_box *x = make_box("envel", {{"mode", 1}, {"domain", 1e6}});
    // Added from the right, so each point belongs before all those already there and the dump must
    // follow x, not the order of arrival.
    for (long i = points - 1; i >= 0; i--) {
        add_point(x, (double)i, 0.5, 0.25);
    }
    Receivers r;
    r.listen("long_dump");
    clear_log();
    t_atom name;
    atom_setsym(&name, gensym("long_dump"));
    send(x, "listdump", {name});
    ASSERT_EQ(r.got.size(), 1u);
    // 65535 is exactly 3 times 21845, so here whole points fill the limit without a remainder.
    EXPECT_EQ(warnings(), std::vector<std::string>({"listdump cut to 65535 atoms (21845 points)"}));
    // 21845 whole triplets: the last one is the point at x = 21844.
    size_t atoms = 0;
    // Every atom is written with a space before it, so counting spaces counts atoms.
    for (char c : r.got[0]) {
        atoms += c == ' ';
    }
    EXPECT_EQ(atoms - 1, 65535u); // "long_dump: list" has one space before the atoms
    EXPECT_NE(r.got[0].find(" 21844 0.5 0.25"), std::string::npos);
    EXPECT_EQ(r.got[0].find(" 21845 "), std::string::npos);

    // The dump outlet counts atoms in a signed 16-bit number: 10922 triplets.
    clear_log();
    send(x, "listdump");
    // 32767 divided by 3 leaves a remainder of 1, so one atom of the limit stays unused: 3 times
    // 10922 is 32766.
    EXPECT_EQ(warnings(), std::vector<std::string>({"listdump cut to 32766 atoms (10922 points)"}));
    std::vector<Output> out = take(x);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].atoms.size(), 32766u);
    // The last triplet starts three atoms before the end; its x is 10921 because points count from
    // 0.
    EXPECT_EQ(atom_getfloat(&out[0].atoms[32766 - 3]), 10921);
    object_free(x);
}

} // namespace
