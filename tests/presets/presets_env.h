// Test environment of the preset and clipboard tests: the shared module
// environment, a patch to make boxes in, the console lines of the run, and
// small helpers that message boxes by name and read their parameter value.
// Main thread only.
#pragma once

#include "support/boxes.h"
#include "support/module_env.h"
#include "support/patch_boxes.h"

#include "app/patch.h"
#include "app/presets.h"

#include <string>
#include <utility>
#include <vector>

namespace presets_test {

// The patch of the run, made once the module is loaded.
inline hostra::app::Patch *&patch_of_run()
{
    static hostra::app::Patch *the_patch = nullptr;
    return the_patch;
}
inline hostra::app::Patch &patch() { return *patch_of_run(); }

// Console lines since the last clear_log: "warn TEXT", "error TEXT",
// "post TEXT".
inline std::vector<std::string> console_lines()
{
    return support::events().all_lines(support::ev_console);
}
using support::clear_log;

using support::float_atom;
using support::long_atom;
using support::sym_atom;

// Makes a box with dictionary entries (attribute name, atoms).
inline hostra::app::PatchBox *
make_box(const std::string &name, const char *cls,
         std::vector<std::pair<const char *, std::vector<t_atom>>> entries = {})
{
    hostra::app::BoxSetup setup;
    for (auto &[key, atoms] : entries)
        setup.entries.emplace_back(gensym(key), atoms);
    hostra::app::PatchBox *box = nullptr;
    if (patch().create(name, gensym(cls), setup, &box) != hostra::app::CreateResult::ok)
        return nullptr;
    return box;
}

using support::send;

// One point as the parameter value gives it.
struct Point {
    double x, y;
    long flags;
    double curve;
};

// The box's value through its "getvalueof" routine, decoded as one channel
// block (envel) or the block of the channel with the given index (nx.envel).
struct Value {
    double domain = 0, low = 0, high = 0;
    std::vector<Point> points;
    std::string form;
    bool found = false;
};

inline std::vector<t_atom> raw_value(hostra::app::PatchBox *box)
{
    return support::value_of(box->object);
}

inline Value decode_block(const t_atom *a, long n)
{
    Value v;
    if (n < 4)
        return v;
    v.found = true;
    v.domain = atom_getfloat(a);
    v.low = atom_getfloat(a + 1);
    v.high = atom_getfloat(a + 2);
    t_symbol *form = atom_getsym(a + n - 1);
    v.form = form ? form->s_name : "";
    long w = v.form == "curve" ? 4 : 3;
    for (long k = 3; k + w <= n - 1; k += w)
        v.points.push_back({atom_getfloat(a + k), atom_getfloat(a + k + 1),
                            static_cast<long>(atom_getlong(a + k + 2)),
                            w == 4 ? atom_getfloat(a + k + 3) : 0.});
    return v;
}

inline Value value(hostra::app::PatchBox *box, long channel = -1)
{
    std::vector<t_atom> all = raw_value(box);
    if (channel < 0)
        return decode_block(all.data(), static_cast<long>(all.size()));
    long pos = 0, n = static_cast<long>(all.size());
    while (pos + 3 <= n) {
        long index = static_cast<long>(atom_getlong(&all[pos + 1]));
        long m = static_cast<long>(atom_getlong(&all[pos + 2]));
        if (pos + 3 + m > n)
            break;
        if (index == channel)
            return decode_block(&all[pos + 3], m);
        pos += 3 + m;
    }
    return Value{};
}

} // namespace presets_test
