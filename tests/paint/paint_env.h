// Test environment of the paint tests: the shared module environment,
// boxes made as a patch makes them, attributes and points set by name,
// paints into a view with the drawing trace, and pixel probes on the
// picture. Main thread only.
#pragma once

#include "support/boxes.h"
#include "support/module_env.h"
#include "support/picture.h"

#include "model/change_rule.h"
#include "model/envelpair.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace paint_test {

using support::float_atom;

inline void set_attr(envel_box *x, const char *name, std::initializer_list<double> values)
{
    support::attr_set_atoms(x, name, support::float_atoms(values));
}

using support::send_floats;

// A box of class name ("envel" or "nx.envel") of size w by h, legend off
// unless a test turns it on, white background and an opaque black line.
inline envel_box *make_box(const char *name, double w, double h)
{
    auto *x = (envel_box *)support::box_new(name);
    if (!x) {
        return nullptr;
    }
    hostra::box_resize((t_object *)x, w, h);
    set_attr(x, "legend", {0});
    set_attr(x, "bgcolor", {1, 1, 1, 1});
    set_attr(x, "linecolor", {0, 0, 0, 1});
    return x;
}

// Sets the channel count of an nx.envel box; false when it did not take.
inline bool set_chans(envel_box *x, long n)
{
    set_attr(x, "chans", {(double)n});
    return x->envelope.chans == n;
}

// Adds a point to the displayed channel by message.
inline void add_point(envel_box *x, double px, double py, double curve = 0, double flags = 0)
{
    send_floats(x, "add_with_curve", {px, py, flags, curve});
}

// Appends points in ascending x straight to channel ch (adding by message
// sorts each one in, which makes large set-ups quadratic).
inline void append_points(envel_box *x, long ch, long count, double domain)
{
    envel_lock(x);
    t_linklist *list = envel_points(x, ch);
    for (long i = 0; i < count; i++) {
        linklist_append(list, envelpair_make_values(domain * i / count, (i % 7) / 7.0, 0.3));
    }
    envel_unlock(x);
    envel_invalidate(x, 0);
}

// One paint with the drawing trace on: the picture and the trace lines.
struct Painted {
    hostra::Picture pic;
    std::vector<std::string> trace;
};

inline Painted paint(t_object *view)
{
    Painted out;
    hostra::trace_enable(true);
    hostra::view_paint(view, &out.pic);
    hostra::trace_enable(false);
    out.trace = hostra::trace_take();
    return out;
}

inline Painted paint_box(envel_box *x)
{
    t_object *view = hostra::view_new((t_object *)x);
    Painted out = paint(view);
    hostra::view_free(view);
    return out;
}

// The trace lines drawn into one layer: from its "layer_start NAME" to its
// "layer_end NAME" (empty when the layer was not rebuilt).
inline std::vector<std::string> layer_lines(const std::vector<std::string> &trace,
                                            const std::string &layer)
{
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string &l : trace) {
        if (l.rfind("layer_start " + layer, 0) == 0) {
            inside = true;
            continue;
        }
        if (l.rfind("layer_end " + layer, 0) == 0) {
            inside = false;
            continue;
        }
        if (inside) {
            lines.push_back(l);
        }
    }
    return lines;
}

inline long count_prefix(const std::vector<std::string> &lines, const std::string &word)
{
    long n = 0;
    for (const std::string &l : lines) {
        if (l == word || l.rfind(word + " ", 0) == 0) {
            n++;
        }
    }
    return n;
}

// The source colour line ("set_source_rgba R G B A") in force at each
// stroke, in order.
inline std::vector<std::string> stroke_colours(const std::vector<std::string> &lines)
{
    std::vector<std::string> colours;
    std::string current;
    for (const std::string &l : lines) {
        if (l.rfind("set_source_rgba", 0) == 0) {
            current = l;
        } else if (l == "stroke") {
            colours.push_back(current);
        }
    }
    return colours;
}

// One pixel, alpha-unpremultiplied, components 0..255.
using support::pixel;
using support::Rgba;

// Plot area of a box with the default pointsize 2.5 (margin 6), legend off.
struct Plot {
    double x, y, w, h;
    double bottom() const { return y + h; }
};

inline Plot default_plot(double w, double h, bool multichannel = false)
{
    return Plot{6, 6, w - 12, h - 12 - (multichannel ? 18 : 0)};
}

} // namespace paint_test
