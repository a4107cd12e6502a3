// A tiny box class for the attribute and box tests of HostraAPI: one field
// per value kind, accessors that record their calls, and a "notify" and
// "oksize" routine. Test code only; main thread.
#pragma once

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "support/atoms.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Defines a box class whose fields are reached through attributes registered by byte offset, plus
// a log of what its routines and the host's observer saw. The first probe_make call builds the
// host, the observer and the class through probe_class, and later calls reuse them. The notify
// routine, the "routed" setter and the observer callbacks write to the single log behind
// probe_log, which probe_make clears as its last step. A test therefore starts with an empty log
// after construction. The box part must stay the first field, because a probe pointer is passed to
// the host as an object pointer.
struct probe {
    t_jbox ob;
    char c;
    int32_t l;
    float f32;
    double f64;
    double arr[3];
    double counted[3];
    // Number of elements of "counted" in use; the attribute is registered with this field's offset
    // as its count.
    int32_t counted_n;
    t_atom at;
    t_symbol *sym;
    t_jrgba bgcolor, linecolor, textcolor;
    double routed;  // the "routed" attribute: set only by its setter
    double guarded; // lower clip only
    double capped;  // upper clip only
};

// What the probe's routines saw.
struct ProbeLog {
    struct Notice {
        t_symbol *msg;
        void *sender;
        // Null unless msg is attr_modified.
        t_symbol *attrname;
    };
    std::vector<Notice> notices;
    std::vector<std::vector<t_atom>> setter_calls;
    std::vector<t_symbol *> set_order; // attributes set, in order (by the notices)
    long redraws = 0;
    std::vector<std::string> touches;
    // Assigning a fresh log resets the counter and all the lists together, including fields added
    // later.
    void clear() { *this = ProbeLog(); }
};

inline ProbeLog &probe_log()
{
    // A local static in an inline function is one object for the whole program, so test files that
    // include this header share the log.
    static ProbeLog log;
    return log;
}

inline t_err probe_notify(probe *x, t_symbol *s, t_symbol *msg, void *sender, void *data)
{
    t_symbol *name = nullptr;
    // For this message the sender is the attribute object, so it can be asked for its name. Other
    // messages are logged without one and leave set_order alone.
    if (msg == gensym("attr_modified"))
        name = static_cast<t_symbol *>(
            object_method_imp(sender, gensym("getname"), nullptr, nullptr, nullptr, nullptr));
    probe_log().notices.push_back({msg, sender, name});
    if (name)
        probe_log().set_order.push_back(name);
    // The box's own handling still has to run, and its result is the one the host gets.
    return jbox_notify(&x->ob, s, msg, sender, data);
}

// Keeps the box at least 50 wide and 20 high.
inline long probe_oksize(probe *, t_rect *r)
{
    // Sizes are only raised: 10 x 5 becomes 50 x 20, while 120 x 80 passes unchanged.
    if (r->width < 50)
        r->width = 50;
    if (r->height < 20)
        r->height = 20;
    return 1;
}

// Setter of "routed": stores twice the first number.
inline t_err probe_routed_set(probe *x, t_object *attr, long argc, t_atom *argv)
{
    // The atoms are copied because argv belongs to the caller. A call without arguments is logged
    // too, as an empty list, but leaves the stored value as it was.
    probe_log().setter_calls.emplace_back(argv, argv + argc);
    (void)attr;
    if (argc > 0)
        x->routed = 2 * atom_getfloat(argv);
    return ERR_NONE;
}

// Getter of "routed": reports the stored value plus one.
inline t_err probe_routed_get(probe *x, t_object *, long *argc, t_atom **argv)
{
    char alloc;
    if (atom_alloc(argc, argv, &alloc) != ERR_NONE)
        return ERR_OUT_OF_MEM;
    // After the setter was given 3 the field holds 6 and this reports 7, so a test can tell the
    // getter from a direct read of the field.
    atom_setfloat(*argv, x->routed + 1);
    *argc = 1;
    return ERR_NONE;
}

// Makes nothing: probes come from object_alloc in probe_make, and class_new is merely given a
// constructor.
inline void *probe_new(t_symbol *, long, t_atom *) { return nullptr; }

inline void probe_free(probe *x) { jbox_free(&x->ob); }

// Goes through void (*)() because a direct cast between unlike function types can draw a compiler
// warning. The function must still be called with its real signature.
template <class F> method as_method(F f)
{
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

#define PROBE_OFFSET(field) static_cast<long>(offsetof(probe, field))

// Registers no accessors, so the host works on the field itself; kind must match the field's type,
// or the wrong bytes are read and written.
inline void probe_attr(t_class *c, const char *name, const char *kind, long offset)
{
    class_addattr(c, attr_offset_new(name, gensym(kind), 0, nullptr, nullptr, offset));
}

// The class, made once per process with the host it runs in.
inline t_class *probe_class()
{
    // The static initialiser runs once. The host is made current before class_new, so the class
    // belongs to it.
    static t_class *c = [] {
        hostra::Host *h = hostra::host_new();
        hostra::host_make_current(h);
        hostra::Observer obs;
        obs.redraw = [](t_object *) { ++probe_log().redraws; };
        obs.touch = [](t_object *, t_symbol *a) { probe_log().touches.push_back(a->s_name); };
        hostra::host_set_observer(h, obs);

        t_class *k = class_new("hostattr.probe", as_method(probe_new), as_method(probe_free),
                               sizeof(probe), nullptr, A_GIMME, 0);
        jbox_initclass(k, JBOX_CLASS_UI);
        class_addmethod(k, as_method(probe_notify), "notify", A_CANT, 0);
        class_addmethod(k, as_method(probe_oksize), "oksize", A_CANT, 0);

        t_object *category =
            attribute_new_format("category", gensym("symbol"), 0, "s", gensym("Numbers"));
        // Attributes added from here until class_sticky_clear take the category "Numbers": c
        // through counted have it, while at and those after it do not.
        class_sticky(k, gensym("sticky_attr"), gensym("category"), category);
        probe_attr(k, "c", "char", PROBE_OFFSET(c));
        probe_attr(k, "l", "long", PROBE_OFFSET(l));
        probe_attr(k, "f32", "float32", PROBE_OFFSET(f32));
        probe_attr(k, "f64", "float64", PROBE_OFFSET(f64));
        class_addattr(k, attr_offset_array_new("arr", gensym("float64"), 3, 0, nullptr, nullptr, 0,
                                               PROBE_OFFSET(arr)));
        // Unlike arr, which passes 0 as its count offset, this one has a length that can vary up
        // to 3.
        class_addattr(k, attr_offset_array_new("counted", gensym("float64"), 3, 0, nullptr, nullptr,
                                               PROBE_OFFSET(counted_n), PROBE_OFFSET(counted)));
        class_sticky_clear(k, gensym("sticky_attr"), gensym("category"));
        probe_attr(k, "at", "atom", PROBE_OFFSET(at));
        probe_attr(k, "sym", "symbol", PROBE_OFFSET(sym));

        probe_attr(k, "routed", "float64", PROBE_OFFSET(routed));
        t_object *routed = class_attr_get(k, gensym("routed"));
        object_method_imp(routed, gensym("setmethod"), gensym("get"), nullptr, nullptr, nullptr);
        object_method_imp(routed, gensym("setmethod"), gensym("set"),
                          reinterpret_cast<void *>(as_method(probe_routed_set)), nullptr, nullptr);
        class_attr_addattr_parse(k, "routed", "paint", gensym("long"), 0, "1");

        attr_addfilter_clip(class_attr_get(k, gensym("c")), 0, 3, 1, 1);
        probe_attr(k, "guarded", "float64", PROBE_OFFSET(guarded));
        // The last two arguments choose which bounds apply. Here only the lower one does, so 0
        // becomes 0.01 and the 0 given as upper bound is ignored; "capped" is the reverse, turning
        // 7 into 5 and leaving -2.
        attr_addfilter_clip(class_attr_get(k, gensym("guarded")), 0.01, 0, 1, 0);
        probe_attr(k, "capped", "float64", PROBE_OFFSET(capped));
        attr_addfilter_clip(class_attr_get(k, gensym("capped")), 0, 5, 0, 1);

        // Colours: bgcolor and textcolor take the style default, linecolor
        // its legacy default.
        const char *colours[] = {"bgcolor", "linecolor", "textcolor"};
        // Paired with colours by index, so both lists must keep the same order.
        long offsets[] = {PROBE_OFFSET(bgcolor), PROBE_OFFSET(linecolor), PROBE_OFFSET(textcolor)};
        for (int i = 0; i < 3; ++i) {
            class_addattr(k, attr_offset_array_new(colours[i], gensym("float64"), 4, 0, nullptr,
                                                   nullptr, 0, offsets[i]));
            object_method_imp(
                class_attr_get(k, gensym(colours[i])), gensym("setmethod"), gensym("set"),
                reinterpret_cast<void *>(as_method(jgraphics_attr_setrgba)), nullptr, nullptr);
            class_attr_addattr_parse(k, colours[i], "style", gensym("symbol"), 0, "rgba");
            class_attr_setstyle(k, colours[i]);
        }
        class_attr_addattr_parse(k, "linecolor", "legacydefault", gensym("float64"), 0,
                                 "0.33 0.33 0.33 1.");
        t_hashtab *legacy = hashtab_new(0);
        // The values are symbols, which the table does not own, so freeing the table must not free
        // them.
        hashtab_flags(legacy, HASHTAB_NOFREE);
        hashtab_store(legacy, gensym("linecolor"),
                      reinterpret_cast<t_object *>(gensym("linecolor")));
        class_extra_store(k, gensym("legacydefaults"), reinterpret_cast<t_object *>(legacy));
        class_attr_style_alias(k, "bgcolor", "brgb", 0);
        object_method_imp(class_attr_get(k, gensym("brgb")), gensym("setmethod"), gensym("set"),
                          reinterpret_cast<void *>(as_method(jgraphics_attr_setrgb_alias)), nullptr,
                          nullptr);

        class_attr_addattr_parse(k, "l", "default", gensym("long"), 0, "7");
        class_attr_addattr_parse(k, "f64", "default", gensym("float64"), 0, "2.5");
        class_attr_addattr_parse(k, "arr", "defaultname", gensym("float64"), 0, "1 2 3");
        class_attr_addattr_parse(k, "patching_rect", "default", gensym("float64"), 0,
                                 "0. 0. 200. 100.");

        // Has no field behind it: both accessors are supplied, and offset 0 stands for no storage.
        class_addattr(k, attr_offset_new("oldcolor", gensym("atom"), 0,
                                         as_method(object_attr_obsolete_getter),
                                         as_method(object_attr_obsolete_setter), 0));
        return k;
    }();
    return c;
}

// A probe made as a constructor would: jbox_new with the dictionary (may be
// NULL), legacy defaults, the dictionary, jbox_ready. Free with object_free.
inline probe *probe_make(t_dictionary *d, bool ready = true)
{
    probe *x = static_cast<probe *>(object_alloc(probe_class()));
    t_atom arg;
    atom_setobj(&arg, d);
    // Without a dictionary the box gets no arguments at all, rather than an atom holding null.
    jbox_new(&x->ob, 0, d ? 1 : 0, d ? &arg : nullptr);
    x->ob.b_firstin = x;
    // Legacy defaults go in before the dictionary, so that values saved in it win.
    jbox_processlegacydefaults(&x->ob, d, 0);
    attr_dictionary_process(x, d);
    if (ready)
        jbox_ready(&x->ob);
    // Drops the notices caused by construction. Making a second probe also wipes what the first
    // one logged.
    probe_log().clear();
    return x;
}

inline std::vector<double> numbers_of(void *x, const char *name)
{
    std::vector<double> out;
    for (const t_atom &a : hostra::attr_value(static_cast<t_object *>(x), gensym(name)))
        out.push_back(atom_getfloat(&a));
    return out;
}

using support::float_atom;
using support::long_atom;
using support::sym_atom;
