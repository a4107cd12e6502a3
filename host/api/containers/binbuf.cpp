// binbuf: lines of atoms, each copied in. Object atoms are not owned.
// No locking: the caller serialises.
#include "api/objects/object_records.h"

#include <new>
#include <stdexcept>

namespace {

using Lines = std::vector<std::vector<t_atom>>;

} // namespace

// A binbuf object points to a heap vector of lines, created by binbuf_new and deleted by the
// class's free routine. Inserting builds a whole line before adding it, and reading lends a
// pointer into the stored atoms rather than a copy. Cloning copies the lines, but object atoms in
// both copies still point to the same objects.
struct t_binbuf {
    t_object ob;
    Lines *lines;
};

namespace {

void binbuf_release(t_binbuf *b)
{
    // The pointer is NULL when binbuf_new could not allocate the lines; deleting NULL does
    // nothing.
    delete b->lines;
    b->lines = nullptr;
}

t_object *binbuf_clone_object(t_object *x)
{
    auto *b = reinterpret_cast<t_binbuf *>(x);
    t_binbuf *copy = binbuf_new();
    if (copy && b->lines) {
        try {
            *copy->lines = *b->lines;
        } catch (const std::bad_alloc &) {
            // A clone is returned complete or not at all.
            object_free(copy);
            return nullptr;
        }
    }
    return reinterpret_cast<t_object *>(copy);
}

t_class *binbuf_class()
{
    static t_class *c = [] {
        t_class *k = hostra::internal_class("hostra.binbuf", sizeof(t_binbuf),
                                            hostra::fn_cast<method>(binbuf_release));
        if (k)
            k->native_clone = binbuf_clone_object;
        return k;
    }();
    return c;
}

} // namespace

t_binbuf *binbuf_new(void)
{
    auto *b = static_cast<t_binbuf *>(object_alloc(binbuf_class()));
    if (!b)
        return nullptr;
    b->lines = new (std::nothrow) Lines();
    if (!b->lines) {
        object_free(b);
        return nullptr;
    }
    return b;
}

t_err binbuf_insert(t_binbuf *b, t_symbol *s, long argc, t_atom *argv)
{
    if (!b || !b->lines || argc < 0 || (argc > 0 && !argv))
        return ERR_INVALID_PTR;
    // Out of memory (or a count too large to hold), the lines stay as
    // they were.
    try {
        std::vector<t_atom> line;
        // One extra place is kept for the leading symbol: s with two atoms makes a line of three.
        // With no symbol and argc 0 the line is empty, but it still counts as a line.
        line.reserve(size_t(argc) + (s ? 1 : 0));
        if (s) {
            t_atom a;
            atom_setsym(&a, s);
            line.push_back(a);
        }
        line.insert(line.end(), argv, argv + argc);
        b->lines->push_back(std::move(line));
    } catch (const std::bad_alloc &) {
        return ERR_OUT_OF_MEM;
    } catch (const std::length_error &) {
        // reserve throws length_error, not bad_alloc, when the count exceeds what a vector can
        // ever hold.
        return ERR_OUT_OF_MEM;
    }
    return ERR_NONE;
}

t_atom_long binbuf_getlinecount(t_binbuf *b)
{
    return b && b->lines ? t_atom_long(b->lines->size()) : 0;
}

t_err binbuf_getline(t_binbuf *b, t_atom_long i, long *argc, t_atom **argv)
{
    if (argc)
        *argc = 0;
    if (argv)
        *argv = nullptr;
    if (!b || !b->lines || i < 0 || i >= t_atom_long(b->lines->size()))
        return ERR_GENERIC;
    // The caller borrows these atoms and must not free them. Later inserts may move the line
    // vectors but not their atom buffers; clearing or freeing the binbuf ends the loan.
    std::vector<t_atom> &line = (*b->lines)[size_t(i)];
    if (argc)
        *argc = long(line.size());
    // An empty line succeeds with count 0 and NULL, so the return code, not the pointer, tells
    // whether the line exists.
    if (argv)
        *argv = line.empty() ? nullptr : line.data();
    return ERR_NONE;
}

void binbuf_clear(t_binbuf *b)
{
    if (b && b->lines)
        b->lines->clear();
}

long object_isbinbuf(void *o)
{
    return o && static_cast<t_object *>(o)->o_class == binbuf_class() ? 1 : 0;
}
