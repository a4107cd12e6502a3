// Attribute properties (ordered name -> atoms), the parsing of property
// text and format lists into atoms, and the clip filter applied to values.
// Pure helpers over records; the caller serialises access.
#include "api/attributes/attr_record.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace hostra {
namespace {

// Words of text: split at spaces; "..." is one word with \" and \\ inside.
// quoted[i] tells whether word i was quoted (it then stays a symbol).
void split_words(const char *text, std::vector<std::string> &words, std::vector<bool> &quoted)
{
    const char *p = text ? text : "";
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        if (!*p)
            break;
        std::string w;
        bool q = false;
        if (*p == '"') {
            q = true;
            ++p;
            while (*p && *p != '"') {
                if (*p == '\\' && (p[1] == '"' || p[1] == '\\'))
                    ++p;
                w += *p++;
            }
            if (*p == '"')
                ++p;
        } else {
            while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
                w += *p++;
        }
        words.push_back(w);
        quoted.push_back(q);
    }
}

// Reads w as a whole number literal; false when it is not one.
bool read_number(const std::string &w, double *value, bool *integral)
{
    if (w.empty())
        return false;
    char *end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    if (!end || *end != '\0')
        return false;
    *value = v;
    *integral = w.find_first_of(".eEnN") == std::string::npos; // nan/inf read as floats
    return true;
}

t_atom atom_long(t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    return a;
}

t_atom atom_float(double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}

t_atom atom_sym(t_symbol *s)
{
    t_atom a;
    atom_setsym(&a, s);
    return a;
}

t_atom_long to_long(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return INT64_MAX;
    if (v <= -9.2e18)
        return INT64_MIN;
    return static_cast<t_atom_long>(v);
}

} // namespace

const Atoms *attr_property(const AttrRecord *a, t_symbol *prop)
{
    if (!a)
        return nullptr;
    for (const auto &p : a->props)
        if (p.first == prop)
            return &p.second;
    return nullptr;
}

void attr_property_set(AttrRecord *a, t_symbol *prop, Atoms atoms)
{
    for (auto &p : a->props)
        if (p.first == prop) {
            p.second = std::move(atoms);
            return;
        }
    a->props.emplace_back(prop, std::move(atoms));
}

double attr_property_number(const AttrRecord *a, const char *prop, double fallback)
{
    const Atoms *v = attr_property(a, gensym(prop));
    if (!v || v->empty())
        return fallback;
    const t_atom &first = v->front();
    if (!is_number(first))
        return fallback;
    return atom_getfloat(&first);
}

Atoms parse_text(const char *text, t_symbol *kind)
{
    std::vector<std::string> words;
    std::vector<bool> quoted;
    split_words(text, words, quoted);
    enum { LITERAL, LONGS, FLOATS, SYMBOLS } how = LITERAL;
    if (kind == kinds().long32 || kind == kinds().char8)
        how = LONGS;
    else if (kind == kinds().float32 || kind == kinds().float64)
        how = FLOATS;
    else if (kind == kinds().symbol)
        how = SYMBOLS;

    Atoms out;
    out.reserve(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        double v = 0;
        bool integral = false;
        if (how == SYMBOLS || quoted[i] || !read_number(words[i], &v, &integral)) {
            out.push_back(atom_sym(gensym(words[i].c_str())));
            continue;
        }
        if (how == LONGS || (how == LITERAL && integral))
            out.push_back(atom_long(to_long(v)));
        else
            out.push_back(atom_float(v));
    }
    return out;
}

Atoms format_atoms(const char *fmt, va_list args)
{
    Atoms out;
    for (const char *f = fmt ? fmt : ""; *f; ++f) {
        switch (*f) {
        case 's': {
            t_symbol *s = va_arg(args, t_symbol *);
            out.push_back(atom_sym(s ? s : gensym("")));
            break;
        }
        case 'l':
            out.push_back(atom_long(va_arg(args, long)));
            break;
        case 'f':
            out.push_back(atom_float(va_arg(args, double)));
            break;
        default: // unknown letters take no argument
            break;
        }
    }
    return out;
}

void attr_apply_clip(const AttrRecord *a, Atoms &atoms)
{
    if (!a->clip)
        return;
    for (t_atom &at : atoms) {
        if (!is_number(at))
            continue;
        double v = atom_getfloat(&at);
        double kept = v;
        if (std::isnan(v))
            kept = a->use_min ? a->clip_min : 0.0;
        else if (a->use_min && v < a->clip_min)
            kept = a->clip_min;
        else if (a->use_max && v > a->clip_max)
            kept = a->clip_max;
        if (kept == v && !std::isnan(v))
            continue;
        // A long stays a long when the bound is whole; else it becomes a float.
        if (at.a_type == A_LONG && kept == std::floor(kept))
            atom_setlong(&at, to_long(kept));
        else
            atom_setfloat(&at, kept);
    }
}

} // namespace hostra
