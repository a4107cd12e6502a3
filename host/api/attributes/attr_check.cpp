// What an attribute takes, checked against values a user typed (a message
// of the attribute's name, the runner's `attr` and `new @ATTR`, the window's
// new box field), and the checked set that reports on the console instead
// of ignoring them. Main thread, as object_attr_setvalueof.
#include "api/attributes/attr_record.h"
#include "api/system/host_record.h"

#include <cstdio>

namespace hostra {
namespace {

// A style alias is typed as the attribute it sets.
const AttrRecord *shape_of(t_class *c, const AttrRecord *a)
{
    if (a && a->alias_of && c)
        if (const AttrRecord *target = attr_record(class_attr_object(c, a->alias_of)))
            return target;
    return a;
}

bool numeric(const AttrRecord *a)
{
    return a->kind == kinds().char8 || a->kind == kinds().long32 || a->kind == kinds().float32 ||
           a->kind == kinds().float64;
}

// The fewest values the attribute uses: a colour (style "rgba") keeps alpha
// 1 when three come (jgraphics_attr_setrgba).
long least_values(const AttrRecord *a)
{
    const Atoms *style = attr_property(a, gensym("style"));
    if (a->size == 4 && style && !style->empty() && style->front().a_type == A_SYM &&
        style->front().a_w.w_sym == gensym("rgba"))
        return 3;
    return a->size;
}

std::string count_text(long n, const char *one, const char *many)
{
    return n == 1 ? std::string("one ") + one : std::to_string(n) + ' ' + many;
}

std::string takes(const AttrRecord *a)
{
    long least = least_values(a);
    std::string count = least == a->size
                            ? std::string()
                            : std::to_string(least) + " or " + std::to_string(a->size) + ' ';
    if (a->kind == kinds().symbol)
        return count.empty() ? count_text(a->size, "symbol", "symbols") : count + "symbols";
    if (numeric(a))
        return count.empty() ? count_text(a->size, "number", "numbers") : count + "numbers";
    return "a value";
}

std::string atom_text(const t_atom &v)
{
    char text[64];
    if (v.a_type == A_LONG) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v.a_w.w_long));
        return text;
    }
    if (v.a_type == A_FLOAT) {
        std::snprintf(text, sizeof text, "%g", v.a_w.w_float);
        return text;
    }
    if (v.a_type == A_SYM)
        return std::string("\"") + (v.a_w.w_sym ? v.a_w.w_sym->s_name : "") + '"';
    return "<object>";
}

std::string problem(const AttrRecord *a, t_symbol *name, long argc, const t_atom *argv,
                    bool *too_few)
{
    if (too_few)
        *too_few = false;
    std::string head = std::string(name->s_name) + " takes " + takes(a);
    if (argc <= 0 || !argv)
        return head;
    if (a->kind == kinds().atom)
        return {};
    for (long i = 0; i < argc && i < a->size; i++) {
        bool fits = a->kind == kinds().symbol ? argv[i].a_type == A_SYM : is_number(argv[i]);
        if (!fits)
            return head + ", not " + atom_text(argv[i]);
    }
    if (argc < least_values(a)) {
        if (too_few)
            *too_few = true;
        return head + ", got " + std::to_string(argc);
    }
    return {};
}

// Console reports made on this thread so far: a setter that reported its own
// problem is not reported on again.
thread_local unsigned long reports_here = 0;

} // namespace

void count_console_report() { reports_here++; }

std::string attr_values_problem(t_class *c, t_symbol *name, long argc, const t_atom *argv,
                                bool *too_few)
{
    const AttrRecord *a = attr_record(class_attr_object(c, name));
    if (!a || !name)
        return {};
    return problem(shape_of(c, a), name, argc, argv, too_few);
}

std::string object_attr_values_problem(t_object *x, t_symbol *name, long argc, const t_atom *argv,
                                       bool *too_few)
{
    return attr_values_problem(x ? object_class(x) : nullptr, name, argc, argv, too_few);
}

t_err object_attr_set_checked(t_object *x, t_symbol *name, long argc, t_atom *argv)
{
    if (!object_attr_object(x, name))
        return ERR_GENERIC;
    bool too_few = false;
    std::string text = object_attr_values_problem(x, name, argc, argv, &too_few);
    if (!text.empty() && !too_few) {
        object_error(x, "%s", text.c_str());
        return ERR_NONE;
    }
    // Too few values reach the setter all the same (a host store keeps the
    // elements that come); said only when nothing changed and the box gave
    // no reason of its own.
    std::vector<t_atom> before = text.empty() ? std::vector<t_atom>() : attr_value(x, name);
    unsigned long reports_before = reports_here;
    t_err err = object_attr_setvalueof(x, name, argc, argv);
    if (!text.empty() && reports_here == reports_before) {
        std::vector<t_atom> after = attr_value(x, name);
        bool same = after.size() == before.size();
        for (size_t i = 0; same && i < after.size(); i++)
            same = after[i].a_type == before[i].a_type &&
                   (after[i].a_type == A_FLOAT ? after[i].a_w.w_float == before[i].a_w.w_float
                                               : after[i].a_w.w_long == before[i].a_w.w_long);
        if (same)
            object_error(x, "%s", text.c_str());
    }
    return err;
}

} // namespace hostra
