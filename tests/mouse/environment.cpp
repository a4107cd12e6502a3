// The program-wide host record of test_mouse and the helpers of mouse_env.h.
#include "mouse/mouse_env.h"

#include <sstream>

// The module's entry point, called once in SetUp, when a host is current.
extern "C" void ext_main(void *r);

namespace mouse_test {

// Shared by all tests of the program: the observer appends a line per event, oldest first, and
// nothing empties it between tests but clear_log().
static std::vector<std::string> g_log;

// Floats print with the stream's default six significant digits, so 0.1234567 reads 0.123457 and a
// float 1.0 reads "1", just like a long.
static std::string atom_text(const t_atom &a)
{
    std::ostringstream out;
    switch (atom_gettype(&a)) {
    case A_LONG: out << atom_getlong(&a); break;
    case A_FLOAT: out << atom_getfloat(&a); break;
    case A_SYM: out << atom_getsym(&a)->s_name; break;
    default: out << "?"; break;
    }
    return out.str();
}

namespace {

// GoogleTest runs SetUp before the first test and TearDown after the last, so all tests share one
// host.
class ModuleEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        host_ = hostra::host_new();
        hostra::host_make_current(host_);
        hostra::Observer obs;
        obs.modified = [](t_object *) { g_log.push_back("modified"); };
        obs.invalidate = [](t_object *, t_symbol *layer) {
            g_log.push_back(std::string("invalidate ") + (layer ? layer->s_name : ""));
        };
        obs.redraw = [](t_object *) { g_log.push_back("redraw"); };
        obs.cursor = [](t_object *, long c) { g_log.push_back("cursor " + std::to_string(c)); };
        obs.outlet = [](t_object *, long outlet, t_symbol *sel, long argc, const t_atom *argv) {
            std::string line = "out " + std::to_string(outlet) + " " + (sel ? sel->s_name : "");
            for (long i = 0; i < argc; i++)
                line += " " + atom_text(argv[i]);
            g_log.push_back(line);
        };
        obs.console = [](const char *kind, t_object *, const std::string &text) {
            g_log.push_back(std::string(kind) + " " + text);
        };
        // The observer is in place before ext_main runs, so anything the module posts while
        // loading is logged too.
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

// Registered while globals are initialised, before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

} // namespace

std::vector<std::string> log_lines() { return g_log; }
void clear_log() { g_log.clear(); }

// Every attribute value goes in as a float atom, even a whole number, unlike in send(). The
// dictionary is freed here once the box is made. If no box results, both pointers of the returned
// Box stay unset; otherwise the caller ends it with box_free().
Box box_new(const char *cls, const std::vector<std::pair<const char *, std::vector<double>>> &attrs)
{
    t_dictionary *d = dictionary_new();
    for (const auto &entry : attrs) {
        std::vector<t_atom> atoms;
        for (double v : entry.second) {
            t_atom a;
            atom_setfloat(&a, v);
            atoms.push_back(a);
        }
        dictionary_appendatoms(d, gensym(entry.first), (long)atoms.size(), atoms.data());
    }
    t_atom arg;
    atom_setobj(&arg, d);
    Box b;
    b.box = (t_object *)object_new_typed(gensym("box"), gensym(cls), 1, &arg);
    object_free(d);
    if (b.box)
        b.view = hostra::view_new(b.box);
    return b;
}

// The view goes before the box it was made for. Resetting b makes a second call harmless.
void box_free(Box &b)
{
    if (b.view)
        hostra::view_free(b.view);
    if (b.box)
        object_free(b.box);
    b = Box{};
}

t_err send(const Box &b, const char *selector, std::initializer_list<double> values)
{
    // Whole numbers go as longs, as a patch would type them (fix needs longs).
    std::vector<t_atom> atoms;
    for (double v : values) {
        t_atom a;
        if (v == (double)(long)v)
            atom_setlong(&a, (long)v);
        else
            atom_setfloat(&a, v);
        atoms.push_back(a);
    }
    return object_method_typed(b.box, gensym(selector), (long)atoms.size(), atoms.data(),
                               nullptr);
}

// A negative ch means the displayed channel. The pairs are copies in list order, so later edits do
// not show in them.
std::vector<std::pair<double, double>> points(const Box &b, long ch)
{
    envel_box *x = b.rec();
    std::vector<std::pair<double, double>> out;
    if (ch < 0)
        ch = x->displaychan;
    t_linklist *list = x->channels[ch].points;
    for (t_atom_long i = 0; i < linklist_getsize(list); i++) {
        envelpair *p = (envelpair *)linklist_getindex(list, i);
        out.push_back({p->x, p->y});
    }
    return out;
}

} // namespace mouse_test
