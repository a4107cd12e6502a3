// Box support: the rectangle kept by the host, resize through "oksize",
// redraw requests, drag-delta mode and fonts.
#include "probe.h"

#include "api/objects/object_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives boxes made by probe_make through the host's box calls and attribute path, then checks
// both the returned values and what the box record holds. Sizes pass through the probe's oksize
// routine, redraw counts come from the shared probe log, and attribute values are read back as
// typed text. The last test passes an object that is no box to the same calls and expects neutral
// answers. Each test frees what it made with object_free.
TEST(Box, ResizeAsksOksizeAndNeverKeepsABadSize)
{
    probe *x = probe_make(nullptr);
    t_object *b = &x->ob.b_ob;
    // The rows run in order on one box, so a row can depend on the size left by the row before.
    // NAN x 40 keeps width 50 from the -30 x 0 row, and the infinite row ends with height 30 from
    // the 1e12 x 30 row.
    struct {
        double w, h, kept_w, kept_h;
    } cases[] = {
        {120, 80, 120, 80}, {10, 5, 50, 20},      {-30, 0, 50, 20},
        {NAN, 40, 50, 40},  {1e12, 30, 8192, 30}, {INFINITY, -INFINITY, 8192, 30},
    }; // a size that is no number keeps the current one
    for (const auto &c : cases) {
        t_rect kept = hostra::box_resize(b, c.w, c.h);
        EXPECT_EQ(kept.width, c.kept_w) << c.w << "x" << c.h;
        EXPECT_EQ(kept.height, c.kept_h) << c.w << "x" << c.h;
        // The record's own rectangle and box_get_rect must both agree with the returned one, so a
        // resize that only computed its answer would fail here.
        EXPECT_EQ(x->ob.b_patching_rect.width, kept.width);
        EXPECT_EQ(hostra::box_get_rect(b).height, kept.height);
    }
    // The attribute goes the same way once the box is ready.
    t_atom r[4] = {float_atom(1), float_atom(2), float_atom(3), float_atom(4)};
    // The position 1, 2 is taken as given, while the size 3 x 4 is raised by oksize to 50 x 20.
    object_attr_setvalueof(x, gensym("patching_rect"), 4, r);
    EXPECT_EQ(hostra::box_get_rect(b).x, 1.0);
    EXPECT_EQ(hostra::box_get_rect(b).width, 50.0);
    EXPECT_EQ(numbers_of(x, "patching_rect"), (std::vector<double>{1, 2, 50, 20}));
    object_free(x);
}

TEST(Box, RedrawsAreReportedOnceReady)
{
    probe *x = probe_make(nullptr, false);
    t_atom v = long_atom(1);
    // "routed" carries the paint property, so this tries the redraw that comes from setting an
    // attribute, and the next line tries the direct one.
    object_attr_setvalueof(x, gensym("routed"), 1, &v);
    jbox_redraw(&x->ob);
    EXPECT_EQ(probe_log().redraws, 0);
    jbox_ready(&x->ob);
    jbox_redraw(&x->ob);
    // Exactly 1 shows that the two earlier requests are not replayed by jbox_ready and that
    // getting ready reports no redraw itself.
    EXPECT_EQ(probe_log().redraws, 1);
    object_free(x);
}

TEST(Box, DragDeltaAndFonts)
{
    probe *x = probe_make(nullptr);
    t_object *b = &x->ob.b_ob;
    EXPECT_FALSE(hostra::box_mousedragdelta(b));
    jbox_set_mousedragdelta(b, 1);
    EXPECT_TRUE(hostra::box_mousedragdelta(b));
    jbox_set_mousedragdelta(b, 0);
    EXPECT_FALSE(hostra::box_mousedragdelta(b));

    // The face is a pair of bits: 1 gives weight, 2 gives slant, so 3 gives both.
    struct {
        long face, slant, weight;
    } faces[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}};
    for (const auto &f : faces) {
        t_atom a = long_atom(f.face);
        object_attr_setvalueof(x, gensym("fontface"), 1, &a);
        EXPECT_EQ(jbox_get_font_slant(b), f.slant) << f.face;
        EXPECT_EQ(jbox_get_font_weight(b), f.weight) << f.face;
    }
    t_atom name = sym_atom("Serif"), size = float_atom(-3);
    object_attr_setvalueof(x, gensym("fontname"), 1, &name);
    object_attr_setvalueof(x, gensym("fontsize"), 1, &size);
    EXPECT_EQ(jbox_get_fontname(b), gensym("Serif"));
    EXPECT_EQ(jbox_get_fontsize(b), 10.0); // a size that cannot be drawn
    object_free(x);
}

// The box attributes share one store in the box's record: each reads its
// default (or the zero of its kind) until set, keeps its own value however
// the others are set, and one box's values are not another's.
TEST(Box, EachBoxAttributeKeepsItsOwnValue)
{
    probe *x = probe_make(nullptr);
    probe *other = probe_make(nullptr);
    // Marks each atom with its kind, so a right number of the wrong type still fails: float 14
    // reads "f14.000000", long 2 reads "l2" and a symbol stands in quotes.
    auto text = [](void *box, const char *name) {
        long argc = 0;
        t_atom *argv = nullptr;
        EXPECT_EQ(object_attr_getvalueof(box, gensym(name), &argc, &argv), ERR_NONE) << name;
        std::string out;
        for (long i = 0; i < argc; i++) {
            if (argv[i].a_type == A_SYM)
                out += std::string(i ? " " : "") + "'" + argv[i].a_w.w_sym->s_name + "'";
            else if (argv[i].a_type == A_FLOAT)
                out += (i ? " f" : "f") + std::to_string(argv[i].a_w.w_float);
            else
                out += (i ? " l" : "l") + std::to_string(argv[i].a_w.w_long);
        }
        // The array came from the getter call, so it is released once its atoms are turned into
        // text.
        sysmem_freeptr(argv);
        return out;
    };
    struct {
        const char *name;
        std::vector<t_atom> value;
        const char *before, *set;
    } cases[] = {
        {"fontname", {sym_atom("Serif")}, "'Sans'", "'Serif'"},
        {"fontsize", {float_atom(14)}, "f10.000000", "f14.000000"},
        {"fontface", {long_atom(2)}, "l0", "l2"},
        {"style", {sym_atom("flat")}, "''", "'flat'"},
        {"valuepopup", {long_atom(1)}, "l0", "l1"},
        {"valuepopuplabel", {long_atom(7)}, "l0", "l7"},
        {"color",
         {float_atom(0.25), float_atom(0.5), float_atom(0.75), float_atom(1)},
         "f0.000000 f0.000000 f0.000000 f1.000000",
         "f0.250000 f0.500000 f0.750000 f1.000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(x, c.name), c.before) << c.name;
    // Setting is a loop of its own: all values are in place before the first is read back, so one
    // attribute overwriting another would show.
    for (auto &c : cases)
        object_attr_setvalueof(x, gensym(c.name), long(c.value.size()), c.value.data());
    for (const auto &c : cases) {
        EXPECT_EQ(text(x, c.name), c.set) << c.name;
        EXPECT_EQ(text(other, c.name), c.before) << c.name;
    }
    object_free(other);
    object_free(x);
}

TEST(Box, CallsOnAnObjectThatIsNoBoxAreHarmless)
{
    // An attribute object serves as a host object that has no box record.
    t_object *plain = attribute_new_format("plain", gensym("long"), 0, "l", 1L);
    EXPECT_EQ(hostra::box_record(plain), nullptr);
    EXPECT_EQ(hostra::box_get_rect(plain).width, 0.0);
    EXPECT_EQ(hostra::box_resize(plain, 10, 10).width, 0.0);
    // Nothing is expected of these two calls except that they return.
    jbox_redraw(reinterpret_cast<t_jbox *>(plain));
    jbox_set_mousedragdelta(plain, 1);
    EXPECT_EQ(jbox_get_fontname(plain), gensym("Sans"));
    object_free(plain);
}

} // namespace
