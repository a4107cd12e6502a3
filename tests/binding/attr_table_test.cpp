// The attribute table of envel and nx.envel as the host reports it: every
// attribute's kind, category, label, style, menu items, default, flags and
// clip limits, the value a new box starts with, and the registration order.
#include "binding/attr_env.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <sstream>

using namespace attrs;

namespace {

// BOTH rows are checked in full on envel and on nx.envel. NX_ONLY rows are checked on nx.envel,
// and envel must not have the attribute at all.
enum Classes { BOTH, NX_ONLY };

// The limits a row expects a setter to enforce. With on false, check_row writes nothing to the
// attribute, so NO_CLIP makes no claim about what happens to out-of-range values.
struct Clip {
    bool on;
    double low, high;
    // With use_high false the number in high is not a bound: check_row then writes 5000 and
    // expects it back unchanged.
    bool use_low, use_high;
};
constexpr Clip NO_CLIP{false, 0, 0, false, false};
constexpr Clip clip(double low, double high) { return {true, low, high, true, true}; }
// The 0 given for high only fills the field. gridstep_x, with clip_low(0), has to keep 5000 rather
// than be pulled down to 0.
constexpr Clip clip_low(double low) { return {true, low, 0, true, false}; }

// What one attribute must report. The position of a row in TABLE counts too, because
// HostListsTheAttributesInTableOrder takes the row order as the expected registration order.
struct Row {
    const char *name;
    Classes classes;
    const char *kind;
    const char *category; // "" when none
    const char *label;
    const char *style; // "" when none
    // Compared whole with the enumvals property, so the order of the items matters, and an empty
    // list requires that the property yields no symbols.
    std::vector<std::string> items;
    // With nullptr, all three property names must be empty. The start value can still be checked:
    // shadowactive has no default property but must read 0 on a new box.
    const char *default_prop; // "default", "legacydefault", "defaultname" or nullptr
    // Numbers separated by spaces, parsed by numbers(). With nullptr the start value goes
    // unchecked, as for classic_curve and textcolor. A row that sets default_prop needs a text
    // here too, since the property is compared with the same numbers.
    const char *default_text; // what a new box reads back
    // Read through prop_long, which gives 0 for a missing property, so a 0 here accepts both an
    // absent flag and one set to 0.
    int save, paint, basic;
    const char *order; // "" when none
    Clip clip;
};

// Has to stay above TABLE: objects of one source file are initialized in the order they are
// written, and the snap2grid and grid rows copy this list while TABLE is being built.
const std::vector<std::string> AXES = {"Off", "Horizontal", "Vertical", "Horizontal and Vertical"};

// clang-format off
const std::vector<Row> TABLE = {
    // name, classes, kind, category, label, style, items, default property, default, save, paint, basic, order, clip
    {"clickadd", BOTH, "char", "Behavior", "Allow Adding Points by Clicking", "onoff", {}, "default", "1", 1, 0, 0, "", clip(0, 1)},
    {"clickmove", BOTH, "char", "Behavior", "Allow Moving Points by Clicking/Dragging", "onoff", {}, "default", "1", 1, 0, 0, "", clip(0, 1)},
    {"clicksustain", BOTH, "char", "Behavior", "Allow Changing Sustain by Clicking", "enumindex", {"Off", "Cmd/Ctrl Click", "Double-Click"}, "default", "2", 1, 0, 0, "", NO_CLIP},
    {"autosustain", BOTH, "char", "Behavior", "Auto Sustain", "enumindex", {"Off", "Next-to-Last Point", "Any Single Point"}, "default", "0", 1, 1, 0, "", NO_CLIP},
    {"outputmode", BOTH, "char", "Behavior", "Output Origin Point", "onoff", {}, "default", "0", 1, 0, 0, "", clip(0, 1)},
    {"range", BOTH, "float32", "Behavior", "Lo and Hi Display Range (Y-Axis)", "", {}, "default", "0 1", 1, 1, 1, "", NO_CLIP},
    {"domain", BOTH, "float32", "Behavior", "Hi Domain Display Value (X-Axis)", "", {}, "default", "1000", 1, 1, 1, "", clip_low(0.01)},
    {"mousereport", BOTH, "char", "Behavior", "Output Mouse Information", "onoff", {}, "default", "0", 1, 0, 0, "", NO_CLIP},
    {"snap2grid", BOTH, "char", "Behavior", "Snap Mouse to Grid", "enumindex", AXES, "default", "0", 1, 0, 0, "", clip(0, 3)},
    {"gridstep_x", BOTH, "float64", "Behavior", "Horizontal Grid Step", "", {}, "default", "100", 1, 1, 0, "", clip_low(0)},
    {"gridstep_y", BOTH, "float64", "Behavior", "Vertical Grid Step", "", {}, "default", "0.1", 1, 1, 0, "", clip_low(0)},
    {"mousemode", BOTH, "char", "Behavior", "Mouse Mode", "enumindex", {"Free", "Shift"}, "default", "0", 1, 0, 0, "", NO_CLIP},
    {"classic_curve", BOTH, "char", "Behavior", "Classic Curve", "onoff", {}, nullptr, nullptr, 1, 1, 0, "", NO_CLIP},
    {"constrainpointchanges", BOTH, "char", "Behavior", "Constrain Point Changes", "onoff", {}, "default", "0", 1, 0, 0, "", clip(0, 1)},

    {"shadowalpha", BOTH, "float64", "Shadow", "Shadow Alpha", "", {}, "default", "0", 1, 1, 0, "", NO_CLIP},
    {"shadowblend", BOTH, "float64", "Shadow", "Shadow Blend", "", {}, "default", "0.1", 1, 1, 0, "", NO_CLIP},
    {"shadowactive", NX_ONLY, "char", "Shadow", "Draw Shadow Alpha for Active Channel Only", "onoff", {}, nullptr, "0", 1, 1, 0, "", NO_CLIP},
    {"shadowreflectionpoint", BOTH, "float64", "Shadow", "Shadow Reflection Point", "", {}, "default", "0", 1, 1, 0, "", NO_CLIP},
    {"shadowsigned", BOTH, "char", "Shadow", "Display Shadow as Signed Display", "onoff", {}, "default", "0", 1, 1, 0, "", clip(0, 1)},
    {"shadowproportion", BOTH, "float64", "Shadow", "Shadow Proportion", "", {}, "default", "0", 1, 1, 0, "", clip(0, 1)},

    {"legend", BOTH, "char", "Appearance", "Display Legend at Top of Object", "onoff", {}, "default", "1", 1, 1, 1, "", clip(0, 1)},
    {"zoom_x", BOTH, "float64", "Appearance", "Horizontal Zoom Factors", "", {}, "default", "0 1", 0, 1, 0, "", NO_CLIP},
    {"zoom_y", BOTH, "float64", "Appearance", "Vertical Zoom Factors", "", {}, "default", "0 1", 0, 1, 0, "", NO_CLIP},
    {"grid", BOTH, "char", "Appearance", "Display Grid", "enumindex", AXES, "default", "0", 1, 1, 0, "", clip(0, 3)},
    {"mode", BOTH, "char", "Appearance", "Mode", "enumindex", {"Linear", "Curve"}, "default", "0", 1, 1, 0, "", NO_CLIP},
    {"cursor", BOTH, "float64", "Appearance", "Cursor Position", "", {}, "default", "-1", 0, 1, 0, "", NO_CLIP},
    {"linethickness", BOTH, "float64", "Appearance", "Line Width", "", {}, "default", "1", 1, 1, 0, "", clip(0, 10)},
    {"pointsize", BOTH, "float64", "Appearance", "Point Radius", "", {}, "default", "2.5", 1, 1, 0, "", NO_CLIP},
    {"pointalign", BOTH, "float64", "Appearance", "Point Alignment Radius", "", {}, "default", "0", 1, 1, 0, "", NO_CLIP},

    {"bgcolor", BOTH, "float64", "Color", "Background Color", "rgba", {}, "legacydefault", "0.8 0.8 0.8 1", 1, 1, 1, "1", NO_CLIP},
    {"linecolor", BOTH, "float64", "Color", "Color", "rgba", {}, "legacydefault", "0.33 0.33 0.33 1", 1, 1, 1, "2", NO_CLIP},
    {"gridcolor", BOTH, "float64", "Color", "Grid Color", "rgba", {}, "legacydefault", "0.5 0.5 0.5 0.5", 1, 1, 1, "3", NO_CLIP},
    {"textcolor", BOTH, "float64", "Color", "Text Color", "rgba", {}, nullptr, nullptr, 1, 1, 0, "4", NO_CLIP},
    {"candycane", NX_ONLY, "long", "Color", "Number of Candycane Colors", "", {}, "default", "1", 1, 0, 0, "5", NO_CLIP},
    {"candycane2", NX_ONLY, "float64", "Color", "Candycane Color 1", "rgba", {}, "defaultname", "0.557 0.737 0.996 1", 1, 1, 0, "6", NO_CLIP},
    {"candycane3", NX_ONLY, "float64", "Color", "Candycane Color 2", "rgba", {}, "defaultname", "0.6901 0.8980 0.3059 1", 1, 1, 0, "7", NO_CLIP},
    {"candycane4", NX_ONLY, "float64", "Color", "Candycane Color 3", "rgba", {}, "defaultname", "0.8784 0.6549 0.8980 1", 1, 1, 0, "8", NO_CLIP},
    {"candycane5", NX_ONLY, "float64", "Color", "Candycane Color 4", "rgba", {}, "defaultname", "0.976 0.851 0.459 1", 1, 1, 0, "9", NO_CLIP},
    {"candycane6", NX_ONLY, "float64", "Color", "Candycane Color 5", "rgba", {}, "defaultname", "0.73480 0.03601 0.78958 1", 1, 1, 0, "10", NO_CLIP},
    {"candycane7", NX_ONLY, "float64", "Color", "Candycane Color 6", "rgba", {}, "defaultname", "0.88176 0.24321 0.14749 1", 1, 1, 0, "11", NO_CLIP},
    {"candycane8", NX_ONLY, "float64", "Color", "Candycane Color 7", "rgba", {}, "defaultname", "0.0431 0.7412 0.8353 1", 1, 1, 0, "12", NO_CLIP},

    {"chans", NX_ONLY, "long", "", "Channels", "", {}, "default", "1", 1, 1, 0, "", NO_CLIP},
    {"displaychan", NX_ONLY, "long", "", "Display Channel", "", {}, "default", "1", 1, 1, 0, "", NO_CLIP},
    {"clickinactive", NX_ONLY, "char", "", "Click On Inactive Envel", "enumindex", {"Off", "Select", "Edit"}, "default", "0", 1, 1, 0, "", NO_CLIP},
};
// clang-format on

std::vector<double> numbers(const char *text)
{
    std::vector<double> out;
    // A std::string must not be built from a null pointer, so a missing text is replaced by an
    // empty one and gives an empty list.
    std::istringstream in(text ? text : "");
    double v;
    // Stops at the first word that is not a number, so "0 1" gives two values, while a typing
    // error in a row shortens the list and shows up as a size mismatch in expect_near_all.
    while (in >> v)
        out.push_back(v);
    return out;
}

std::vector<double> prop_numbers(t_object *box, const char *name, const char *prop)
{
    std::vector<double> out;
    for (const t_atom &a : attr_prop(box, name, prop))
        out.push_back(atom_getfloat(&a));
    return out;
}

// Only the first atom counts, and an absent property reads as 0. Callers that expect 1 therefore
// also prove that the property exists.
long prop_long(t_object *box, const char *name, const char *prop)
{
    std::vector<t_atom> atoms = attr_prop(box, name, prop);
    return atoms.empty() ? 0 : (long)atom_getlong(&atoms[0]);
}

std::vector<std::string> prop_symbols(t_object *box, const char *name, const char *prop)
{
    std::vector<std::string> out;
    for (const t_atom &a : attr_prop(box, name, prop))
        out.push_back(atom_getsym(&a)->s_name);
    return out;
}

// Compares element by element within tol. A failed ASSERT leaves only this helper, not its caller,
// so check_row goes on to its next check after a size mismatch.
void expect_near_all(const std::vector<double> &got, const std::vector<double> &want, double tol,
                     const std::string &what)
{
    // The sizes must agree before the loop, which indexes got by the length of want.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_NEAR(got[i], want[i], tol) << what << " element " << i;
}

// Runs every check of one row on one box. The order matters: defaults are read first, because the
// clip part at the end overwrites the attribute. The box must therefore be new, and it is no
// longer at its defaults afterwards.
void check_row(t_object *box, const Row &r)
{
    SCOPED_TRACE(std::string(object_classname(box)->s_name) + " " + r.name);
    t_object *attr = object_attr_get(box, gensym(r.name));
    ASSERT_NE(attr, nullptr);

    // The kind is not read as a property like the rest: the attribute object itself is sent
    // gettype, and the answer is a symbol whose name is compared with the row.
    t_symbol *kind = (t_symbol *)object_method_imp(attr, gensym("gettype"), 0, 0, 0, 0);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->s_name, r.kind);
    EXPECT_EQ(prop_text(box, r.name, "category"), r.category);
    EXPECT_EQ(prop_text(box, r.name, "label"), r.label);
    EXPECT_EQ(prop_text(box, r.name, "style"), r.style);
    EXPECT_EQ(prop_symbols(box, r.name, "enumvals"), r.items);
    EXPECT_EQ(prop_long(box, r.name, "save"), r.save);
    EXPECT_EQ(prop_long(box, r.name, "paint"), r.paint);
    EXPECT_EQ(prop_long(box, r.name, "basic"), r.basic);
    EXPECT_EQ(prop_text(box, r.name, "order"), r.order);

    // The default sits under exactly one of the three property names.
    for (const char *prop : {"default", "legacydefault", "defaultname"}) {
        // The null test has to come before strcmp, which may not be given a null pointer. For
        // bgcolor, legacydefault must hold 0.8 0.8 0.8 1, while default and defaultname must both
        // be empty.
        if (r.default_prop && strcmp(prop, r.default_prop) == 0)
            expect_near_all(prop_numbers(box, r.name, prop), numbers(r.default_text), 1e-6, prop);
        else
            EXPECT_TRUE(attr_prop(box, r.name, prop).empty()) << prop;
    }
    // A new box starts at that default (float32 fields hold it to 1e-6).
    if (r.default_text)
        expect_near_all(attr_numbers(box, r.name), numbers(r.default_text), 1e-6, "new box value");

    // Each write must succeed and be pulled to the bound, not refused. The read-back is compared
    // with a single number, so a row with a clip has to describe an attribute of one value.
    if (r.clip.on) {
        // Five below the bound is outside it for any low. For domain, 0.01 - 5 writes -4.99 and
        // 0.01 must come back.
        ASSERT_EQ(attr_set(box, r.name, {r.clip.low - 5}), ERR_NONE);
        expect_near_all(attr_numbers(box, r.name), {r.clip.low}, 1e-6, "below the low bound");
        // For grid, clip(0, 3) writes 8 and expects 3. For domain, which has no upper bound, 5000
        // is written and must be read back as it is.
        double above = r.clip.use_high ? r.clip.high + 5 : 5000;
        ASSERT_EQ(attr_set(box, r.name, {above}), ERR_NONE);
        expect_near_all(attr_numbers(box, r.name), {r.clip.use_high ? r.clip.high : above}, 1e-6,
                        "above the high bound");
    }
}

// Keeps the row order, and leaves out the NX_ONLY rows unless multichannel is set.
std::vector<std::string> table_names(bool multichannel)
{
    std::vector<std::string> out;
    for (const Row &r : TABLE)
        if (r.classes == BOTH || multichannel)
            out.push_back(r.name);
    return out;
}

// The host's listing of the class, restricted to the names of the table.
std::vector<std::string> listed_names(t_object *box, const std::vector<std::string> &wanted)
{
    long count = 0;
    t_symbol **names = nullptr;
    std::vector<std::string> out;
    // On failure the list stays empty, which the caller sees as a mismatch with the names it
    // wants.
    if (class_attr_getnames(object_class(box), &count, &names) != ERR_NONE)
        return out;
    // The host's names drive the outer loop, so the result is in the host's order and a name
    // listed twice appears twice. Names outside wanted are dropped, so attributes that the table
    // does not cover cannot upset the comparison.
    for (long i = 0; i < count; i++)
        for (const std::string &w : wanted)
            if (w == names[i]->s_name)
                out.push_back(w);
    // The array belongs to the caller and is released here. The result holds its own strings and
    // does not depend on it.
    sysmem_freeptr(names);
    return out;
}

} // namespace

TEST(AttributeTable, EveryAttributeHasItsKindPropertiesDefaultAndClip)
{
    for (const char *cls : {"envel", "nx.envel"}) {
        bool multichannel = strcmp(cls, "envel") != 0;
        for (const Row &r : TABLE) {
            // A new box for each row, because check_row leaves clipped attributes at a bound or at
            // 5000, and settings changed by one row must not reach the defaults read by another.
            Box holder(box_new(cls));
            t_object *box = holder.get();
            ASSERT_NE(box, nullptr) << cls;
            if (r.classes == BOTH || multichannel)
                check_row(box, r);
            else
                EXPECT_EQ(object_attr_get(box, gensym(r.name)), nullptr) << cls << " " << r.name;
        }
    }
}

TEST(AttributeTable, HostListsTheAttributesInTableOrder)
{
    for (const char *cls : {"envel", "nx.envel"}) {
        Box holder(box_new(cls));
        t_object *box = holder.get();
        ASSERT_NE(box, nullptr);
        std::vector<std::string> want = table_names(strcmp(cls, "envel") != 0);
        // want is both the filter and the expected result, so a missing attribute shortens the
        // list and a wrong order changes it. An NX_ONLY attribute on envel would be filtered out
        // here; the test above catches that case.
        EXPECT_EQ(listed_names(box, want), want) << cls;
    }
}

TEST(AttributeTable, HostAttributesAreAdjusted)
{
    for (const char *cls : {"envel", "nx.envel"}) {
        SCOPED_TRACE(cls);
        Box holder(box_new(cls));
        t_object *box = holder.get();
        ASSERT_NE(box, nullptr);

        t_rect r = hostra::box_get_rect(box);
        EXPECT_EQ(r.width, 200);
        // The multichannel box starts 18 higher than the plain one, at the same width.
        EXPECT_EQ(r.height, strcmp(cls, "envel") == 0 ? 100 : 118);

        for (const char *name : {"valuepopup", "valuepopuplabel"})
            EXPECT_EQ(prop_long(box, name, "invisible"), 1) << name;
        // Old patches that name the removed colours still load.
        for (const char *name : {"bordercolor", "cursorcolor", "pointcolor", "sustaincolor"}) {
            EXPECT_EQ(prop_long(box, name, "obsolete"), 1) << name;
            EXPECT_EQ(prop_long(box, name, "invisible"), 1) << name;
            // Obsolete attributes must still accept a colour without an error; whether the value
            // is kept is not checked.
            EXPECT_EQ(attr_set(box, name, {0.1, 0.2, 0.3, 1}), ERR_NONE) << name;
        }
        // Only the presence of a text is required, so its wording can change without touching this
        // test.
        EXPECT_FALSE(prop_text(box, "style", "introduced").empty());

        // The aliases write through to the colours they name.
        for (auto [alias, colour] :
             {std::pair{"brgb", "bgcolor"}, std::pair{"rgb4", "textcolor"}}) {
            EXPECT_EQ(prop_long(box, alias, "invisible"), 1) << alias;
            EXPECT_EQ(prop_long(box, alias, "paint"), 1) << alias;
            ASSERT_EQ(attr_set(box, alias, {0.25, 0.5, 0.75, 1}), ERR_NONE) << alias;
            // Written under the alias, read under the real name. The four numbers have exact
            // binary forms, so the tight tolerance does not depend on the precision of the
            // storage.
            expect_near_all(attr_numbers(box, colour), {0.25, 0.5, 0.75, 1}, 1e-9, alias);
        }

        // The legacy defaults table names the three colours that have one.
        t_hashtab *legacy =
            (t_hashtab *)class_extra_lookup(object_class(box), gensym("legacydefaults"));
        ASSERT_NE(legacy, nullptr);
        long count = 0;
        t_symbol **keys = nullptr;
        ASSERT_EQ(hashtab_getkeys(legacy, &count, &keys), ERR_NONE);
        std::vector<std::string> names;
        for (long i = 0; i < count; i++)
            names.push_back(keys[i]->s_name);
        sysmem_freeptr(keys);
        // The order of the keys is compared as well, and matches the rows of TABLE that use
        // legacydefault. The extra parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        EXPECT_EQ(names, (std::vector<std::string>{"bgcolor", "linecolor", "gridcolor"}));
    }
}

TEST(AttributeTable, NewBoxesDisableWhatTheirSettingsDoNotUse)
{
    Box nx_holder(box_new("nx.envel"));
    t_object *nx = nx_holder.get();
    ASSERT_NE(nx, nullptr);
    // One candycane colour means only linecolor is used.
    for (int k = 2; k <= 8; k++) {
        // Gives candycane2 to candycane8. The loop starts at 2 because candycane without a number
        // is the attribute that holds the count, 1 on a new box.
        std::string name = "candycane" + std::to_string(k);
        EXPECT_EQ(object_attr_getdisabled(nx, gensym(name.c_str())), 1) << name;
    }
    // The reflection point matters only for a signed shadow.
    EXPECT_EQ(object_attr_getdisabled(nx, gensym("shadowreflectionpoint")), 1);

    // The setting is passed in the creation dictionary, so this shows that the disabled state
    // follows the values given at creation and not just the defaults.
    Box signed_box(box_new("envel", {{"shadowsigned", {long_atom(1)}}}));
    ASSERT_NE(signed_box, nullptr);
    EXPECT_EQ(object_attr_getdisabled(signed_box.get(), gensym("shadowreflectionpoint")), 0);
}

// Every default goes in first and the box dictionary's values after it, so
// a value that a setter refuses at creation leaves the default, not a zero.
TEST(AttributeTable, AValueRefusedAtCreationLeavesTheDefault)
{
    const double inf = std::numeric_limits<double>::infinity();
    // One value given at creation and what must be read back. The refused inputs are pairs with
    // equal or reversed ends, a pair with one number missing, a symbol where a number belongs,
    // infinities, and 1e39, which is finite as a double but too large for the float32 attributes
    // range and domain.
    struct Case {
        const char *cls;
        const char *attr;
        support::Atoms given;
        // Compared exactly, with no tolerance. That works because 0, 1 and 1000 are exact in
        // float32, and 0.1 and the other defaults used here belong to float64 attributes.
        std::vector<double> kept;
    } cases[] = {
        {"envel", "range", {0.5, 0.5}, {0, 1}},  {"envel", "range", {1e39, 0.}, {0, 1}},
        {"envel", "zoom_x", {0.5, 0.5}, {0, 1}}, {"envel", "zoom_x", {0.5}, {0, 1}},
        {"envel", "zoom_y", {0.9, 0.1}, {0, 1}}, {"envel", "domain", {"foo"}, {1000}},
        {"envel", "domain", {1e39}, {1000}},     {"envel", "gridstep_x", {inf}, {100}},
        {"envel", "gridstep_y", {"foo"}, {0.1}}, {"envel", "cursor", {-inf}, {-1}},
        {"nx.envel", "range", {2., 2.}, {0, 1}}, {"nx.envel", "zoom_y", {0.3, 0.3}, {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.attr);
        // Each case gets its own box with a single dictionary entry, so nothing but the refused
        // value can affect the result.
        Box holder(box_new(c.cls, {{c.attr, c.given}}));
        ASSERT_NE(holder.get(), nullptr);
        EXPECT_EQ(attr_numbers(holder.get(), c.attr), c.kept);
    }
    // Empties the record so that nothing these creations left in it is seen by a test that runs
    // later.
    events().clear();
}
