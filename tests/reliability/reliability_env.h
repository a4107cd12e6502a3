// Test environment of the reliability tests: one host record with the
// module loaded for the whole program, console errors collected (a lock
// held across an outlet call fails the run), outlet list lengths recorded,
// and box helpers. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "binding/envel_box.h"
#include "model/envelpair.h"

#include <math.h>

#include <string>
#include <vector>

extern "C" void ext_main(void *r);

namespace reliability {

struct Seen {
    std::vector<std::string> errors;
    long longest_list = 0;
    long outlets = 0;
};

inline Seen &seen()
{
    static Seen s;
    return s;
}

class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        host = hostra::host_new();
        hostra::host_make_current(host);
        hostra::Observer obs;
        obs.outlet = [](t_object *, long, t_symbol *, long argc, const t_atom *) {
            seen().outlets++;
            if (argc > seen().longest_list)
                seen().longest_list = argc;
        };
        obs.console = [](const char *kind, t_object *, const std::string &text) {
            if (std::string(kind) == "error" && text.find("mutex") != std::string::npos)
                seen().errors.push_back(text);
        };
        hostra::host_set_observer(host, obs);
        ext_main(nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(seen().errors, std::vector<std::string>()) << "lock misuse";
        // Runs the quit task, which empties the clipboard: nothing may be
        // left for the leak check at exit.
        hostra::host_quit(host);
        hostra::host_free(host);
    }
    hostra::Host *host = nullptr;
};

inline t_atom num(double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}

inline t_atom lng(t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    return a;
}

inline t_atom sym(const char *s)
{
    t_atom a;
    atom_setsym(&a, gensym(s));
    return a;
}

inline t_err send(void *x, const char *sel, std::vector<t_atom> atoms = {})
{
    return object_method_typed(x, gensym(sel), (long)atoms.size(),
                               atoms.empty() ? nullptr : atoms.data(), nullptr);
}

// A box with the given box dictionary (NULL: an empty one).
inline envel_box *make_box(const char *cls, t_dictionary *d = nullptr)
{
    t_dictionary *own = d ? nullptr : dictionary_new();
    t_atom arg;
    atom_setobj(&arg, d ? d : own);
    auto *x = (envel_box *)object_new_typed(CLASS_BOX, gensym(cls), 1, &arg);
    if (own)
        object_free(own);
    return x;
}

inline long points_in(envel_box *x, long ch)
{
    envel_lock(x);
    long n = (long)linklist_getsize(x->channels[ch].points);
    envel_unlock(x);
    return n;
}

// Every channel within bounds and every curve clamped.
inline void expect_sound(envel_box *x)
{
    envel_lock(x);
    EXPECT_GE(x->chans, 1);
    EXPECT_LE(x->chans, ENVEL_MAX_CHANS);
    EXPECT_GE(x->displaychan, 0);
    EXPECT_LT(x->displaychan, x->chans);
    for (long ch = 0; ch < x->chans; ch++) {
        t_linklist *l = x->channels[ch].points;
        for (t_atom_long i = 0; i < linklist_getsize(l); i++) {
            auto *p = (envelpair *)linklist_getindex(l, i);
            EXPECT_TRUE(fabs(p->curve) <= ENVEL_CURVE_LIMIT) << p->curve;
            EXPECT_TRUE(p->x >= 0) << p->x;
        }
    }
    envel_unlock(x);
}

} // namespace reliability
