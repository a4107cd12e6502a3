// Named receivers: symbol_bind / symbol_unbind. While anything is bound to a
// name, its s_thing is a host "through" object that forwards each message
// to every bound object in binding order; with nothing bound s_thing is
// NULL. Main thread only.
#include "api/objects/object_records.h"

#include <algorithm>
#include <new>

namespace hostra {

namespace {

struct Through {
    t_object ob;
    std::vector<t_object *> *bound; // binding order
};

void through_free(Through *x) { delete x->bound; }

// Forwards a copy of the bound list, so a receiver may unbind itself (or
// another) while the message is delivered.
void through_forward(Through *x, t_symbol *msg, long argc, t_atom *argv)
{
    if (!x->bound)
        return;
    std::vector<t_object *> targets = *x->bound;
    for (t_object *target : targets)
        object_method_typed(target, msg, argc, argv, nullptr);
}

t_class *through_class()
{
    static t_class *c = [] {
        t_class *k = internal_class("hostra.through", sizeof(Through),
                                    hostra::fn_cast<method>(through_free));
        if (k) {
            for (const char *name : {"anything", "list", "int", "float", "bang"})
                class_addmethod(k, hostra::fn_cast<method>(through_forward), name, A_GIMME, 0);
        }
        return k;
    }();
    return c;
}

Through *as_through(t_object *o)
{
    return o && o->o_class == through_class() ? reinterpret_cast<Through *>(o) : nullptr;
}

} // namespace

bool symbol_bind(t_symbol *s, t_object *o)
{
    if (!s || !o)
        return false;
    Through *through = as_through(s->s_thing);
    if (!through) {
        through = static_cast<Through *>(object_alloc(through_class()));
        if (!through)
            return false;
        through->bound = new (std::nothrow) std::vector<t_object *>();
        if (!through->bound) {
            object_free(through);
            return false;
        }
        // Something set s_thing directly: it stays bound, first.
        try {
            if (s->s_thing)
                through->bound->push_back(s->s_thing);
        } catch (const std::bad_alloc &) {
            object_free(through);
            return false;
        }
        s->s_thing = &through->ob;
    }
    // Out of memory the object stays unbound and the name as it was.
    try {
        through->bound->push_back(o);
    } catch (const std::bad_alloc &) {
        if (through->bound->empty()) {
            s->s_thing = nullptr;
            object_free(through);
        }
        return false;
    }
    return true;
}

void symbol_unbind(t_symbol *s, t_object *o)
{
    if (!s || !o)
        return;
    Through *through = as_through(s->s_thing);
    if (!through) {
        if (s->s_thing == o)
            s->s_thing = nullptr;
        return;
    }
    auto &bound = *through->bound;
    auto it = std::find(bound.begin(), bound.end(), o);
    if (it != bound.end())
        bound.erase(it);
    if (bound.empty()) {
        s->s_thing = nullptr;
        object_free(through);
    }
}

} // namespace hostra
