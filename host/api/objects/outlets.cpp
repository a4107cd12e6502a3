// Outlets: creation (each new outlet goes left of the earlier ones), wiring
// with a reverse index on the receiving side, and synchronous delivery with
// a nesting limit that stops feedback loops. Wiring is main thread only;
// outlet calls may come from any thread.
#include "api/system/host_record.h"
#include "api/objects/object_records.h"

#include <algorithm>
#include <new>

namespace hostra {

namespace {

// Deeper nesting of outlet calls on one thread than this is taken as a
// feedback loop.
constexpr int max_output_depth = 200;
thread_local int output_depth = 0;

ObjectRecord *existing_record(t_object *x)
{
    return x ? static_cast<ObjectRecord *>(x->o_host) : nullptr;
}

long outlet_index(t_outlet *o)
{
    ObjectRecord *rec = existing_record(o->owner);
    if (!rec)
        return -1;
    auto it = std::find(rec->outlets.begin(), rec->outlets.end(), o);
    return it == rec->outlets.end() ? -1 : long(it - rec->outlets.begin());
}

t_outlet *make_outlet(void *x, const char *type)
{
    ObjectRecord *rec = object_record(x);
    if (!rec)
        return nullptr;
    void *memory = sysmem_newptr(sizeof(t_outlet));
    if (!memory)
        return nullptr;
    auto *o = new (memory) t_outlet();
    o->owner = static_cast<t_object *>(x);
    o->type = type ? gensym(type) : nullptr;
    try {
        rec->outlets.insert(rec->outlets.begin(), o);
    } catch (const std::bad_alloc &) {
        o->~t_outlet();
        sysmem_freeptr(memory);
        return nullptr;
    }
    return o;
}

// Reports and delivers one message; 0 when refused.
long send(const char *call, t_outlet *o, t_symbol *sel, long argc, t_atom *argv)
{
    if (!o || !sel || argc < 0 || (argc > 0 && !argv))
        return 0;
    check_no_lock_held(call, o->owner);
    if (output_depth >= max_output_depth) {
        report_console("error", o->owner, "stack overflow");
        return 0;
    }
    ++output_depth;
    report_outlet(o->owner, outlet_index(o), sel, argc, argv);
    // By index: a receiver may rewire while the message is delivered.
    for (size_t i = 0; i < o->connections.size(); ++i)
        object_method_typed(o->connections[i].to, sel, argc, argv, nullptr);
    --output_depth;
    return 1;
}

void erase_incoming(t_object *to, t_outlet *o)
{
    if (ObjectRecord *rec = existing_record(to)) {
        auto it = std::find(rec->incoming.begin(), rec->incoming.end(), o);
        if (it != rec->incoming.end())
            rec->incoming.erase(it);
    }
}

} // namespace

t_err outlet_connect(t_object *from, long outlet, t_object *to)
{
    ObjectRecord *rec = existing_record(from);
    if (!rec || !to || outlet < 0 || outlet >= long(rec->outlets.size()))
        return ERR_GENERIC;
    ObjectRecord *target = object_record(to);
    if (!target)
        return ERR_OUT_OF_MEM;
    t_outlet *o = rec->outlets[size_t(outlet)];
    for (const Connection &c : o->connections)
        if (c.to == to)
            return ERR_DUPLICATE;
    // Room on both sides first: a connection is recorded on both or neither.
    try {
        hostra::reserve_one_more(o->connections);
        hostra::reserve_one_more(target->incoming);
    } catch (const std::bad_alloc &) {
        return ERR_OUT_OF_MEM;
    }
    o->connections.push_back(Connection{to});
    target->incoming.push_back(o);
    return ERR_NONE;
}

void outlet_disconnect_all(t_object *box)
{
    ObjectRecord *rec = existing_record(box);
    if (!rec)
        return;
    for (t_outlet *o : rec->outlets) {
        for (const Connection &c : o->connections)
            erase_incoming(c.to, o);
        o->connections.clear();
    }
    for (t_outlet *o : rec->incoming) {
        auto &cs = o->connections;
        cs.erase(std::remove_if(cs.begin(), cs.end(),
                                [box](const Connection &c) { return c.to == box; }),
                 cs.end());
    }
    rec->incoming.clear();
}

bool outlet_disconnect(t_object *from, long outlet, t_object *to)
{
    ObjectRecord *rec = existing_record(from);
    if (!rec || outlet < 0 || outlet >= long(rec->outlets.size()))
        return false;
    t_outlet *o = rec->outlets[size_t(outlet)];
    auto &cs = o->connections;
    auto it = std::find_if(cs.begin(), cs.end(), [to](const Connection &c) { return c.to == to; });
    if (it == cs.end())
        return false;
    cs.erase(it);
    erase_incoming(to, o);
    return true;
}

t_err outlet_retarget(t_object *old, t_object *now)
{
    ObjectRecord *from = existing_record(old);
    if (!from)
        return ERR_NONE;
    ObjectRecord *to = object_record(now);
    if (!to)
        return ERR_OUT_OF_MEM;
    std::vector<t_outlet *> own; // wires of old to itself stay with old
    try {
        to->incoming.reserve(to->incoming.size() + from->incoming.size());
        own.reserve(from->incoming.size());
    } catch (const std::bad_alloc &) {
        return ERR_OUT_OF_MEM;
    }
    for (t_outlet *o : from->incoming) {
        if (o->owner == old) {
            own.push_back(o);
            continue;
        }
        for (Connection &c : o->connections)
            if (c.to == old)
                c.to = now;
        to->incoming.push_back(o);
    }
    from->incoming.swap(own);
    return ERR_NONE;
}

long object_outlet_count(t_object *x)
{
    ObjectRecord *rec = existing_record(x);
    return rec ? long(rec->outlets.size()) : 0;
}

void outlets_release(t_object *x)
{
    outlet_disconnect_all(x);
    ObjectRecord *rec = existing_record(x);
    if (!rec)
        return;
    for (t_outlet *o : rec->outlets) {
        o->~t_outlet();
        sysmem_freeptr(o);
    }
    rec->outlets.clear();
}

} // namespace hostra

t_outlet *outlet_new(void *x, const char *type) { return hostra::make_outlet(x, type); }
t_outlet *bangout(void *x) { return hostra::make_outlet(x, "bang"); }
t_outlet *intout(void *x) { return hostra::make_outlet(x, "int"); }
t_outlet *floatout(void *x) { return hostra::make_outlet(x, "float"); }
t_outlet *listout(void *x) { return hostra::make_outlet(x, "list"); }

long outlet_bang(t_outlet *o)
{
    return hostra::send("outlet_bang", o, common_symbols_gettable()->s_bang, 0, nullptr);
}

long outlet_int(t_outlet *o, t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    return hostra::send("outlet_int", o, common_symbols_gettable()->s_int, 1, &a);
}

long outlet_float(t_outlet *o, double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return hostra::send("outlet_float", o, common_symbols_gettable()->s_float, 1, &a);
}

// A list sent under a selector of its own (a box's "mouse" report, say)
// keeps that selector, so receivers can tell such lists apart; NULL or
// "list" sends a plain list.
long outlet_list(t_outlet *o, t_symbol *s, short argc, t_atom *argv)
{
    t_symbol *list = common_symbols_gettable()->s_list;
    return hostra::send("outlet_list", o, s && s != common_symbols_gettable()->s_nothing ? s : list,
                        argc, argv);
}

long outlet_anything(t_outlet *o, t_symbol *s, short argc, t_atom *argv)
{
    return hostra::send("outlet_anything", o, s, argc, argv);
}
