// The "_presets" object: the preset box's internal messages, answered by
// the runner's preset store. Its class is registered in no namespace, so it
// is never listed among the host's classes nor made by name.
#include "preset_service.h"

#include <cstdint>

namespace hostra::app {

namespace {

struct t_preset_service {
    t_object ob;
    Patch *patch;
    PresetStore *presets;
};

long slot_of(void *a) { return static_cast<long>(reinterpret_cast<intptr_t>(a)); }

void *service_store(t_preset_service *x, void *slot, void *, void *, void *)
{
    x->presets->store(*x->patch, slot_of(slot));
    preset_boxes_redraw(*x->patch);
    return nullptr;
}

void *service_recall(t_preset_service *x, void *slot, void *, void *, void *)
{
    return x->presets->recall(*x->patch, slot_of(slot)) ? x : nullptr;
}

void *service_filled(t_preset_service *x, void *slot, void *, void *, void *)
{
    return x->presets->has(slot_of(slot)) ? x : nullptr;
}

void *service_interp(t_preset_service *x, void *a, void *b, void *t, void *)
{
    for (void *slot : {a, b})
        if (!x->presets->has(slot_of(slot)))
            return slot;
    x->presets->interp(*x->patch, slot_of(a), slot_of(b), *static_cast<double *>(t));
    return nullptr;
}

void *service_multi(t_preset_service *x, void *count, void *atoms, void *, void *)
{
    long argc = slot_of(count);
    const t_atom *argv = static_cast<const t_atom *>(atoms);
    std::vector<WeightedSlot> slots;
    for (long i = 1; i + 1 < argc; i += 2) {
        WeightedSlot s;
        s.slot = static_cast<long>(atom_getlong(argv + i));
        s.weight = argv[i + 1];
        slots.push_back(s);
    }
    x->presets->multi(*x->patch, atom_getfloat(argv), slots);
    return nullptr;
}

void *service_refuse_new(t_symbol *, long, t_atom *) { return nullptr; }

t_class *service_class()
{
    // Made once per process, like the host's own internal classes.
    static t_class *c = [] {
        t_class *made = class_new("hostra.presets", HOSTRA_METHOD(service_refuse_new), nullptr,
                                  sizeof(t_preset_service), nullptr, A_GIMME, 0);
        if (!made)
            return made;
        class_addmethod(made, HOSTRA_METHOD(service_store), "preset_store", A_CANT, 0);
        class_addmethod(made, HOSTRA_METHOD(service_recall), "preset_recall", A_CANT, 0);
        class_addmethod(made, HOSTRA_METHOD(service_filled), "preset_filled", A_CANT, 0);
        class_addmethod(made, HOSTRA_METHOD(service_interp), "preset_interp", A_CANT, 0);
        class_addmethod(made, HOSTRA_METHOD(service_multi), "preset_multi", A_CANT, 0);
        return made;
    }();
    return c;
}

} // namespace

void preset_boxes_redraw(const Patch &patch)
{
    t_symbol *preset = gensym("preset");
    for (const auto &box : patch.boxes())
        if (box->class_name == preset)
            jbox_redraw(reinterpret_cast<t_jbox *>(box->object));
}

t_object *preset_service_new(Patch *patch, PresetStore *presets)
{
    t_class *c = service_class();
    auto *x = c ? static_cast<t_preset_service *>(object_alloc(c)) : nullptr;
    if (!x)
        return nullptr;
    x->patch = patch;
    x->presets = presets;
    // The symbol's value is the object itself (not a forwarding binding):
    // the box calls its internal routines directly.
    gensym("_presets")->s_thing = &x->ob;
    return &x->ob;
}

void preset_service_free(t_object *service)
{
    if (!service)
        return;
    t_symbol *name = gensym("_presets");
    if (name->s_thing == service)
        name->s_thing = nullptr;
    object_free(service);
}

} // namespace hostra::app
