// Class records: creation, message tables with their method objects,
// namespaces, flags and per-class extras, plus the process-wide classes of
// host-internal objects. Classes are built on the main thread while a module
// loads and read-only after that; they live as long as the process, since
// modules keep their class handles in globals.
#include "api/system/host_record.h"
#include "api/objects/object_records.h"

#include <cstdarg>
#include <mutex>
#include <new>

namespace hostra {

namespace {

// Every class ever made, so that none is lost (and none reported as leaked).
std::vector<t_class *> &all_classes()
{
    static auto *v = new std::vector<t_class *>();
    return *v;
}
std::mutex &all_classes_mutex()
{
    static auto *m = new std::mutex();
    return *m;
}

// The method object of one message: the name and routine, and through the
// object's host record the marks given to it ("undocumented", "introduced").
struct MethodObject {
    t_object ob;
    t_symbol *name;
    method fn;
};

t_class *method_class() { return internal_class("hostra.method", sizeof(MethodObject), nullptr); }

t_class *make_class(const char *name, method newm, method freem, long size)
{
    if (!name || size < long(sizeof(t_object)))
        return nullptr;
    auto *c = new (std::nothrow) t_class();
    if (!c)
        return nullptr;
    c->name = gensym(name);
    c->newm = newm;
    c->freem = freem;
    c->size = size;
    std::lock_guard<std::mutex> guard(all_classes_mutex());
    all_classes().push_back(c);
    return c;
}

// The class's "methods" hashtab, made on first use; NULL when out of memory.
t_hashtab *methods_table(t_class *c)
{
    t_symbol *key = gensym("methods");
    auto it = c->extras.find(key);
    if (it != c->extras.end())
        return reinterpret_cast<t_hashtab *>(it->second);
    t_hashtab *h = hashtab_new(0);
    if (h)
        c->extras[key] = reinterpret_cast<t_object *>(h);
    return h;
}

bool valid_kind(short k)
{
    switch (k) {
    case A_LONG:
    case A_FLOAT:
    case A_SYM:
    case A_OBJ:
    case A_DEFLONG:
    case A_DEFFLOAT:
    case A_DEFSYM:
    case A_GIMME:
    case A_CANT:
        return true;
    default:
        return false;
    }
}

} // namespace

t_class *internal_class(const char *name, long size, method freem)
{
    static auto *by_name = new std::map<std::string, t_class *>();
    static auto *lock = new std::mutex();
    std::lock_guard<std::mutex> guard(*lock);
    auto it = by_name->find(name);
    if (it != by_name->end())
        return it->second;
    t_class *c = make_class(name, nullptr, freem, size);
    if (c) {
        c->name_space = gensym("nobox");
        (*by_name)[name] = c;
    }
    return c;
}

namespace {

// Tells the method_index entry of s.
auto entry_of(t_symbol *s)
{
    return [s](const std::pair<t_symbol *, size_t> &e) { return e.first == s; };
}

// The method_index entry of s in c, or NULL.
std::pair<t_symbol *, size_t> *method_entry(t_class *c, t_symbol *s)
{
    return c->method_index.find(pointer_hash(s), entry_of(s));
}

} // namespace

const MethodRecord *object_method_record(void *x, t_symbol *s)
{
    t_class *c = object_class(x);
    if (!c || !s)
        return nullptr;
    const auto *entry = method_entry(c, s);
    return entry ? &c->methods[entry->second] : nullptr;
}

std::vector<MethodInfo> class_methods(t_class *c)
{
    std::vector<MethodInfo> out;
    if (!c)
        return out;
    for (const MethodRecord &m : c->methods)
        out.push_back(MethodInfo{m.name, m.fn, m.types});
    return out;
}

} // namespace hostra

using hostra::MethodRecord;

t_class *class_new(const char *name, method newm, method freem, long size, method, short, ...)
{
    // The constructor's kinds (A_GIMME, 0) are not needed: every constructor
    // is called as A_GIMME.
    return hostra::make_class(name, newm, freem, size);
}

namespace {

// The most argument kinds a message declares: the record keeps them, with
// the ending 0, in the fixed array object_getmethodtypes hands out.
constexpr size_t max_method_kinds = sizeof(MethodRecord::kinds_terminated) / sizeof(short) - 1;
// How far class_addmethod reads the kinds looking for the ending 0: the
// variable arguments carry no count, so a list without its ending is cut
// here and refused rather than read on without end.
constexpr int kinds_read_limit = 2 * int(max_method_kinds);

// Stores the method record of s in c, replacing one of the same name. The
// record is built before anything changes, so a failed allocation leaves the
// class as it was; the table entry then goes last, undone when the record
// cannot be kept.
t_err add_method_record(t_class *c, t_symbol *s, method m, std::vector<short> &kinds)
{
    t_hashtab *table = hostra::methods_table(c);
    auto *mo = static_cast<hostra::MethodObject *>(object_alloc(hostra::method_class()));
    if (!table || !mo) {
        object_free(mo);
        return ERR_OUT_OF_MEM;
    }
    mo->name = s;
    mo->fn = m;
    const auto *entry = hostra::method_entry(c, s);
    bool replacing = entry != nullptr;
    size_t index = replacing ? entry->second : c->methods.size();
    try {
        if (!replacing) {
            c->methods.reserve(c->methods.size() + 1);
            c->method_index.insert(hostra::pointer_hash(s), {s, index});
        }
    } catch (const std::bad_alloc &) {
        object_free(mo);
        return ERR_OUT_OF_MEM;
    }
    // The table frees the replaced method object.
    if (hashtab_store(table, s, &mo->ob) != ERR_NONE) {
        object_free(mo);
        if (!replacing)
            c->method_index.erase(hostra::pointer_hash(s), hostra::entry_of(s));
        return ERR_OUT_OF_MEM;
    }
    MethodRecord rec{s, m, std::move(kinds), &mo->ob};
    for (size_t i = 0; i < rec.types.size(); ++i)
        rec.kinds_terminated[i] = rec.types[i];
    if (replacing)
        c->methods[index] = std::move(rec);
    else
        c->methods.push_back(std::move(rec)); // room was reserved: does not throw
    return ERR_NONE;
}

} // namespace

t_err class_addmethod(t_class *c, method m, const char *name, ...)
{
    if (!c || !m || !name)
        return ERR_INVALID_PTR;
    // A list longer than max_method_kinds (or one without its end) is
    // refused. The room is taken first, so the reading itself never
    // allocates.
    std::vector<short> kinds;
    try {
        kinds.reserve(kinds_read_limit);
    } catch (const std::bad_alloc &) {
        return ERR_OUT_OF_MEM;
    }
    bool ok = true;
    va_list args;
    va_start(args, name);
    for (int i = 0; i < kinds_read_limit; ++i) {
        int k = va_arg(args, int);
        if (k == A_NOTHING)
            break;
        if (i == kinds_read_limit - 1 || kinds.size() >= max_method_kinds ||
            !hostra::valid_kind(short(k)))
            ok = false;
        kinds.push_back(short(k));
    }
    va_end(args);
    if (!ok)
        return ERR_GENERIC;
    t_symbol *s = gensym(name);
    if (!s)
        return ERR_OUT_OF_MEM;
    return add_method_record(c, s, m, kinds);
}

t_err class_register(t_symbol *name_space, t_class *c)
{
    if (!name_space || !c)
        return ERR_INVALID_PTR;
    hostra::Host &h = hostra::current();
    auto key = std::make_pair(name_space, c->name);
    auto it = h.classes.find(key);
    if (it != h.classes.end())
        return it->second == c ? ERR_NONE : ERR_DUPLICATE;
    h.classes[key] = c;
    h.class_order.push_back(c);
    c->name_space = name_space;
    return ERR_NONE;
}

t_symbol *class_nameget(t_class *c) { return c ? c->name : gensym(""); }

long class_getflags(t_class *c) { return c ? c->flags : 0; }

void class_setflags(t_class *c, long flags)
{
    if (c)
        c->flags = flags;
}

t_class *class_findbyname(t_symbol *name_space, t_symbol *name)
{
    hostra::Host &h = hostra::current();
    auto it = h.classes.find(std::make_pair(name_space, name));
    return it == h.classes.end() ? nullptr : it->second;
}

t_object *class_extra_lookup(t_class *c, t_symbol *name)
{
    if (!c)
        return nullptr;
    auto it = c->extras.find(name);
    return it == c->extras.end() ? nullptr : it->second;
}

t_err class_extra_store(t_class *c, t_symbol *name, t_object *o)
{
    if (!c || !name)
        return ERR_INVALID_PTR;
    auto it = c->extras.find(name);
    if (it != c->extras.end()) {
        if (it->second != o)
            object_free(it->second);
        it->second = o;
    } else {
        c->extras[name] = o;
    }
    return ERR_NONE;
}
