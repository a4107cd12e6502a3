// The drawing tests' host, test box class and observer.
#include "graphics_env.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

// Creates the host and registers the box class before the tests run, then hands out instances
// through box_new. A paint of such a box arrives in testbox_paint, which forwards it to the single
// routine in g_paint, and invalidations the host reports are appended to g_invalidations. Both
// globals are shared by the whole test program, so a test sets or clears them itself.
struct TestBox {
    t_jbox box;
};

t_class *g_class = nullptr;
PaintRoutine g_paint;
std::vector<std::pair<t_object *, std::string>> g_invalidations;

// Routines of any signature as the host's generic method type.
template <class F> method as_method(F f)
{
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

void *testbox_new(t_symbol *, long argc, t_atom *argv)
{
    auto *x = static_cast<TestBox *>(object_alloc(g_class));
    if (!x)
        return nullptr;
    jbox_new(&x->box, 0, argc, argv);
    x->box.b_firstin = x;
    jbox_ready(&x->box);
    return x;
}

void testbox_free(TestBox *x) { jbox_free(&x->box); }

void testbox_paint(TestBox *x, t_object *view)
{
    // Calling an empty std::function would throw, so a box with no routine installed paints
    // nothing.
    if (g_paint)
        g_paint(&x->box.b_ob, view);
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        host_ = hostra::host_new();
        hostra::host_make_current(host_);
        hostra::Observer obs;
        obs.invalidate = [](t_object *box, t_symbol *layer) {
            // A null layer is stored as an empty name, because a std::string cannot be built from
            // a null pointer.
            g_invalidations.emplace_back(box, layer ? layer->s_name : "");
        };
        hostra::host_set_observer(host_, obs);
        g_class = class_new("gfxbox", as_method(testbox_new), as_method(testbox_free),
                            sizeof(TestBox), nullptr, A_GIMME, 0);
        jbox_initclass(g_class, JBOX_CLASS_UI);
        class_addmethod(g_class, as_method(testbox_paint), "paint", A_CANT, 0);
        class_register(CLASS_BOX, g_class);
    }
    void TearDown() override { hostra::host_free(host_); }

private:
    hostra::Host *host_ = nullptr;
};

// Runs during static initialisation, ahead of the tests; googletest owns the environment and
// deletes it.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new Environment);

} // namespace

void set_paint(PaintRoutine paint) { g_paint = std::move(paint); }

t_object *box_new(double w, double h)
{
    auto *box = static_cast<t_object *>(object_new_typed(CLASS_BOX, gensym("gfxbox"), 0, nullptr));
    if (box)
        hostra::box_resize(box, w, h);
    return box;
}

std::vector<std::pair<t_object *, std::string>> &invalidations() { return g_invalidations; }

} // namespace gfx
