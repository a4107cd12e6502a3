// The program-wide host record of test_state and the helpers of
// state_env.h.
#include "state/state_env.h"

#include <sstream>

#include "api/hostra_host.h"
#include "binding/handlers.h"

// Sets up one host for the whole test program, loads the module into it through ext_main, and
// gives the tests helpers to make, message and read boxes. The host's observer turns each notice
// about a box into a line of a shared log, which tests read back for one box and clear between
// steps. Helpers that send values turn them into plain atoms first, then call the box by selector
// or through a routine looked up by name. Results come back as copies, so tests can compare them
// after the source is freed.
extern "C" void ext_main(void *r);

namespace state_test {

// Keyed by box address and never trimmed when a box is freed. A later box at the same address
// would show the old lines too, unless clear_log runs first.
static std::vector<std::pair<t_object *, std::string>> g_log;

namespace {

class ModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        host_ = hostra::host_new();
        // The host is current and observed before ext_main runs, so whatever the module reports
        // while loading is logged as well.
        hostra::host_make_current(host_);
        hostra::Observer obs;
        obs.modified = [](t_object *box) { g_log.push_back({box, "modified"}); };
        obs.invalidate = [](t_object *box, t_symbol *layer) {
            g_log.push_back({box, std::string("invalidate ") + (layer ? layer->s_name : "")});
        };
        obs.redraw = [](t_object *box) { g_log.push_back({box, "redraw"}); };
        obs.touch = [](t_object *box, t_symbol *attr) {
            g_log.push_back({box, std::string("touch ") + attr->s_name});
        };
        obs.console = [](const char *kind, t_object *box, const std::string &text) {
            std::string body = text;
            // Drops all newlines at the end, so "done\n\n" is logged as "done" and tests compare
            // the bare text.
            while (!body.empty() && body.back() == '\n')
                body.pop_back();
            g_log.push_back({box, std::string(kind) + " " + body});
        };
        hostra::host_set_observer(host_, obs);
        ext_main(nullptr);
    }
    void TearDown() override
    {
        // Quitting comes first because it still needs the host that host_free then destroys.
        hostra::host_quit(host_);
        hostra::host_free(host_);
    }

private:
    hostra::Host *host_ = nullptr;
};

// Initializing this constant registers the environment before the tests run. GoogleTest takes
// ownership of the object, so nothing here may delete it.
const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

} // namespace

std::vector<t_atom> raw(const Atoms &atoms)
{
    std::vector<t_atom> out;
    for (const Atom &a : atoms)
        out.push_back(a.a);
    return out;
}

// Writes atoms so that their types stay visible: the long 2 gives "2", the float 2 gives "2." and
// 0.5 gives "0.5". Nine digits are kept, where the stream's default of six would hide small
// differences.
std::string text(long argc, const t_atom *argv)
{
    std::ostringstream out;
    out.precision(9);
    for (long i = 0; i < argc; i++) {
        if (i)
            out << ' ';
        const t_atom *a = argv + i;
        switch (atom_gettype(a)) {
        case A_LONG: out << atom_getlong(a); break;
        case A_FLOAT: {
            double v = atom_getfloat(a);
            out << v;
            // NaN and infinity fail this test and are printed without a dot.
            if (v == floor(v) && fabs(v) < 1e15)
                out << '.';
            break;
        }
        case A_SYM: out << atom_getsym(a)->s_name; break;
        case A_OBJ: out << (object_isdictionary(atom_getobj(a)) ? "{dict}" : "<object>"); break;
        default: out << '?'; break;
        }
    }
    return out.str();
}

// Lines come in the order they were logged. A null box picks the lines logged without a box.
std::vector<std::string> log_of(t_object *box)
{
    std::vector<std::string> lines;
    for (const auto &e : g_log)
        if (e.first == box)
            lines.push_back(e.second);
    return lines;
}

void clear_log() { g_log.clear(); }

// The caller owns the dictionary and frees it with object_free.
t_dictionary *dictionary_of(const Entries &entries)
{
    t_dictionary *d = dictionary_new();
    for (const auto &e : entries) {
        std::vector<t_atom> atoms = raw(e.second);
        dictionary_appendatoms(d, gensym(e.first), (long)atoms.size(), atoms.data());
    }
    return d;
}

// The dictionary goes in as the only argument and is not freed here, so a caller can build several
// boxes from one.
t_object *box_from(const char *cls, t_dictionary *d)
{
    t_atom arg;
    atom_setobj(&arg, d);
    return (t_object *)object_new_typed(gensym("box"), gensym(cls), 1, &arg);
}

t_object *box_new(const char *cls, const Entries &entries)
{
    t_dictionary *d = dictionary_of(entries);
    t_object *box = box_from(cls, d);
    // Needed only while the box is being made.
    object_free(d);
    return box;
}

t_err send(t_object *box, const char *selector, const Atoms &atoms)
{
    std::vector<t_atom> argv = raw(atoms);
    return object_method_typed(box, gensym(selector), (long)argv.size(), argv.data(), nullptr);
}

// The step through void (*)() is the usual way to convert between function types without a
// compiler warning. A missing method stays null, so callers test the result before the call.
template <class Routine> static Routine routine(t_object *box, const char *name)
{
    method m = object_getmethod(box, gensym(name));
    return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(m));
}

void send_to_channel(t_object *box, long ch, const char *selector, const Atoms &atoms)
{
    // The selector "add_with_curve" becomes the routine "target_add_with_curve", which takes the
    // channel as an argument.
    std::string name = std::string("target_") + selector;
    auto fn = routine<envel_target_fn>(box, name.c_str());
    ASSERT_NE(fn, nullptr) << name;
    std::vector<t_atom> argv = raw(atoms);
    fn((envel_box *)box, ch, (long)argv.size(), argv.data());
}

// The entries are in the dictionary before jsave runs, so a test can see what saving does to keys
// already there. The caller frees the result.
t_dictionary *saved(t_object *box, const Entries &entries)
{
    using jsave_fn = void (*)(t_object *, t_dictionary *);
    t_dictionary *d = dictionary_of(entries);
    auto fn = routine<jsave_fn>(box, "jsave");
    EXPECT_NE(fn, nullptr);
    if (fn)
        fn(box, d);
    return d;
}

// A missing key and an empty entry both give an empty vector. The atoms are copied and the
// dictionary keeps its own array.
std::vector<t_atom> entry(t_dictionary *d, const char *key)
{
    long argc = 0;
    t_atom *argv = nullptr;
    if (dictionary_getatoms(d, gensym(key), &argc, &argv) != ERR_NONE)
        return {};
    return std::vector<t_atom>(argv, argv + argc);
}

t_err getvalueof(t_object *box, long *argc, t_atom **argv)
{
    using get_fn = t_err (*)(t_object *, long *, t_atom **);
    auto fn = routine<get_fn>(box, "getvalueof");
    return fn ? fn(box, argc, argv) : (t_err)ERR_GENERIC;
}

// Frees the array that getvalueof handed out once it is copied. An error looks the same as an
// empty value here; call getvalueof directly to tell them apart.
std::vector<t_atom> value_of(t_object *box)
{
    long argc = 0;
    t_atom *argv = nullptr;
    if (getvalueof(box, &argc, &argv) != ERR_NONE)
        return {};
    std::vector<t_atom> out(argv, argv + argc);
    sysmem_freeptr(argv);
    return out;
}

t_err setvalueof(t_object *box, const Atoms &atoms)
{
    using set_fn = t_err (*)(t_object *, long, t_atom *);
    auto fn = routine<set_fn>(box, "setvalueof");
    std::vector<t_atom> argv = raw(atoms);
    // An empty list is passed as a null pointer with count 0.
    return fn ? fn(box, (long)argv.size(), argv.empty() ? nullptr : argv.data()) : (t_err)ERR_GENERIC;
}

void PrintTo(const Point &p, std::ostream *os)
{
    *os << "(" << p.x << ", " << p.y << ", flags " << p.flags << ", curve " << p.curve << ")";
}

// A channel index out of range gives an empty list, just like a channel without points, so tests
// that care check the channel count as well.
std::vector<Point> points(t_object *box, long ch)
{
    envel_box *x = rec(box);
    std::vector<Point> out;
    if (ch < 0 || ch >= x->chans)
        return out;
    t_linklist *list = x->channels[ch].points;
    for (t_atom_long i = 0; i < linklist_getsize(list); i++) {
        envelpair *p = (envelpair *)linklist_getindex(list, i);
        out.push_back({p->x, p->y, p->flags, p->curve});
    }
    return out;
}

// Adds to the points already there and does not clear them.
void fill(t_object *box, long ch, const std::vector<Point> &pts)
{
    for (const Point &p : pts)
        send_to_channel(box, ch, "add_with_curve", {p.x, p.y, (long long)p.flags, p.curve});
}

} // namespace state_test
