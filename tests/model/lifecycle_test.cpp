// The life of a box and the class registration: construction defaults,
// outlets, assist texts, size limits, the classic_curve rule, done, the
// layers that attribute changes invalidate, and which messages each class
// has.
#include "model/model_env.h"

#include <string.h>

namespace model_test {
namespace {

// Runs the same checks on both classes; they differ in the multichannel flag and in a fifth
// outlet.
TEST(Lifecycle, NewBoxesStartWithOneEmptyChannel)
{
    struct {
        const char *cls;
        long outlets;
        char multichannel;
    } cases[] = {{"envel", 4, 0}, {"nx.envel", 5, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cls);
        t_object *box = box_new(c.cls);
        ASSERT_NE(box, nullptr);
        envel_box *x = rec(box);
        EXPECT_EQ(x->envelope.chans, 1);
        EXPECT_EQ(x->envelope.displaychan, 0);
        EXPECT_EQ(x->multichannel, c.multichannel);
        EXPECT_EQ(linklist_getsize(x->envelope.channels[0].points), 0);
        EXPECT_EQ(x->envelope.channels[0].resume_index, 0);
        // Zero is a real channel and a real point index, so "nothing yet" has to be -1 in both
        // fields.
        EXPECT_EQ(x->mouse.hover_channel, -1);
        EXPECT_EQ(x->mouse.last_report_index, -1);
        EXPECT_TRUE(x->envelope.channels[0].ordered);
        EXPECT_EQ(x->ob.b_firstin, (void *)x);
        // Just an upper bound, because the default depends on what the symbol #PD holds when the
        // box is made. The exact values are tested with that symbol under control.
        EXPECT_LE(x->attr.classic_curve, 1);
        EXPECT_EQ(hostra::object_outlet_count(box), c.outlets);
        // Both sides are reduced to bool, so the outlet pointer must be set exactly when the class
        // is multichannel.
        EXPECT_EQ(x->channel_outlet != nullptr, c.multichannel != 0);
        EXPECT_EQ(object_obex_lookup(box, gensym("dumpout")), (t_object *)x->dump_outlet);
        object_free(box);
    }
}

// Creation fails both without arguments and with an atom holding a number in place of the
// dictionary. The result is null each time, so there is nothing to free.
TEST(Lifecycle, NoBoxDictionaryNoBox)
{
    EXPECT_EQ(object_new_typed(gensym("box"), gensym("envel"), 0, nullptr), nullptr);
    t_atom a;
    atom_setlong(&a, 3);
    EXPECT_EQ(object_new_typed(gensym("box"), gensym("nx.envel"), 1, &a), nullptr);
}

// The buffer is filled with "(none)" first, so that text coming back means the method wrote
// nothing for this index. The method is fetched and called directly through its C signature,
// because it fills a char buffer and can't be sent as a list of atoms.
std::string assist_text(t_object *box, long kind, long index)
{
    char text[ASSIST_STRING_MAXSIZE];
    strcpy(text, "(none)");
    typedef void (*assist_fn)(t_object *, void *, long, long, char *);
    assist_fn fn = (assist_fn)(void (*)(void))object_getmethod(box, gensym("assist"));
    if (!fn)
        return "(no assist)";
    fn(box, nullptr, kind, index, text);
    return text;
}

// The index after the last outlet must leave the buffer untouched: 4 for envel with its four
// outlets, 5 for nx.envel with five. A negative index must do the same.
TEST(Lifecycle, AssistTexts)
{
    t_object *single = box_new("envel");
    t_object *multi = box_new("nx.envel");
    struct {
        t_object *box;
        long kind, index;
        const char *want;
    } cases[] = {
        {single, ASSIST_INLET, 0, "bang Outputs All, float Outputs Y at X, list Edits"},
        {single, ASSIST_INLET, 1, "(none)"},
        {single, ASSIST_OUTLET, 0, "Interpolated Y (float) for Input X"},
        {single, ASSIST_OUTLET, 1, "All Points in line Format"},
        {single, ASSIST_OUTLET, 2, "dump Message Output (list)"},
        {single, ASSIST_OUTLET, 3, "bang When Changed With Mouse"},
        {single, ASSIST_OUTLET, 4, "(none)"},
        {multi, ASSIST_OUTLET, 4, "Output Channel"},
        {multi, ASSIST_OUTLET, 5, "(none)"},
        {multi, ASSIST_OUTLET, -1, "(none)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(assist_text(c.box, c.kind, c.index), c.want) << c.kind << " " << c.index;
    // The text of outlet 1 follows the current mode, so it has to change on a box that already
    // exists.
    attr_set(single, "mode", {1});
    EXPECT_EQ(assist_text(single, ASSIST_OUTLET, 1), "All Points in glissa~ Format");
    object_free(single);
    object_free(multi);
}

TEST(Lifecycle, OksizeKeepsTheLeastSize)
{
    struct {
        const char *cls;
        int legend;
        double w, h, want_w, want_h;
    } cases[] = {
        {"envel", 1, 10, 10, 50, 32},     {"envel", 0, 10, 10, 50, 19},
        {"nx.envel", 1, 10, 10, 50, 50},  {"nx.envel", 0, 10, 10, 50, 37},
        {"envel", 1, 300, 200, 300, 200}, {"envel", 1, 49, 33, 50, 33},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " legend " << c.legend << " " << c.w);
        t_object *box = box_new(c.cls, {{"legend", {c.legend}}});
        t_rect kept = hostra::box_resize(box, c.w, c.h);
        EXPECT_EQ(kept.width, c.want_w);
        EXPECT_EQ(kept.height, c.want_h);
        object_free(box);
    }
}

// The default height of nx.envel is 18 above that of envel, the same difference as between their
// least heights.
TEST(Lifecycle, DefaultBoxSizes)
{
    t_object *single = box_new("envel");
    t_object *multi = box_new("nx.envel");
    EXPECT_EQ(hostra::box_get_rect(single).width, 200);
    EXPECT_EQ(hostra::box_get_rect(single).height, 100);
    EXPECT_EQ(hostra::box_get_rect(multi).height, 118);
    object_free(single);
    object_free(multi);
}

// A box reads #PD while it is being constructed, so the order of creation and symbol changes is
// the test itself. A stored classic_curve wins in both directions: 0 while the symbol is bound, 1
// while it is not.
TEST(Lifecycle, ClassicCurveFollowsTheLegacySymbolUnlessStored)
{
    t_symbol *pd = gensym("#PD");
    t_object *saved = pd->s_thing;
    // Any non-null object would do as the bound value. This box is made before the symbol changes,
    // and its own classic_curve is not checked.
    t_object *marker = (t_object *)box_new("envel");

    pd->s_thing = marker;
    t_object *legacy = box_new("envel");
    t_object *stored = box_new("envel", {{"classic_curve", {0}}});
    pd->s_thing = nullptr;
    t_object *modern = box_new("envel");
    t_object *stored_on = box_new("envel", {{"classic_curve", {1}}});
    // The former binding goes back before marker is freed, so the global symbol is not left
    // pointing at a dead box.
    pd->s_thing = saved;

    EXPECT_EQ(rec(legacy)->attr.classic_curve, 1);
    EXPECT_EQ(rec(stored)->attr.classic_curve, 0);
    EXPECT_EQ(rec(modern)->attr.classic_curve, 0);
    EXPECT_EQ(rec(stored_on)->attr.classic_curve, 1);
    for (t_object *b : {legacy, stored, modern, stored_on, marker})
        object_free(b);
}

// Each new box takes over #B, so after two creations it holds second. A done from first must leave
// that binding alone, and the binding is cleared when its holder sends done.
TEST(Lifecycle, DoneReleasesOnlyItsOwnSlot)
{
    t_symbol *recent = gensym("#B");
    t_object *first = box_new("envel");
    t_object *second = box_new("envel");
    EXPECT_EQ(recent->s_thing, second);
    send(first, "done");
    EXPECT_EQ(recent->s_thing, second);
    send(second, "done");
    EXPECT_EQ(recent->s_thing, nullptr);
    object_free(first);
    object_free(second);
}

// attrs are stored in the box dictionary and so apply during construction; attr is then set on the
// finished box, and that change alone is measured.
struct NotifyCase {
    const char *cls;
    std::vector<std::pair<const char *, Atoms>> attrs;
    const char *attr;
    Atoms value;
    std::vector<std::string> want_layers;
};

// Searching backwards from position 0 can match only at the start of the line, which makes this a
// prefix test. The prefix "invalidate " is 11 characters long, so the rest of the line is the
// layer name.
std::vector<std::string> layers(t_object *box)
{
    std::vector<std::string> out;
    for (const std::string &line : log_of(box))
        if (line.rfind("invalidate ", 0) == 0)
            out.push_back(line.substr(11));
    return out;
}

TEST(Lifecycle, AttributeChangesInvalidateTheirLayers)
{
    // classic_curve depends on context: in the default mode a change redraws nothing, but with
    // mode 1 stored the same attribute invalidates point_layer. An empty list of layers is a real
    // expectation, as for clickadd.
    const NotifyCase cases[] = {
        {"envel", {}, "grid", {1}, {"grid_layer"}},
        {"envel", {}, "gridstep_x", {50.0}, {"grid_layer"}},
        {"envel", {}, "gridstep_y", {0.5}, {"grid_layer"}},
        {"envel", {}, "linecolor", {1.0, 0.0, 0.0, 1.0}, {"point_layer"}},
        {"envel", {}, "domain", {500.0}, {"grid_layer", "point_layer"}},
        {"envel", {}, "legend", {0}, {"grid_layer", "point_layer"}},
        {"envel", {}, "bgcolor", {0.0, 0.0, 0.0, 1.0}, {"grid_layer", "point_layer"}},
        {"envel", {}, "gridcolor", {0.0, 0.0, 0.0, 1.0}, {"grid_layer", "point_layer"}},
        {"envel", {}, "classic_curve", {1}, {}},
        {"envel", {{"mode", {1}}}, "classic_curve", {0}, {"point_layer"}},
        {"nx.envel", {}, "candycane3", {1.0, 0.0, 0.0, 1.0}, {"point_layer"}},
        {"envel", {}, "clickadd", {0}, {}},
    };
    for (const NotifyCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " " << c.attr);
        t_object *box = box_new(c.cls, c.attrs);
        // Drops what construction logged, so that the stored attributes don't add layers to the
        // result.
        clear_log();
        ASSERT_EQ(attr_set(box, c.attr, c.value), ERR_NONE);
        // Whole vectors are compared, so a missing, repeated, extra or reordered layer fails.
        EXPECT_EQ(layers(box), c.want_layers);
        object_free(box);
    }
}

// Looks up the method pointers without calling them. Equal pointers show that two names are
// aliases or that two classes share an implementation; different ones show that a class has its
// own.
TEST(Registration, MultichannelMessagesExistOnlyInNxEnvel)
{
    t_object *single = box_new("envel");
    t_object *multi = box_new("nx.envel");
    for (const char *name : {"target", "setvalue", "clearchans", "refpagename"}) {
        EXPECT_EQ(object_getmethod(single, gensym(name)), nullptr) << name;
        EXPECT_NE(object_getmethod(multi, gensym(name)), nullptr) << name;
    }
    for (const char *name : {"target_list", "target_clear", "target_getfix", "add", "done"})
        EXPECT_NE(object_getmethod(single, gensym(name)), nullptr) << name;
    EXPECT_EQ(object_getmethod(single, gensym("getfix")),
              object_getmethod(single, gensym("getsustain")));
    EXPECT_EQ(object_getmethod(single, gensym("target_bang")),
              object_getmethod(single, gensym("target_lineout")));
    // The name bang is bound to a different function in each class, while list is shared.
    EXPECT_NE(object_getmethod(single, gensym("bang")), object_getmethod(multi, gensym("bang")));
    EXPECT_EQ(object_getmethod(single, gensym("list")), object_getmethod(multi, gensym("list")));
    object_free(single);
    object_free(multi);
}

// The target_ methods can be found by object_getmethod, yet a typed send by name must return an
// error. The empty point list shows that the refusal came before any edit.
TEST(Registration, InternalMessagesAreRefusedFromAPatch)
{
    t_object *box = box_new("envel");
    clear_log();
    EXPECT_NE(send(box, "target_list", {0, 100, 0.5}), ERR_NONE);
    EXPECT_NE(send(box, "target_clear", {0}), ERR_NONE);
    EXPECT_TRUE(points(box).empty());
    object_free(box);
}

// Class alternates with i % 2 and clearing follows i % 3, so any six boxes in a row cover both
// classes, each freed both with its points and after a clear.
TEST(Lifecycle, AThousandBoxesComeAndGo)
{
    // Run under the sanitizer build, this shows that every list, point,
    // outlet and mutex a box takes is released by its destructor.
    for (int i = 0; i < 1000; i++) {
        t_object *box = box_new(i % 2 ? "nx.envel" : "envel");
        ASSERT_NE(box, nullptr);
        send(box, "list", {i, 0.5});
        send(box, "add_with_curve", {i + 10, 0.25, 2, 0.3});
        send(box, "xyc", {i + 20, 0.75, -0.2});
        if (i % 3 == 0)
            send(box, "clear", {0});
        object_free(box);
    }
    SUCCEED();
}

} // namespace
} // namespace model_test
