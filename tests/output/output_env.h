// Test environment of the output tests: one host record with the module
// loaded for the whole program, boxes made as a patch would make them, and
// a record of every outlet call and console line. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "app/receiver.h"
#include "api/hostra_host.h"
#include "binding/envel_box.h"
#include "binding/handlers.h"

#include <string>
#include <vector>

extern "C" void ext_main(void *r);

namespace output_test {

// One outlet call (or a message that reached a named receiver).
struct Output {
    t_object *box;
    long outlet; // -1 for a named receiver
    std::string selector;
    std::vector<t_atom> atoms;

    std::vector<double> numbers() const
    {
        std::vector<double> v;
        for (const t_atom &a : atoms) {
            v.push_back(atom_getfloat(&a));
        }
        return v;
    }
};

struct Recorded {
    std::vector<Output> outputs;
    std::vector<std::string> warnings;
    // Console errors of the whole run (a lock held across an outlet call is
    // reported here by the checked mutex); never cleared.
    std::vector<std::string> errors;
    void clear()
    {
        outputs.clear();
        warnings.clear();
    }
};

inline Recorded &recorded()
{
    static Recorded r;
    return r;
}

// Called from the outlet observer; a test may react to an output (change
// the box from "downstream") by setting it.
inline std::function<void(const Output &)> &on_output()
{
    static std::function<void(const Output &)> f;
    return f;
}

class HostEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        host = hostra::host_new();
        hostra::host_make_current(host);
        hostra::Observer obs;
        obs.outlet = [](t_object *box, long outlet, t_symbol *sel, long argc,
                        const t_atom *argv) {
            Output o{box, outlet, sel ? sel->s_name : "", std::vector<t_atom>(argv, argv + argc)};
            recorded().outputs.push_back(o);
            if (on_output()) {
                on_output()(o);
            }
        };
        obs.console = [](const char *kind, t_object *, const std::string &text) {
            if (std::string(kind) == "warn") {
                recorded().warnings.push_back(text);
            } else if (std::string(kind) == "error") {
                recorded().errors.push_back(text);
            }
        };
        hostra::host_set_observer(host, obs);
        ext_main(nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(recorded().errors, std::vector<std::string>()) << "console errors";
        hostra::host_quit(host);
        hostra::host_free(host);
    }
    hostra::Host *host = nullptr;
};

// A box of class name ("envel" or "nx.envel") with the given attributes in
// its box dictionary, e.g. {{"chans", 4}}.
inline envel_box *make_box(const char *name,
                           std::vector<std::pair<const char *, double>> attrs = {})
{
    t_dictionary *d = dictionary_new();
    for (auto &[key, value] : attrs) {
        dictionary_appendfloat(d, gensym(key), value);
    }
    t_atom arg;
    atom_setobj(&arg, d);
    auto *x = (envel_box *)object_new_typed(CLASS_BOX, gensym(name), 1, &arg);
    object_free(d);
    return x;
}

inline t_atom number(double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}

inline t_atom integer(t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    return a;
}

// A message by name through the host's typed dispatch, as a patch sends it.
inline t_err send(envel_box *x, const char *sel, std::vector<t_atom> atoms = {})
{
    return object_method_typed(x, gensym(sel), (long)atoms.size(), atoms.data(), nullptr);
}

// An internal target_ handler, called the way the module's own dispatch
// calls it.
inline void send_target(envel_box *x, const char *sel, t_atom_long ch,
                        std::vector<t_atom> atoms = {})
{
    auto fn = (envel_target_fn)(void (*)(void))object_getmethod(x, gensym(sel));
    ASSERT_NE(fn, nullptr) << sel;
    fn(x, ch, (long)atoms.size(), atoms.data());
}

inline void set_attr(envel_box *x, const char *name, double v)
{
    t_atom a = number(v);
    object_attr_setvalueof(x, gensym(name), 1, &a);
}

// Adds a point with curve and flags to the displayed channel.
inline void add_point(envel_box *x, double px, double py, double curve = 0, long flags = 0)
{
    send(x, "add_with_curve", {number(px), number(py), integer(flags), number(curve)});
}

// Outputs of x only (receivers excluded), from the record; clears it.
inline std::vector<Output> take(envel_box *x)
{
    std::vector<Output> mine;
    for (const Output &o : recorded().outputs) {
        if (o.box == (t_object *)x) {
            mine.push_back(o);
        }
    }
    recorded().clear();
    return mine;
}

} // namespace output_test
