// Test environment of the reliability tests: the shared module environment,
// console errors collected (a lock held across an outlet call fails the
// run), outlet list lengths recorded, and box helpers. Main thread only.

#include "support/boxes.h"
#include "support/module_env.h"

#include "model/envelpair.h"

#include <math.h>

#include <string>
#include <vector>

namespace reliability {

struct Seen {
    std::vector<std::string> errors; // console errors about locking
    long longest_list = 0;
    long outlets = 0;
};

inline Seen &seen()
{
    static Seen s;
    return s;
}

// The shared module environment without an event log (the tests send
// millions of atoms): outlet list lengths and lock misuse are watched
// through the hooks, and any lock misuse fails the run.
inline support::ModuleOptions environment_options()
{
    support::ModuleOptions options;
    options.record_events = false;
    options.after_setup = [] {
        support::outlet_hook() = [](const support::Event &e) {
            seen().outlets++;
            if ((long)e.atoms.size() > seen().longest_list)
                seen().longest_list = (long)e.atoms.size();
        };
        support::console_hook() = [](const support::Event &e) {
            if (e.console_kind == "error" && e.text.find("mutex") != std::string::npos)
                seen().errors.push_back(e.text);
        };
    };
    // Before the quit task, which empties the clipboard: nothing may be
    // left for the leak check at exit.
    options.before_teardown = [] {
        EXPECT_EQ(seen().errors, std::vector<std::string>()) << "lock misuse";
    };
    return options;
}

using support::float_atom;
using support::long_atom;
using support::sym_atom;

using support::send;
using support::send_atoms;

// A box with the given box dictionary (NULL: an empty one).
inline envel_box *make_box(const char *cls, t_dictionary *d = nullptr)
{
    if (d)
        return (envel_box *)support::box_from(cls, d);
    return (envel_box *)support::box_new(cls);
}

inline long points_in(envel_box *x, long ch)
{
    envel_lock(x);
    long n = (long)linklist_getsize(x->envelope.channels[ch].points);
    envel_unlock(x);
    return n;
}

// Every channel within bounds and every curve clamped.
inline void expect_sound(envel_box *x)
{
    envel_lock(x);
    EXPECT_GE(x->envelope.chans, 1);
    EXPECT_LE(x->envelope.chans, ENVEL_MAX_CHANS);
    EXPECT_GE(x->envelope.displaychan, 0);
    EXPECT_LT(x->envelope.displaychan, x->envelope.chans);
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        t_linklist *l = x->envelope.channels[ch].points;
        for (t_atom_long i = 0; i < linklist_getsize(l); i++) {
            auto *p = (envelpair *)linklist_getindex(l, i);
            EXPECT_TRUE(fabs(p->curve) <= ENVEL_CURVE_LIMIT) << p->curve;
            EXPECT_TRUE(p->x >= 0) << p->x;
        }
    }
    envel_unlock(x);
}

} // namespace reliability
