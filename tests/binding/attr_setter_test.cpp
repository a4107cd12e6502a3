// The attribute setters through the host's attribute path: the value each
// input leaves stored, the layers invalidated, the console error, the
// inspector enable state and the modified notice; and the autosustain
// setter's walk over every channel.
#include "binding/attr_env.h"

#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <limits>

#include "binding/envel_box.h"

using namespace attrs;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

t_atom L(t_atom_long v) { return long_atom(v); }
t_atom F(double v) { return float_atom(v); }

const std::vector<std::string> NONE = {};
const std::vector<std::string> POINT = {"point_layer"};
const std::vector<std::string> GRID = {"grid_layer"};
const std::vector<std::string> BOTH_LAYERS = {"grid_layer", "point_layer"};

struct SetterCase {
    const char *cls;
    const char *attr;
    std::vector<t_atom> before; // set first (events are then forgotten); empty: none
    std::vector<t_atom> input;
    std::vector<double> stored;
    std::vector<std::string> layers; // sorted; from the setter and the box's attribute notice
    const char *error;               // console error, or ""
    std::vector<std::pair<const char *, long>> disabled = {};
    bool modified = false; // a modified notice must have been sent
};

// clang-format off
const std::vector<SetterCase> CASES = {
    // range: ordered, equal ends and unusable values keep the old pair
    {"envel", "range", {}, {F(1), F(0)}, {0, 1}, BOTH_LAYERS, ""},
    {"envel", "range", {}, {L(3), F(-2)}, {-2, 3}, BOTH_LAYERS, ""},
    {"envel", "range", {F(-1), F(2)}, {F(0.5), F(0.5)}, {-1, 2}, BOTH_LAYERS, ""},
    {"envel", "range", {F(-1), F(2)}, {F(0.5)}, {-1, 2}, NONE, ""},
    {"envel", "range", {F(-1), F(2)}, {F(NaN), F(1)}, {-1, 2}, BOTH_LAYERS, ""},
    {"envel", "range", {F(-1), F(2)}, {F(0), F(INF)}, {-1, 2}, BOTH_LAYERS, ""},
    {"envel", "range", {F(-1), F(2)}, {F(1e300), F(0)}, {-1, 2}, BOTH_LAYERS, ""},
    // zoom: two values needed, clamped to 0..1, start below end
    {"envel", "zoom_x", {F(0.1), F(0.9)}, {F(0.8), F(0.2)}, {0.1, 0.9}, BOTH_LAYERS, ""},
    {"envel", "zoom_x", {F(0.1), F(0.9)}, {F(0.5), F(0.5)}, {0.1, 0.9}, BOTH_LAYERS, ""},
    {"envel", "zoom_x", {F(0.1), F(0.9)}, {F(0.5)}, {0.1, 0.9}, NONE, "missing argument(s) for attribute zoom_x"},
    {"envel", "zoom_x", {}, {F(NaN), F(0.5)}, {0, 0.5}, BOTH_LAYERS, ""},
    {"envel", "zoom_y", {F(0.2), F(0.4)}, {F(-1), F(3)}, {0, 1}, BOTH_LAYERS, ""},
    {"envel", "zoom_y", {}, {F(0.25), L(1)}, {0.25, 1}, BOTH_LAYERS, ""},
    {"envel", "zoom_y", {F(0.2), F(0.4)}, {}, {0.2, 0.4}, NONE, "missing argument(s) for attribute zoom_y"},
    {"envel", "zoom_y", {F(0.2), F(0.4)}, {F(-INF), F(INF)}, {0, 1}, BOTH_LAYERS, ""},
    // pointsize 1..20, pointalign 0..20, linethickness 0..10
    {"envel", "pointsize", {}, {F(0.5)}, {1}, BOTH_LAYERS, ""},
    {"envel", "pointsize", {}, {F(30)}, {20}, BOTH_LAYERS, ""},
    {"envel", "pointsize", {}, {F(NaN)}, {1}, BOTH_LAYERS, ""},
    {"envel", "pointsize", {}, {F(INF)}, {20}, BOTH_LAYERS, ""},
    {"envel", "pointsize", {F(4)}, {}, {4}, NONE, ""},
    {"envel", "pointalign", {}, {F(-3)}, {0}, BOTH_LAYERS, ""},
    {"envel", "pointalign", {}, {F(7.5)}, {7.5}, BOTH_LAYERS, ""},
    {"envel", "pointalign", {}, {F(NaN)}, {0}, BOTH_LAYERS, ""},
    {"envel", "linethickness", {}, {F(12)}, {10}, POINT, ""},
    {"envel", "linethickness", {}, {F(-1)}, {0}, POINT, ""},
    {"envel", "linethickness", {}, {F(NaN)}, {0}, POINT, ""},
    // the four shadow values: 0..1, an unchanged value does nothing
    {"envel", "shadowalpha", {}, {F(2)}, {1}, POINT, ""},
    {"envel", "shadowalpha", {F(0.5)}, {F(0.5)}, {0.5}, NONE, ""},
    {"envel", "shadowalpha", {F(0.5)}, {F(NaN)}, {0}, POINT, ""},
    {"envel", "shadowalpha", {F(0.5)}, {}, {0.5}, NONE, ""},
    {"envel", "shadowblend", {}, {F(0.3)}, {0.3}, POINT, ""},
    {"envel", "shadowblend", {}, {F(-INF)}, {0}, POINT, ""},
    {"envel", "shadowproportion", {}, {F(3)}, {1}, POINT, ""},
    {"envel", "shadowreflectionpoint", {F(0.25)}, {F(-0.5)}, {0}, POINT, ""},
    {"envel", "shadowreflectionpoint", {}, {F(0.75)}, {0.75}, POINT, ""},
    // shadowsigned enables the reflection point
    {"envel", "shadowsigned", {L(1)}, {L(0)}, {0}, POINT, "", {{"shadowreflectionpoint", 1}}},
    {"envel", "shadowsigned", {}, {L(1)}, {1}, POINT, "", {{"shadowreflectionpoint", 0}}},
    {"envel", "shadowsigned", {L(1)}, {L(1)}, {1}, NONE, "", {{"shadowreflectionpoint", 0}}},
    // mode: any non-zero value is curve; the change is reported
    {"envel", "mode", {}, {L(7)}, {1}, POINT, "", {}, true},
    {"envel", "mode", {L(1)}, {L(0)}, {0}, POINT, "", {}, true},
    {"envel", "mode", {L(1)}, {}, {1}, POINT, ""},
    // nx.envel: candycane count 1..8 and the colours it leaves in use
    {"nx.envel", "candycane", {L(4)}, {L(0)}, {1}, POINT, "",
     {{"candycane2", 1}, {"candycane3", 1}, {"candycane4", 1}, {"candycane5", 1}, {"candycane6", 1}, {"candycane7", 1}, {"candycane8", 1}}},
    {"nx.envel", "candycane", {}, {L(3)}, {3}, POINT, "",
     {{"candycane2", 0}, {"candycane3", 0}, {"candycane4", 1}, {"candycane5", 1}, {"candycane6", 1}, {"candycane7", 1}, {"candycane8", 1}}},
    {"nx.envel", "candycane", {}, {L(12)}, {8}, POINT, "",
     {{"candycane2", 0}, {"candycane5", 0}, {"candycane8", 0}}},
    {"nx.envel", "candycane", {L(3)}, {}, {3}, POINT, ""},
    {"nx.envel", "shadowactive", {}, {F(0.5)}, {1}, POINT, ""},
    {"nx.envel", "shadowactive", {L(1)}, {L(0)}, {0}, POINT, ""},
    // values others divide by or map through never become infinite or NaN
    {"envel", "domain", {}, {F(INF)}, {1000}, BOTH_LAYERS, ""},
    {"envel", "domain", {}, {F(1e300)}, {1000}, BOTH_LAYERS, ""},
    {"envel", "domain", {}, {F(0)}, {0.01}, BOTH_LAYERS, ""},
    {"envel", "domain", {}, {F(NaN)}, {0.01}, BOTH_LAYERS, ""},
    {"envel", "gridstep_x", {}, {F(INF)}, {100}, GRID, ""},
    {"envel", "gridstep_y", {}, {F(-2)}, {0}, GRID, ""},
    {"envel", "cursor", {}, {F(NaN)}, {-1}, NONE, ""},
    {"envel", "cursor", {}, {F(250)}, {250}, NONE, ""},
};
// clang-format on

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Every layer the box invalidated: by its setter and by its own handling
// of the attribute-changed notice (linecolor, domain, grid steps...).
std::vector<std::string> box_layers(t_object *box) { return sorted(layers_of(box)); }

t_linklist *channel_points(t_object *box, long ch)
{
    return ((envel_box *)box)->envelope.channels[ch].points;
}

std::vector<int> sustain_marks(t_object *box, long ch)
{
    std::vector<int> out;
    t_linklist *points = channel_points(box, ch);
    for (t_atom_long i = 0; i < linklist_getsize(points); i++)
        out.push_back((((envelpair *)linklist_getindex(points, i))->flags & ENVEL_SUSTAIN) ? 1 : 0);
    return out;
}

} // namespace

TEST(AttributeSetters, EachInputLeavesTheStoredValueLayersAndMessages)
{
    for (size_t i = 0; i < CASES.size(); i++) {
        const SetterCase &c = CASES[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.cls + " " + c.attr);
        Box holder(box_new(c.cls));
        t_object *box = holder.get();
        ASSERT_NE(box, nullptr);
        if (!c.before.empty()) {
            std::vector<t_atom> before = c.before;
            ASSERT_EQ(
                object_attr_setvalueof(box, gensym(c.attr), (long)before.size(), before.data()),
                ERR_NONE);
        }
        events().clear();

        std::vector<t_atom> input = c.input;
        object_attr_setvalueof(box, gensym(c.attr), (long)input.size(), input.data());

        std::vector<double> got = attr_numbers(box, c.attr);
        ASSERT_EQ(got.size(), c.stored.size());
        for (size_t k = 0; k < got.size(); k++) {
            EXPECT_TRUE(isfinite(got[k])) << "element " << k;
            EXPECT_NEAR(got[k], c.stored[k], 1e-6) << "element " << k;
        }
        EXPECT_EQ(box_layers(box), c.layers);
        std::vector<std::string> want_errors;
        if (*c.error)
            want_errors.push_back(c.error);
        EXPECT_EQ(errors(), want_errors);
        for (const auto &[name, way] : c.disabled)
            EXPECT_EQ(object_attr_getdisabled(box, gensym(name)), way) << name;
        if (c.modified) {
            EXPECT_GE(modified_count(), 1);
        }
    }
}

// The shadow values change the picture: a change asks for a repaint, and
// shadowactive is no exception.
TEST(AttributeSetters, ShadowChangesAskForARepaint)
{
    struct Case {
        const char *cls, *attr;
        t_atom value;
    } cases[] = {
        {"nx.envel", "shadowactive", L(1)},
        {"nx.envel", "shadowalpha", F(0.5)},
        {"nx.envel", "shadowblend", F(0.5)},
        {"envel", "shadowproportion", F(0.5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.attr);
        Box holder(box_new(c.cls));
        t_object *box = holder.get();
        ASSERT_NE(box, nullptr);
        events().clear();
        t_atom value = c.value;
        object_attr_setvalueof(box, gensym(c.attr), 1, &value);
        EXPECT_EQ(events().lines_of(box, support::ev_redraw).size(), 1u);
    }
}

TEST(AttributeSetters, AutosustainReappliesTheRuleToEveryChannelWhenItChanges)
{
    Box holder(box_new("nx.envel", {{"chans", {long_atom(2)}}}));
    t_object *box = holder.get();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(((envel_box *)box)->envelope.chans, 2);
    // Channel 1 (displayed) and channel 2 each get four points, sustain on
    // points 0 and 1.
    for (int p = 0; p < 4; p++) {
        t_atom_long flags = p < 2 ? ENVEL_SUSTAIN : 0;
        send(box, "add", {L(p * 100), F(0.5), L(flags)});
        send(box, "setvalue", {L(2), sym_atom("add"), L(p * 100), F(0.5), L(flags)});
    }
    ASSERT_EQ(sustain_marks(box, 0), (std::vector<int>{1, 1, 0, 0}));
    ASSERT_EQ(sustain_marks(box, 1), (std::vector<int>{1, 1, 0, 0}));

    // 5 is limited to 2, "any single point": the last marked point keeps it.
    events().clear();
    ASSERT_EQ(attr_set(box, "autosustain", {5}), ERR_NONE);
    EXPECT_EQ(attr_numbers(box, "autosustain"), std::vector<double>{2});
    EXPECT_EQ(sustain_marks(box, 0), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(sustain_marks(box, 1), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(box_layers(box), POINT);

    // "Next-to-last point" moves the mark to index size - 2.
    ASSERT_EQ(attr_set(box, "autosustain", {1}), ERR_NONE);
    EXPECT_EQ(sustain_marks(box, 0), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(sustain_marks(box, 1), (std::vector<int>{0, 0, 1, 0}));

    // Setting the current value again changes no point.
    send(box, "clearsustain", {});
    events().clear();
    ASSERT_EQ(attr_set(box, "autosustain", {1}), ERR_NONE);
    EXPECT_EQ(sustain_marks(box, 0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(box_layers(box).empty());
}
