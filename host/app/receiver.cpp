// The printer class behind `receive SYMBOL`: one "anything" routine, so every
// selector (bang, int, float, list or any other) reaches it.
#include "receiver.h"

#include "api/hostra_host.h"

namespace hostra::app {

namespace {

struct t_receiver {
    t_object ob;
    t_symbol *name;
    ReceivePrinter *print; // owned; deleted by receiver_free
};

const char *const receiver_class_name = "hostra.receiver";

void receiver_anything(t_receiver *x, t_symbol *msg, long argc, t_atom *argv)
{
    if (x->print && *x->print)
        (*x->print)(x->name, msg, argc, argv);
}

// Receivers are made with receiver_new, never by name: the constructor
// refuses.
void *receiver_refuse_new(t_symbol *, long, t_atom *) { return nullptr; }

t_class *receiver_class()
{
    t_symbol *name = gensym(receiver_class_name);
    if (t_class *c = class_findbyname(CLASS_NOBOX, name))
        return c;
    t_class *c = class_new(receiver_class_name, HOSTRA_METHOD(receiver_refuse_new), nullptr,
                           sizeof(t_receiver), nullptr, A_GIMME, 0);
    if (!c)
        return nullptr;
    class_addmethod(c, HOSTRA_METHOD(receiver_anything), "anything", A_GIMME, 0);
    class_register(CLASS_NOBOX, c);
    return c;
}

} // namespace

t_object *receiver_new(t_symbol *name, ReceivePrinter print)
{
    t_class *c = receiver_class();
    if (!c)
        return nullptr;
    auto *x = static_cast<t_receiver *>(object_alloc(c));
    if (!x)
        return nullptr;
    x->name = name;
    x->print = new ReceivePrinter(std::move(print));
    if (!hostra::symbol_bind(name, &x->ob)) {
        delete x->print;
        x->print = nullptr;
        object_free(x);
        return nullptr;
    }
    return &x->ob;
}

void receiver_free(t_object *receiver)
{
    if (!receiver)
        return;
    auto *x = reinterpret_cast<t_receiver *>(receiver);
    hostra::symbol_unbind(x->name, receiver);
    delete x->print;
    x->print = nullptr;
    object_free(receiver);
}

} // namespace hostra::app
