// The program-wide host record of test_channels and the helpers of
// channels_env.h.
#include "channels/channels_env.h"

#include <sstream>

namespace channels_test {

static std::vector<std::string> g_log;
static std::function<void(t_object *, long)> g_hook;

static std::string atom_text(const t_atom &a)
{
    // Default stream formatting rounds floats to six significant digits and drops trailing zeros,
    // so a float atom of 10.0 logs as "10", the same as the integer 10.
    std::ostringstream out;
    switch (atom_gettype(&a)) {
    case A_LONG: out << atom_getlong(&a); break;
    case A_FLOAT: out << atom_getfloat(&a); break;
    case A_SYM: out << atom_getsym(&a)->s_name; break;
    // Atoms of other types, such as objects, log as a bare "?" instead of failing the test.
    default: out << "?"; break;
    }
    return out.str();
}

namespace {

class ModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        host_ = hostra::host_new();
        hostra::host_make_current(host_);
        hostra::Observer obs;
        obs.outlet = [](t_object *box, long outlet, t_symbol *sel, long argc, const t_atom *argv) {
            std::string line = "out " + std::to_string(outlet) + " " + (sel ? sel->s_name : "");
            for (long i = 0; i < argc; i++)
                line += " " + atom_text(argv[i]);
            // Logged before the hook runs, so whatever the hook makes a box send comes after the
            // line that triggered it.
            g_log.push_back(line);
            if (g_hook)
                g_hook(box, outlet);
        };
        obs.console = [](const char *kind, t_object *, const std::string &text) {
            g_log.push_back(std::string(kind) + " " + text);
        };
        // The observer is in place and the host current before ext_main runs, which is handed no
        // host of its own.
        hostra::host_set_observer(host_, obs);
        ext_main(nullptr);
    }
    void TearDown() override
    {
        hostra::host_quit(host_);
        hostra::host_free(host_);
    }

private:
    hostra::Host *host_ = nullptr;
};

// Registered during static initialisation, before the tests run; googletest owns the object and
// deletes it.
const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

} // namespace

// Returns a copy, so later outlet calls don't alter a result already taken.
std::vector<std::string> log_lines() { return g_log; }
void clear_log() { g_log.clear(); }
void on_outlet(std::function<void(t_object *, long)> hook) { g_hook = std::move(hook); }

t_object *nx_box(long chans)
{
    t_dictionary *d = dictionary_new();
    dictionary_appendlong(d, gensym("chans"), chans);
    t_atom arg;
    atom_setobj(&arg, d);
    t_object *box = (t_object *)object_new_typed(gensym("box"), gensym("nx.envel"), 1, &arg);
    // The dictionary must outlive the constructor call that reads it through arg; after that it is
    // released here, and the caller frees only the box.
    object_free(d);
    return box;
}

static std::vector<t_atom> raw(const Atoms &atoms)
{
    std::vector<t_atom> out;
    for (const Atom &a : atoms)
        out.push_back(a.a);
    return out;
}

t_err send(t_object *box, const char *selector, const Atoms &atoms)
{
    // Holds the atoms for the length of the call, since argv.data() points into it.
    std::vector<t_atom> argv = raw(atoms);
    return object_method_typed(box, gensym(selector), (long)argv.size(), argv.data(), nullptr);
}

t_err attr_set(t_object *box, const char *name, const Atoms &atoms)
{
    std::vector<t_atom> argv = raw(atoms);
    return object_attr_setvalueof(box, gensym(name), (long)argv.size(), argv.data());
}

// Both ch and i count from 0, while setvalue counts channels from 1: its channel 4 is ch 3 here.
// ch is not range-checked.
envelpair *point_at(t_object *box, long ch, long i)
{
    return (envelpair *)linklist_getindex(rec(box)->channels[ch].points, i);
}

long point_count(t_object *box, long ch)
{
    return (long)linklist_getsize(rec(box)->channels[ch].points);
}

} // namespace channels_test
