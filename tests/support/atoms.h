// Atom building and formatting for the test programs: literals made into
// atoms, atoms read back as numbers or printed as text. Any test program may
// include it; main thread (gensym is the host's).
#pragma once

#include <hostra/hostra.h>

#include <math.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace support {

// One atom from a literal: integers are longs, doubles floats, texts
// symbols; a ready atom is taken as it is.
struct Atom {
    t_atom a;
    Atom(int v) { atom_setlong(&a, v); }
    Atom(long v) { atom_setlong(&a, v); }
    Atom(long long v) { atom_setlong(&a, v); }
    Atom(double v) { atom_setfloat(&a, v); }
    Atom(const char *s) { atom_setsym(&a, gensym(s)); }
    Atom(const t_atom &ready) : a(ready) {}
};
using Atoms = std::vector<Atom>;

inline std::vector<t_atom> raw(const Atoms &atoms)
{
    std::vector<t_atom> out;
    for (const Atom &a : atoms)
        out.push_back(a.a);
    return out;
}

inline t_atom long_atom(t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    return a;
}

inline t_atom float_atom(double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}

inline t_atom sym_atom(const char *s)
{
    t_atom a;
    atom_setsym(&a, gensym(s));
    return a;
}

// Every value as a float atom, as the inspector sends numbers.
inline std::vector<t_atom> float_atoms(const std::vector<double> &values)
{
    std::vector<t_atom> out;
    for (double v : values)
        out.push_back(float_atom(v));
    return out;
}

// Whole numbers as longs, others as floats, as a patch would type them.
inline std::vector<t_atom> typed_atoms(std::initializer_list<double> values)
{
    std::vector<t_atom> out;
    for (double v : values)
        out.push_back(v == (double)(long)v ? long_atom((long)v) : float_atom(v));
    return out;
}

// The atoms' numbers (symbols read as 0).
inline std::vector<double> numbers_of(const std::vector<t_atom> &atoms)
{
    std::vector<double> out;
    for (const t_atom &a : atoms)
        out.push_back(atom_getfloat(&a));
    return out;
}

// One atom as a word: longs plain, floats as %g would print them, symbols
// by name, anything else "?".
inline std::string atom_text(const t_atom &a)
{
    std::ostringstream out;
    switch (atom_gettype(&a)) {
    case A_LONG:
        out << atom_getlong(&a);
        break;
    case A_FLOAT:
        out << atom_getfloat(&a);
        break;
    case A_SYM:
        out << atom_getsym(&a)->s_name;
        break;
    default:
        out << "?";
        break;
    }
    return out.str();
}

// Atoms as words joined by one space.
inline std::string words(long argc, const t_atom *argv)
{
    std::string text;
    for (long i = 0; i < argc; i++) {
        if (i)
            text += ' ';
        text += atom_text(argv[i]);
    }
    return text;
}

inline std::string words(const std::vector<t_atom> &atoms)
{
    return words((long)atoms.size(), atoms.data());
}

// Atoms as exact text: longs plain, floats with nine digits and a '.' when
// whole (so 1. and 1 differ), symbols as is, dictionaries as "{dict}".
inline std::string value_text(long argc, const t_atom *argv)
{
    std::ostringstream out;
    out.precision(9);
    for (long i = 0; i < argc; i++) {
        if (i)
            out << ' ';
        const t_atom *a = argv + i;
        switch (atom_gettype(a)) {
        case A_LONG:
            out << atom_getlong(a);
            break;
        case A_FLOAT: {
            double v = atom_getfloat(a);
            out << v;
            if (v == floor(v) && fabs(v) < 1e15)
                out << '.';
            break;
        }
        case A_SYM:
            out << atom_getsym(a)->s_name;
            break;
        case A_OBJ:
            out << (object_isdictionary(atom_getobj(a)) ? "{dict}" : "<object>");
            break;
        default:
            out << '?';
            break;
        }
    }
    return out.str();
}

inline std::string value_text(const std::vector<t_atom> &atoms)
{
    return value_text((long)atoms.size(), atoms.data());
}

} // namespace support
