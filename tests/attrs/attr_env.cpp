// The program-wide host record of test_attrs and the helpers of attr_env.h.
#include "attrs/attr_env.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>

// Sets up one host with the module loaded for the whole test program, records what its boxes
// report, and gives tests short ways to make boxes and read attributes. The environment object
// registers itself during static initialisation, and googletest runs its SetUp before the first
// test and its TearDown after the last. The observer installed there feeds one event log shared by
// all boxes, so a test resets it before the action it wants to measure.
extern "C" void ext_main(void *r);

namespace attrs {

static Events g_events;

Events &events() { return g_events; }

namespace {

class ModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The order matters: the host must be current and observed before ext_main runs, so that
        // the module loads into it and errors raised while loading are recorded.
        host_ = hostra::host_new();
        hostra::host_make_current(host_);
        hostra::Observer obs;
        obs.invalidate = [](t_object *box, t_symbol *layer) {
            // A null layer is stored as an empty name.
            g_events.invalidated.push_back({box, layer ? layer->s_name : ""});
        };
        obs.console = [](const char *kind, t_object *, const std::string &text) {
            // Compares the text, not the pointer; other kinds of console message are dropped.
            if (std::string(kind) == "error")
                g_events.errors.push_back(text);
        };
        obs.modified = [](t_object *) { g_events.modified++; };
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

// Googletest takes ownership of the environment, so it must not be deleted here.
const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

} // namespace

t_atom long_atom(t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    return a;
}

t_atom float_atom(double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}

t_atom sym_atom(const char *s)
{
    t_atom a;
    atom_setsym(&a, gensym(s));
    return a;
}

t_object *box_new(const char *cls, const std::vector<DictEntry> &entries)
{
    t_dictionary *d = dictionary_new();
    for (const DictEntry &e : entries) {
        // A copy, because the entries are const and the dictionary call is handed a writable
        // pointer.
        std::vector<t_atom> atoms = e.atoms;
        dictionary_appendatoms(d, gensym(e.key), (long)atoms.size(), atoms.data());
    }
    t_atom arg;
    atom_setobj(&arg, d);
    t_object *box = (t_object *)object_new_typed(CLASS_BOX, gensym(cls), 1, &arg);
    // The dictionary is needed only during construction and is freed even when no box was made.
    object_free(d);
    return box;
}

std::vector<double> attr_numbers(t_object *box, const char *name)
{
    long argc = 0;
    t_atom *argv = nullptr;
    std::vector<double> out;
    // A failed read gives an empty list, just like an attribute without values.
    if (object_attr_getvalueof(box, gensym(name), &argc, &argv) != ERR_NONE)
        return out;
    for (long i = 0; i < argc; i++)
        out.push_back(atom_getfloat(argv + i));
    sysmem_freeptr(argv);
    return out;
}

t_err attr_set(t_object *box, const char *name, const std::vector<double> &values)
{
    std::vector<t_atom> atoms;
    // Values go in as floats even for whole-number attributes, so 2 is sent as 2.0.
    for (double v : values)
        atoms.push_back(float_atom(v));
    return object_attr_setvalueof(box, gensym(name), (long)atoms.size(), atoms.data());
}

std::vector<t_atom> attr_prop(t_object *box, const char *name, const char *prop)
{
    t_object *attr = object_attr_get(box, gensym(name));
    long argc = 0;
    t_atom *argv = nullptr;
    if (!attr || attr_getproperty(attr, gensym(prop), &argc, &argv) != ERR_NONE)
        return {};
    return std::vector<t_atom>(argv, argv + argc);
}

std::string prop_text(t_object *box, const char *name, const char *prop)
{
    std::string text;
    for (const t_atom &a : attr_prop(box, name, prop)) {
        if (!text.empty())
            text += ' ';
        char buf[64];
        switch (atom_gettype(&a)) {
        case A_LONG:
            // The cast makes the argument fit %lld whatever the width of t_atom_long.
            snprintf(buf, sizeof buf, "%lld", (long long)atom_getlong(&a));
            text += buf;
            break;
        case A_FLOAT:
            snprintf(buf, sizeof buf, "%g", atom_getfloat(&a));
            text += buf;
            break;
        case A_SYM:
            // Appended directly, so a long name is not cut to the size of buf.
            text += atom_getsym(&a)->s_name;
            break;
        default:
            text += "?";
        }
    }
    return text;
}

std::vector<std::string> layers_of(t_object *box)
{
    std::vector<std::string> out;
    // Keeps the order of first appearance: grid, point, grid gives grid, point.
    for (const auto &[b, layer] : g_events.invalidated)
        if (b == box && std::find(out.begin(), out.end(), layer) == out.end())
            out.push_back(layer);
    return out;
}

} // namespace attrs
