// The point legend that hovering fills: formats by mode and fixed mark, the
// channel prefix of nx.envel, the cut at 255 characters, and its emptying
// by the release and by leaving the box.
#include "mouse/mouse_env.h"
#include "mouse/mouse_state.h"

#include <string.h>

#include <algorithm>

using namespace mouse_test;

namespace {

TEST(Legend, DescribesThePointUnderTheMouseByModeAndFixedMark)
{
    struct Case {
        double mode;
        bool fixed;
        const char *text;
    } cases[] = {
        {0, false, "pt 0: x 0.000  y 0.000"},
        {0, true, "pt 0 (fixed): x 0.000  y 0.000"},
        {1, false, "pt 0: x 0.000  y 0.000  c 0.000"},
        {1, true, "pt 0 (fixed): x 0.000  y 0.000  c 0.000"},
    };
    for (const Case &c : cases) {
        Box b = box_new("envel", {{"mode", {c.mode}}});
        send(b, "add", {0, 0});
        if (c.fixed)
            send(b, "fix", {0, 1});
        // Point 0 at 0, 0 lies at the plot area's bottom-left corner, 6, 94.
        mouse(b, envel_mousemove, 6, 94);
        EXPECT_STREQ(b.rec()->mouse.legend_text, c.text)
            << "mode " << c.mode << " fixed " << c.fixed;
        box_free(b);
    }
}

TEST(Legend, NamesTheDisplayedChannelInMultichannelBoxes)
{
    Box b = box_new("nx.envel", {{"chans", {2}}, {"displaychan", {2}}, {"mode", {1}}});
    send(b, "add", {0, 0});
    send(b, "add", {100, 0.2});
    send(b, "add", {200, 0.3});
    send(b, "add_with_curve", {250, 0.5, 0, -0.25});
    // x 250 of 1000 over 188 pixels from 6; y 0.5 of 75 pixels up from 94.
    mouse(b, envel_mousemove, 6 + 250 * 0.188, 94 - 0.5 * 75);
    EXPECT_STREQ(b.rec()->mouse.legend_text, "ch 2 pt 3: x 250.000  y 0.500  c -0.250");
    box_free(b);
}

TEST(Legend, LongTextsAreCutTo255CharactersAndEndInAZero)
{
    Box b = box_new("nx.envel", {{"chans", {64}}, {"displaychan", {64}}, {"mode", {1}}});
    envel_box *x = b.rec();
    envelpair p = {};
    p.x = 1e300;
    p.y = -1e300;
    p.curve = -0.995;
    p.flags = ENVEL_FIXED;
    memset(x->mouse.legend_text, 'z', sizeof x->mouse.legend_text);
    envel_lock(x);
    mouse_describe_point(x, &p, 2147483647L);
    envel_unlock(x);
    EXPECT_EQ(strlen(x->mouse.legend_text), 255u);
    EXPECT_EQ(strncmp(x->mouse.legend_text, "ch 64 pt 2147483647 (fixed): x 1000000000", 41), 0);
    box_free(b);
}

TEST(Legend, IsEmptiedByTheReleaseAndByLeaving)
{
    Box b = box_new("envel", {});
    send(b, "add", {0, 0});
    mouse(b, envel_mousedown, 6, 94);
    EXPECT_STRNE(b.rec()->mouse.legend_text, "");
    mouse(b, envel_mouseup, 6, 94);
    EXPECT_STREQ(b.rec()->mouse.legend_text, "");

    mouse(b, envel_mousemove, 6, 94);
    EXPECT_STRNE(b.rec()->mouse.legend_text, "");
    clear_log();
    mouse(b, envel_mouseleave, 6, 94);
    EXPECT_STREQ(b.rec()->mouse.legend_text, "");
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"redraw"}));
    // Over empty space the legend is empty as well.
    mouse(b, envel_mousemove, 6, 94);
    mouse(b, envel_mousemove, 100, 50);
    EXPECT_STREQ(b.rec()->mouse.legend_text, "");
    box_free(b);
}

// The value of a box holding one point at 700, 0.25, as the parameter
// system would hand it to another box.
std::vector<t_atom> other_value(const char *cls)
{
    Box other = box_new(cls, {});
    send(other, "add", {700, 0.25});
    using get_fn = t_err (*)(t_object *, long *, t_atom **);
    auto get = (get_fn)(void (*)())object_getmethod(other.box, gensym("getvalueof"));
    long argc = 0;
    t_atom *argv = nullptr;
    std::vector<t_atom> v;
    if (get && get(other.box, &argc, &argv) == ERR_NONE)
        v.assign(argv, argv + argc);
    sysmem_freeptr(argv);
    box_free(other);
    return v;
}

TEST(Legend, IsEmptiedWhenItsPointGoes)
{
    using action_fn = void (*)(Box &);
    struct Case {
        const char *what;
        const char *cls;
        action_fn action;
    };
    const Case cases[] = {
        {"clear of its index", "envel", [](Box &b) { send(b, "clear", {1}); }},
        {"clear of every point", "envel", [](Box &b) { send(b, "clear"); }},
        {"a new parameter value", "envel",
         [](Box &b) {
             std::vector<t_atom> v = other_value("envel");
             using set_fn = t_err (*)(t_object *, long, t_atom *);
             auto set = (set_fn)(void (*)())object_getmethod(b.box, gensym("setvalueof"));
             set(b.box, (long)v.size(), v.data());
         }},
        {"its channel removed", "nx.envel", [](Box &b) { send(b, "chans", {1}); }},
        {"its channel cleared through setvalue", "nx.envel",
         [](Box &b) {
             support::send_atoms(b.box, "setvalue",
                                 {support::long_atom(2), support::sym_atom("clear")});
         }},
        {"leaving while the legend is off", "envel",
         [](Box &b) {
             send(b, "legend", {0});
             mouse(b, envel_mouseleave, 300, 300);
         }},
    };
    for (const Case &c : cases) {
        Box b = box_new(c.cls, {});
        if (c.cls[0] == 'n') {
            send(b, "chans", {2});
            send(b, "displaychan", {2});
        }
        send(b, "add", {0, 0});
        send(b, "add", {500, 0.5});
        send(b, "add", {1000, 1});
        // Point 1 at 500, 0.5 lies at 6 + 94, 94 - 37.5.
        mouse(b, envel_mousemove, 100, 56.5);
        ASSERT_NE(std::string(b.rec()->mouse.legend_text).find("pt 1: x 500.000"),
                  std::string::npos)
            << c.what;
        c.action(b);
        EXPECT_STREQ(b.rec()->mouse.legend_text, "") << c.what;
        box_free(b);
    }
}

// The legend never describes a point as it was: an edit that renumbers or
// moves the described point rewrites the text (the edit's redraw shows it).
TEST(Legend, FollowsEditsOfItsPoint)
{
    struct Case {
        const char *what;
        support::Entries edits;
        const char *text;
    } cases[] = {
        {"an earlier point removed", {{"clear", {0}}}, "pt 0: x 500.000  y 0.500"},
        {"a point added before it", {{"add", {100., 0.1}}}, "pt 2: x 500.000  y 0.500"},
        {"moved by set", {{"set", {0., 0., 600., 0.75}}}, "pt 1: x 600.000  y 0.750"},
        {"moved by setrange", {{"setrange", {0., 2.}}}, "pt 1: x 500.000  y 1.000"},
        {"its curve shown once the mode is curve",
         {{"mode", {1}}, {"setcurve", {1, 0.5}}},
         "pt 1: x 500.000  y 0.500  c 0.500"},
        {"another point edited", {{"set", {0., 0.25}}}, "pt 1: x 500.000  y 0.500"},
    };
    for (const Case &c : cases) {
        Box b = box_new("envel", {});
        send(b, "add", {0, 0});
        send(b, "add", {500, 0.5});
        send(b, "add", {1000, 1});
        mouse(b, envel_mousemove, 100, 56.5); // point 1 at 500, 0.5
        ASSERT_STREQ(b.rec()->mouse.legend_text, "pt 1: x 500.000  y 0.500") << c.what;
        for (const auto &e : c.edits)
            support::send(b.box, e.first, e.second);
        EXPECT_STREQ(b.rec()->mouse.legend_text, c.text) << c.what;
        box_free(b);
    }
}

// A hover over the same point whose text has changed (here by the mode,
// which no edit announces) redraws, so that the new text shows.
TEST(Legend, AHoverThatChangesTheTextRedraws)
{
    Box b = box_new("envel", {});
    send(b, "add", {500, 0.5});
    mouse(b, envel_mousemove, 100, 56.5);
    ASSERT_STREQ(b.rec()->mouse.legend_text, "pt 0: x 500.000  y 0.500");
    b.rec()->attr.mode = 1; // as the mode setter stores it, without a notice
    clear_log();
    mouse(b, envel_mousemove, 100.5, 56.5);
    EXPECT_STREQ(b.rec()->mouse.legend_text, "pt 0: x 500.000  y 0.500  c 0.000");
    std::vector<std::string> lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "redraw"), lines.end());
    // The same text again asks for nothing.
    clear_log();
    mouse(b, envel_mousemove, 100, 56.5);
    lines = log_lines();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "redraw"), lines.end());
    box_free(b);
}

TEST(Legend, LeavingKeepsTheHighlightedInactiveChannel)
{
    Box b = box_new("nx.envel", {{"chans", {2}}, {"clickinactive", {1}}});
    send(b, "add", {0, 0});
    send(b, "displaychan", {2});
    mouse(b, envel_mousemove, 6, 94, eAltKey);
    EXPECT_EQ(b.rec()->mouse.hover_channel, 0);
    mouse(b, envel_mouseleave, 6, 94);
    EXPECT_EQ(b.rec()->mouse.hover_channel, 0);
    EXPECT_EQ(b.rec()->mouse.cursor_shape, 1);
    mouse(b, envel_mousemove, 150, 40);
    EXPECT_EQ(b.rec()->mouse.hover_channel, -1);
    box_free(b);
}

} // namespace
