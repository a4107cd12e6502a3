// The program-wide host record of test_model and the helpers of
// model_env.h.
#include "model/model_env.h"

#include <sstream>

#include "model/envelpair.h"

namespace model_test {

// One log serves every box, in order of arrival. The box pointers are only compared, not followed,
// so lines stay readable after their box is freed, but a new box at a reused address would match
// old lines until clear_log runs.
static std::vector<std::pair<t_object *, std::string>> g_log;

// Default stream formatting drops trailing zeros, so a float 2.0 and a long 2 both log as "2", and
// the log text can't tell the two types apart.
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

// The host must be current before ext_main runs, since registration takes no host argument. The
// callbacks capture nothing and append straight to g_log.
class ModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        host_ = hostra::host_new();
        hostra::host_make_current(host_);
        hostra::Observer obs;
        obs.modified = [](t_object *box) { g_log.push_back({box, "modified"}); };
        obs.invalidate = [](t_object *box, t_symbol *layer) {
            // A null layer leaves just the prefix "invalidate " with its trailing space, so the
            // line still counts as an invalidation.
            g_log.push_back({box, std::string("invalidate ") + (layer ? layer->s_name : "")});
        };
        obs.redraw = [](t_object *box) { g_log.push_back({box, "redraw"}); };
        obs.touch = [](t_object *box, t_symbol *attr) {
            g_log.push_back({box, std::string("touch ") + attr->s_name});
        };
        obs.outlet = [](t_object *box, long outlet, t_symbol *sel, long argc, const t_atom *argv) {
            // Outlet 2 sending fix with atoms 2 and 1 becomes "out 2 fix 2 1". A null selector
            // leaves an empty name, which gives two spaces before the first atom.
            std::string line = "out " + std::to_string(outlet) + " " + (sel ? sel->s_name : "");
            for (long i = 0; i < argc; i++)
                line += " " + atom_text(argv[i]);
            g_log.push_back({box, line});
        };
        obs.console = [](const char *kind, t_object *box, const std::string &text) {
            g_log.push_back({box, std::string(kind) + " " + text});
        };
        // Installed ahead of ext_main, so anything the host reports during registration is logged
        // too.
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

// Initialising this constant registers the environment before the tests run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

} // namespace

std::vector<std::string> log_of(t_object *box)
{
    std::vector<std::string> lines;
    for (const auto &entry : g_log)
        if (entry.first == box || (entry.first == nullptr && box == nullptr))
            lines.push_back(entry.second);
    return lines;
}

void clear_log() { g_log.clear(); }

// The entries become a dictionary passed as the single creation argument, the form in which a
// saved box reaches its constructor.
t_object *box_new(const char *cls, const std::vector<std::pair<const char *, Atoms>> &entries)
{
    t_dictionary *d = dictionary_new();
    for (const auto &entry : entries) {
        std::vector<t_atom> atoms = raw(entry.second);
        dictionary_appendatoms(d, gensym(entry.first), (long)atoms.size(), atoms.data());
    }
    t_atom arg;
    atom_setobj(&arg, d);
    t_object *box = (t_object *)object_new_typed(gensym("box"), gensym(cls), 1, &arg);
    // The dictionary belongs to this function and is freed whether or not a box came back, so the
    // caller owns just the returned box, which may be null.
    object_free(d);
    return box;
}

t_err send(t_object *box, const char *selector, const Atoms &atoms)
{
    std::vector<t_atom> argv = raw(atoms);
    return object_method_typed(box, gensym(selector), (long)argv.size(), argv.data(), nullptr);
}

t_err attr_set(t_object *box, const char *name, const Atoms &atoms)
{
    std::vector<t_atom> argv = raw(atoms);
    return object_attr_setvalueof(box, gensym(name), (long)argv.size(), argv.data());
}

// With a zero count and a null pointer the getter allocates the atoms, and the caller must release
// them. A failed read returns an empty vector, the same as an attribute without values.
std::vector<double> attr_numbers(t_object *box, const char *name)
{
    long argc = 0;
    t_atom *argv = nullptr;
    std::vector<double> out;
    if (object_attr_getvalueof(box, gensym(name), &argc, &argv) != ERR_NONE)
        return out;
    for (long i = 0; i < argc; i++)
        out.push_back(atom_getfloat(argv + i));
    sysmem_freeptr(argv);
    return out;
}

void PrintTo(const Point &p, std::ostream *os)
{
    *os << "(" << p.x << ", " << p.y << ", flags " << p.flags << ", curve " << p.curve << ")";
}

// Copies the points, so the result stays valid when the list changes later. A negative ch selects
// the displayed channel; other values index the array unchecked.
std::vector<Point> points(t_object *box, long ch)
{
    envel_box *x = rec(box);
    if (ch < 0)
        ch = x->displaychan;
    std::vector<Point> out;
    t_linklist *list = x->channels[ch].points;
    for (t_atom_long i = 0; i < linklist_getsize(list); i++) {
        envelpair *p = (envelpair *)linklist_getindex(list, i);
        out.push_back({p->x, p->y, p->flags, p->curve});
    }
    return out;
}

void expect_invariants(t_object *box, bool allow_disorder)
{
    envel_box *x = rec(box);
    bool all_ordered = true;
    for (long ch = 0; ch < x->chans; ch++) {
        std::vector<Point> list = points(box, ch);
        for (size_t i = 0; i < list.size(); i++) {
            EXPECT_LE(fabs(list[i].curve), 0.995) << "channel " << ch << " point " << i;
            EXPECT_TRUE(isfinite(list[i].x) && list[i].x >= 0.) << "point " << i;
            EXPECT_TRUE(isfinite(list[i].y)) << "point " << i;
            if (i > 0 && list[i].x < list[i - 1].x)
                all_ordered = false;
        }
    }
    if (!allow_disorder) {
        EXPECT_TRUE(all_ordered) << "points out of x order";
    }
    if (x->ordered) {
        EXPECT_TRUE(all_ordered) << "ordered flag set on a disordered list";
    }
}

} // namespace model_test
