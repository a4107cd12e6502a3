// Attribute values of instances: set (clip, setter or store, changed
// notice, repaint), get (getter or read), the typed shortcuts, disabled
// marks, touch and the obsolete accessors. Called from any thread that
// owns x at the time; never with a module lock held (the notice calls back).
#include "api/attributes/attr_record.h"
#include "api/system/host_record.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hostra {
namespace {

using notify_routine = t_err (*)(void *, t_symbol *, t_symbol *, void *, void *);

// The set in progress on this thread (innermost first), for coalescing.
struct SetContext {
    t_object *box;
    // The box's redraw counter when the set began; a different count later means it was redrawn
    // meanwhile.
    long redraws_at_start;
    SetContext *outer;
};
// Points into the stack frames of object_attr_setvalueof, so each call must restore the outer
// context before it returns.
thread_local SetContext *current_set = nullptr;

// Calls the object's own notify method directly; an object without one is skipped. The method may
// call back into the host, hence the check that no lock is held.
void send_changed_notice(t_object *x, t_object *attr)
{
    method m = object_getmethod(x, gensym("notify"));
    if (!m)
        return;
    check_no_lock_held("attribute changed notice", x);
    routine_cast<notify_routine>(m)(x, object_classname(x),
                                    common_symbols_gettable()->s_attr_modified, attr, nullptr);
}

// Copies values into a buffer the caller gave or one allocated here.
t_err hand_out(const Atoms &values, long *argc, t_atom **argv)
{
    // A caller's buffer holds *argc atoms. Four values into room for two copies two, and into room
    // for eight sets *argc to 4. Without a buffer, one is allocated that the caller frees.
    long n = static_cast<long>(values.size());
    if (*argc <= 0 || !*argv) {
        *argc = 0;
        *argv = nullptr;
        if (n == 0)
            return ERR_NONE;
        auto *out = static_cast<t_atom *>(sysmem_newptr(sizeof(t_atom) * n));
        if (!out)
            return ERR_OUT_OF_MEM;
        *argv = out;
        *argc = n;
    } else if (*argc > n) {
        *argc = n;
    }
    if (*argc > 0)
        std::memcpy(*argv, values.data(), sizeof(t_atom) * *argc);
    return ERR_NONE;
}

} // namespace

// Tells whether box was redrawn since its innermost set on this thread began. Sets of other boxes
// nested inside are skipped, and without a set in progress the answer is false.
bool attr_set_redrew(t_object *box)
{
    BoxRecord *b = box_record(box);
    for (SetContext *s = current_set; s && b; s = s->outer)
        if (s->box == box)
            return b->redraws != s->redraws_at_start;
    return false;
}

} // namespace hostra

using namespace hostra;

// The one path for changing a value: clip, store, notify, then repaint. The typed setters and
// dictionary processing go through it too.
t_err object_attr_setvalueof(void *x, t_symbol *name, long argc, t_atom *argv)
{
    t_object *ob = static_cast<t_object *>(x);
    t_object *attr = object_attr_object(ob, name);
    AttrRecord *a = attr_record(attr);
    if (!a)
        return ERR_GENERIC;
    if (argc < 0 || (argc > 0 && !argv))
        return ERR_INVALID_PTR;
    // Clipping works on a copy, so the caller's atoms stay as they were.
    Atoms values(argv, argv + argc);
    attr_apply_clip(a, values);

    BoxRecord *box = box_record(ob);
    SetContext ctx{ob, box ? box->redraws.load() : 0, current_set};
    current_set = &ctx;
    if (a->setter)
        routine_cast<attr_setter>(a->setter)(ob, attr, argc, values.data());
    else
        attr_store(ob, attr, argc, values.data());
    // Sent while the context is still current, so a redraw made by the notify method counts as
    // part of this set.
    send_changed_notice(ob, attr);
    current_set = ctx.outer;

    // Repaints only if nobody has yet: if the counter was 5 at the start and the setter's redraw
    // made it 6, a second one is left out.
    if (box && attr_property_number(a, "paint", 0) != 0 && box->redraws == ctx.redraws_at_start)
        jbox_redraw(reinterpret_cast<t_jbox *>(ob));
    return ERR_NONE;
}

// Pass *argc 0 and *argv null to have the values allocated, then free them with sysmem_freeptr. A
// getter takes over completely and receives the same two pointers.
t_err object_attr_getvalueof(void *x, t_symbol *name, long *argc, t_atom **argv)
{
    if (!argc || !argv)
        return ERR_INVALID_PTR;
    t_object *ob = static_cast<t_object *>(x);
    t_object *attr = object_attr_object(ob, name);
    AttrRecord *a = attr_record(attr);
    if (!a)
        return ERR_GENERIC;
    if (a->getter) {
        t_err err = routine_cast<attr_getter>(a->getter)(ob, attr, argc, argv);
        if (*argc > 0 && !*argv)
            *argc = 0; // a getter that handed out nothing
        return err;
    }
    Atoms values;
    attr_read(ob, attr, values);
    return hand_out(values, argc, argv);
}

t_object *object_attr_get(void *x, t_symbol *name) { return object_attr_object(x, name); }

t_err object_attr_getjrgba(void *x, t_symbol *name, t_jrgba *c)
{
    if (!c)
        return ERR_INVALID_PTR;
    long argc = 0;
    t_atom *argv = nullptr;
    t_err err = object_attr_getvalueof(x, name, &argc, &argv);
    // A colour needs three numbers at least; with exactly three, alpha becomes 1. On failure c is
    // left untouched.
    if (err == ERR_NONE && argc < 3)
        err = ERR_GENERIC;
    if (err == ERR_NONE) {
        c->red = atom_getfloat(argv);
        c->green = atom_getfloat(argv + 1);
        c->blue = atom_getfloat(argv + 2);
        c->alpha = argc > 3 ? atom_getfloat(argv + 3) : 1.0;
    }
    // Reached on every outcome, since values may have been allocated even when there were too few.
    sysmem_freeptr(argv);
    return err;
}

t_err object_attr_setjrgba(void *x, t_symbol *name, const t_jrgba *c)
{
    if (!c)
        return ERR_INVALID_PTR;
    t_atom v[4];
    atom_setfloat(v, c->red);
    atom_setfloat(v + 1, c->green);
    atom_setfloat(v + 2, c->blue);
    atom_setfloat(v + 3, c->alpha);
    return object_attr_setvalueof(x, name, 4, v);
}

// The attribute's first value read as T; 0 when it has none.
template <class T> static T first_value_as(void *x, t_symbol *name, T (*read)(const t_atom *))
{
    // A failed read also gives 0, so the result can't tell a missing attribute from a zero value.
    long argc = 0;
    t_atom *argv = nullptr;
    T v = 0;
    if (object_attr_getvalueof(x, name, &argc, &argv) == ERR_NONE && argc > 0)
        v = read(argv);
    sysmem_freeptr(argv);
    return v;
}

t_atom_long object_attr_getlong(void *x, t_symbol *name)
{
    return first_value_as(x, name, atom_getlong);
}

double object_attr_getfloat(void *x, t_symbol *name)
{
    return first_value_as(x, name, atom_getfloat);
}

// The mark belongs to this instance, not the class, and is kept by name. Repeating a call changes
// nothing.
t_err object_attr_setdisabled(void *x, t_symbol *name, long way)
{
    if (!object_attr_object(x, name))
        return ERR_GENERIC;
    ObjectRecord *r = object_record(x);
    if (!r)
        return ERR_OUT_OF_MEM;
    auto at = std::find(r->disabled_attrs.begin(), r->disabled_attrs.end(), name);
    if (way && at == r->disabled_attrs.end()) {
        try {
            r->disabled_attrs.push_back(name);
        } catch (const std::bad_alloc &) {
            return ERR_OUT_OF_MEM;
        }
    } else if (!way && at != r->disabled_attrs.end())
        r->disabled_attrs.erase(at);
    return ERR_NONE;
}

// An unknown attribute or a missing record counts as not disabled.
long object_attr_getdisabled(void *x, t_symbol *name)
{
    if (!object_attr_object(x, name))
        return 0;
    ObjectRecord *r = object_record(x);
    if (!r)
        return 0;
    return std::find(r->disabled_attrs.begin(), r->disabled_attrs.end(), name) !=
                   r->disabled_attrs.end()
               ? 1
               : 0;
}

// Announces the attribute as modified without setting it: no clip, setter or paint check runs.
t_err object_attr_touch(void *x, t_symbol *name)
{
    t_object *attr = object_attr_object(x, name);
    if (!attr)
        return ERR_GENERIC;
    report_touch(static_cast<t_object *>(x), name);
    return object_notify(x, common_symbols_gettable()->s_attr_modified, attr);
}

// Reports success with no values, so object_attr_getlong and object_attr_getfloat read such an
// attribute as 0.
t_err object_attr_obsolete_getter(void *, t_object *, long *argc, t_atom **)
{
    if (argc)
        *argc = 0;
    return ERR_NONE;
}

// Accepts and drops the values; object_attr_setvalueof still sends its changed notice afterwards.
t_err object_attr_obsolete_setter(void *, t_object *, long, t_atom *) { return ERR_NONE; }
