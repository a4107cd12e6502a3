// The lines a box writes into the host's preset buffer: order, message
// names, atom kinds and counts.
#include "presets_env.h"

#include <cmath>

namespace presets_test {
namespace {

using hostra::app::PatchBox;

// Collects what a box writes when it is asked to store itself. The box finds the buffer through
// the object bound to the symbol _preset, so the order is bind, send, unbind, read. Afterwards the
// symbol is left unbound, whatever it held before.
std::vector<std::vector<t_atom>> written_lines(PatchBox *box)
{
    t_binbuf *buffer = binbuf_new();
    t_symbol *bound = gensym("_preset");
    bound->s_thing = reinterpret_cast<t_object *>(buffer);
    send(box, "preset");
    // Unbound before the buffer is freed, so a later preset message cannot reach a dead buffer
    // through the symbol.
    bound->s_thing = nullptr;
    std::vector<std::vector<t_atom>> lines;
    for (t_atom_long i = 0; i < binbuf_getlinecount(buffer); i++) {
        long argc = 0;
        t_atom *argv = nullptr;
        binbuf_getline(buffer, i, &argc, &argv);
        // Copies the atoms out, because argv points to memory that is not this function's and the
        // buffer is freed below. The copies still refer to the box and its class name, so the box
        // must live until the lines have been checked.
        lines.emplace_back(argv, argv + argc);
    }
    object_free(buffer);
    return lines;
}

// "msg" then the arguments, each atom with its kind: the box and class name
// come first in every line.
void expect_line(const std::vector<t_atom> &line, PatchBox *box, const char *msg,
                 const std::vector<t_atom> &args)
{
    // Three atoms come before the arguments: box, class name and message. The count is checked
    // first because the code below indexes the line by it.
    ASSERT_EQ(line.size(), 3 + args.size()) << msg;
    EXPECT_EQ(line[0].a_type, A_OBJ);
    EXPECT_EQ(line[0].a_w.w_obj, box->object);
    EXPECT_EQ(line[1].a_type, A_SYM);
    EXPECT_EQ(line[1].a_w.w_sym, box->class_name);
    EXPECT_EQ(line[2].a_type, A_SYM);
    EXPECT_EQ(line[2].a_w.w_sym, gensym(msg));
    for (size_t i = 0; i < args.size(); i++) {
        // The kind is compared separately because atom_getfloat turns a long into a float: a long
        // 0 and a float 0.0 would otherwise pass as equal.
        EXPECT_EQ(line[3 + i].a_type, args[i].a_type) << msg << " argument " << i;
        EXPECT_DOUBLE_EQ(atom_getfloat(&line[3 + i]), atom_getfloat(&args[i]))
            << msg << " argument " << i;
    }
}

// Frees its box when the test ends, also when an ASSERT returns early. These tests use no fixture,
// so there is no TearDown to do it. The guard must not be copied, as both copies would free the
// same box.
struct BoxGuard {
    PatchBox *box;
    ~BoxGuard()
    {
        if (box)
            patch().free_box(box);
    }
};

// Seven lines: one clear, three points in order of position, then domain, range and mode. Flags
// and mode are written as longs, the other numbers as floats, and expect_line tells them apart.
TEST(PresetLines, LinearEnvelWritesClearPointsDomainRangeMode)
{
    PatchBox *e =
        make_box("lines_e", "envel",
                 {{"domain", {float_atom(1000)}}, {"range", {float_atom(0), float_atom(1)}}});
    ASSERT_TRUE(e);
    BoxGuard guard{e};
    send(e, "add", {float_atom(0), float_atom(0), long_atom(0)});
    send(e, "add", {float_atom(500), float_atom(1), long_atom(0)});
    send(e, "add", {float_atom(1000), float_atom(0), long_atom(0)});

    auto lines = written_lines(e);
    ASSERT_EQ(lines.size(), 7u);
    expect_line(lines[0], e, "clear", {});
    expect_line(lines[1], e, "add", {float_atom(0), float_atom(0), long_atom(0)});
    expect_line(lines[2], e, "add", {float_atom(500), float_atom(1), long_atom(0)});
    expect_line(lines[3], e, "add", {float_atom(1000), float_atom(0), long_atom(0)});
    expect_line(lines[4], e, "domain", {float_atom(1000)});
    expect_line(lines[5], e, "range", {float_atom(0), float_atom(1)});
    expect_line(lines[6], e, "mode", {long_atom(0)});
}

// The seventh atom follows box, class name, message, x, y and flags. Two points give 1 + 2 + 3 = 6
// lines, so the mode is at index 5.
TEST(PresetLines, CurveModeWritesTheCurveAsTheSeventhAtomAndKeepsFlags)
{
    PatchBox *e = make_box("lines_c", "envel", {{"mode", {long_atom(1)}}});
    ASSERT_TRUE(e);
    BoxGuard guard{e};
    send(e, "add_with_curve", {float_atom(0), float_atom(0.25), long_atom(1), float_atom(0)});
    send(e, "add_with_curve", {float_atom(300), float_atom(0.75), long_atom(2), float_atom(-0.5)});

    auto lines = written_lines(e);
    ASSERT_EQ(lines.size(), 6u);
    expect_line(lines[0], e, "clear", {});
    expect_line(lines[1], e, "add_with_curve",
                {float_atom(0), float_atom(0.25), long_atom(1), float_atom(0)});
    expect_line(lines[2], e, "add_with_curve",
                {float_atom(300), float_atom(0.75), long_atom(2), float_atom(-0.5)});
    expect_line(lines[5], e, "mode", {long_atom(1)});
}

// As a line-mode save does: a point that holds a curve is written in the
// curve form, the others plainly, and the closing mode line stays 0.
TEST(PresetLines, LineModeWritesTheCurveFormForPointsThatHoldACurve)
{
    // The box is made without a mode, and the closing line confirms that this means 0. The form is
    // thus chosen point by point: only the middle point, with curve -0.5, gets the longer line.
    PatchBox *e = make_box("lines_lc", "envel");
    ASSERT_TRUE(e);
    BoxGuard guard{e};
    send(e, "add", {float_atom(0), float_atom(0.25), long_atom(0)});
    send(e, "add_with_curve", {float_atom(300), float_atom(0.75), long_atom(2), float_atom(-0.5)});
    send(e, "add", {float_atom(600), float_atom(1), long_atom(0)});

    auto lines = written_lines(e);
    ASSERT_EQ(lines.size(), 7u);
    expect_line(lines[1], e, "add", {float_atom(0), float_atom(0.25), long_atom(0)});
    expect_line(lines[2], e, "add_with_curve",
                {float_atom(300), float_atom(0.75), long_atom(2), float_atom(-0.5)});
    expect_line(lines[3], e, "add", {float_atom(600), float_atom(1), long_atom(0)});
    expect_line(lines[6], e, "mode", {long_atom(0)});
}

// The class alone does not decide about target lines. A multichannel box with one channel writes
// the same five lines as a plain one: clear, one point and the three window lines.
TEST(PresetLines, MultichannelBoxWritesATargetBlockPerChannelOnlyWithSeveralChannels)
{
    PatchBox *one = make_box("lines_n1", "nx.envel");
    ASSERT_TRUE(one);
    BoxGuard guard_one{one};
    send(one, "add", {float_atom(10), float_atom(0.5), long_atom(0)});
    auto single = written_lines(one);
    ASSERT_EQ(single.size(), 5u);
    expect_line(single[0], one, "clear", {});
    expect_line(single[1], one, "add", {float_atom(10), float_atom(0.5), long_atom(0)});

    PatchBox *n = make_box("lines_n3", "nx.envel", {{"chans", {long_atom(3)}}});
    ASSERT_TRUE(n);
    BoxGuard guard{n};
    // Channel 1 two points, channel 2 none, channel 3 one.
    send(n, "setvalue",
         {long_atom(1), sym_atom("add"), float_atom(0), float_atom(1), long_atom(0)});
    send(n, "setvalue",
         {long_atom(1), sym_atom("add"), float_atom(200), float_atom(0), long_atom(0)});
    send(n, "setvalue",
         {long_atom(3), sym_atom("add"), float_atom(50), float_atom(0.5), long_atom(2)});

    auto lines = written_lines(n);
    // Twelve lines: a target and a clear for each of three channels, three points in all, and the
    // three window lines.
    ASSERT_EQ(lines.size(), 12u);
    expect_line(lines[0], n, "target", {long_atom(1)});
    expect_line(lines[1], n, "clear", {});
    expect_line(lines[2], n, "add", {float_atom(0), float_atom(1), long_atom(0)});
    expect_line(lines[3], n, "add", {float_atom(200), float_atom(0), long_atom(0)});
    // The empty channel still gets its target and clear. Without them a reader of the preset could
    // not tell an empty channel from one that was not stored.
    expect_line(lines[4], n, "target", {long_atom(2)});
    expect_line(lines[5], n, "clear", {});
    expect_line(lines[6], n, "target", {long_atom(3)});
    expect_line(lines[7], n, "clear", {});
    expect_line(lines[8], n, "add", {float_atom(50), float_atom(0.5), long_atom(2)});
    // Domain, range and mode come once, after the last block, since the channels share them. The
    // box was given none of them, so these are the values it starts with.
    expect_line(lines[9], n, "domain", {float_atom(1000)});
    expect_line(lines[10], n, "range", {float_atom(0), float_atom(1)});
    expect_line(lines[11], n, "mode", {long_atom(0)});
}

// Covers two situations in which a preset message has nowhere to go: the symbol is bound to
// nothing, or to an object of another kind. The first passes simply by returning without a crash.
TEST(PresetLines, NothingIsWrittenWhenNoBufferIsBound)
{
    PatchBox *e = make_box("lines_none", "envel");
    ASSERT_TRUE(e);
    BoxGuard guard{e};
    send(e, "add", {float_atom(10), float_atom(0.5), long_atom(0)});
    t_symbol *bound = gensym("_preset");
    bound->s_thing = nullptr;
    send(e, "preset");
    // Something that is not a preset buffer bound there is left alone.
    t_dictionary *other = dictionary_new();
    // The dictionary stands for any foreign object. The box has to check what kind of object is
    // bound before writing, and the entry count of 0 shows that it put nothing in.
    bound->s_thing = reinterpret_cast<t_object *>(other);
    send(e, "preset");
    // Unbound before the dictionary is freed, so the symbol does not keep a dangling pointer for
    // later tests.
    bound->s_thing = nullptr;
    EXPECT_EQ(dictionary_getentrycount(other), 0);
    object_free(other);
}

} // namespace
} // namespace presets_test
