// Box dictionaries to bytes and back.
//
// The bytes of a dictionary: '{', then per entry 'k' and the key's symbol,
// then its atoms, then '}'. Atoms: 'b' and one byte (a long from -128 to
// 127), 'l' and 8 bytes (any other long), 'g' and 4 bytes (a float that a
// single-precision float holds exactly), 'f' and 8 bytes (any other float),
// 'N' (not a number: all of them save alike), 's' and a symbol, a nested
// dictionary, 'x' (an object a file cannot store, or too deep a nesting).
// Symbols are their pointers: a symbol is never freed and one name has one.
#include "box_state_bytes.h"

#include "patch_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace hostra::app {
namespace {

const int max_depth = 32; // nested dictionaries, as a patch file holds them

// Gathers the bytes in a buffer and appends them a block at a time: a box
// of many points writes millions of them.
class Sink {
public:
    explicit Sink(std::string &out) : out_(out) {}
    ~Sink() { flush(); }
    char *room(size_t n)
    {
        if (used_ + n > sizeof block_)
            flush();
        char *at = block_ + used_;
        used_ += n;
        return at;
    }
    void flush()
    {
        out_.append(block_, used_);
        used_ = 0;
    }

private:
    std::string &out_;
    char block_[4096];
    size_t used_ = 0;
};

void put(Sink &out, char tag) { *out.room(1) = tag; }

template <typename T> void put(Sink &out, char tag, T value)
{
    char *at = out.room(1 + sizeof(T));
    at[0] = tag;
    std::memcpy(at + 1, &value, sizeof(T));
}

void put_dictionary(Sink &out, t_dictionary *d, int depth);

void put_atom(Sink &out, const t_atom &a, int depth)
{
    switch (a.a_type) {
    case A_LONG: {
        t_atom_long v = a.a_w.w_long;
        if (v >= -128 && v <= 127)
            put(out, 'b', static_cast<std::int8_t>(v));
        else
            put(out, 'l', static_cast<std::int64_t>(v));
        return;
    }
    case A_FLOAT: {
        double v = a.a_w.w_float;
        if (std::isnan(v))
            put(out, 'N');
        else if (static_cast<double>(static_cast<float>(v)) == v)
            put(out, 'g', static_cast<float>(v));
        else
            put(out, 'f', v);
        return;
    }
    case A_SYM:
        put(out, 's', a.a_w.w_sym ? a.a_w.w_sym : gensym(""));
        return;
    case A_OBJ:
        if (a.a_w.w_obj && object_isdictionary(a.a_w.w_obj) && depth < max_depth) {
            put_dictionary(out, reinterpret_cast<t_dictionary *>(a.a_w.w_obj), depth + 1);
            return;
        }
        put(out, 'x');
        return;
    default:
        put(out, 'x');
        return;
    }
}

void put_dictionary(Sink &out, t_dictionary *d, int depth)
{
    put(out, '{');
    long count = 0;
    t_symbol **keys = nullptr;
    if (dictionary_getkeys(d, &count, &keys) == ERR_NONE) {
        for (long i = 0; i < count; i++) {
            long argc = 0;
            t_atom *argv = nullptr;
            dictionary_getatoms(d, keys[i], &argc, &argv);
            put(out, 'k', keys[i]);
            for (long j = 0; j < argc && argv; j++)
                put_atom(out, argv[j], depth);
        }
        sysmem_freeptr(keys);
    }
    put(out, '}');
}

// Reads bytes from `at`; every read checks what is left.
struct Reader {
    const std::string &bytes;
    size_t at = 0;
    std::string *error;

    bool fail(const std::string &why)
    {
        *error = why + " at byte " + std::to_string(at);
        return false;
    }
    template <typename T> bool take(T *value)
    {
        if (bytes.size() - at < sizeof(T))
            return fail("cut short");
        std::memcpy(value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

void free_atoms(std::vector<t_atom> &atoms)
{
    for (t_atom &a : atoms)
        if (a.a_type == A_OBJ)
            object_free(a.a_w.w_obj);
    atoms.clear();
}

t_dictionary *read_dictionary(Reader &r, int depth);

// The atoms of one entry, up to the next key or the dictionary's end.
bool read_atoms(Reader &r, int depth, std::vector<t_atom> &atoms)
{
    while (r.at < r.bytes.size()) {
        char tag = r.bytes[r.at];
        if (tag == 'k' || tag == '}')
            return true;
        r.at++;
        t_atom a;
        switch (tag) {
        case 'b': {
            std::int8_t v = 0;
            if (!r.take(&v))
                return false;
            atom_setlong(&a, v);
            break;
        }
        case 'l': {
            std::int64_t v = 0;
            if (!r.take(&v))
                return false;
            atom_setlong(&a, static_cast<t_atom_long>(v));
            break;
        }
        case 'g': {
            float v = 0;
            if (!r.take(&v))
                return false;
            atom_setfloat(&a, v);
            break;
        }
        case 'f': {
            double v = 0;
            if (!r.take(&v))
                return false;
            atom_setfloat(&a, v);
            break;
        }
        case 'N':
            atom_setfloat(&a, NAN);
            break;
        case 's': {
            t_symbol *s = nullptr;
            if (!r.take(&s))
                return false;
            atom_setsym(&a, s);
            break;
        }
        case '{': {
            r.at--;
            if (depth >= max_depth)
                return r.fail("dictionaries nested more than " + std::to_string(max_depth) +
                              " deep");
            t_dictionary *sub = read_dictionary(r, depth + 1);
            if (!sub)
                return false;
            atom_setobj(&a, sub);
            break;
        }
        case 'x':
            r.at--;
            return r.fail("a value a file cannot store");
        default:
            r.at--;
            return r.fail("unknown tag");
        }
        atoms.push_back(a);
    }
    return r.fail("cut short");
}

t_dictionary *read_dictionary(Reader &r, int depth)
{
    if (r.at >= r.bytes.size() || r.bytes[r.at] != '{') {
        r.fail("not a dictionary");
        return nullptr;
    }
    r.at++;
    t_dictionary *d = dictionary_new();
    if (!d) {
        r.fail("out of memory");
        return nullptr;
    }
    std::vector<t_atom> atoms;
    while (true) {
        if (r.at >= r.bytes.size()) {
            r.fail("cut short");
            break;
        }
        if (r.bytes[r.at] == '}') {
            r.at++;
            return d;
        }
        t_symbol *key = nullptr;
        if (r.bytes[r.at] != 'k') {
            r.fail("not a key");
            break;
        }
        r.at++;
        if (!r.take(&key))
            break;
        atoms.clear();
        bool ok = read_atoms(r, depth, atoms);
        // The dictionary takes over sub-dictionaries only when it stores them.
        if (ok && dictionary_appendatoms(d, key, static_cast<long>(atoms.size()),
                                         atoms.empty() ? nullptr : atoms.data()) != ERR_NONE)
            ok = r.fail("cannot store entry");
        if (!ok) {
            free_atoms(atoms);
            break;
        }
    }
    object_free(d);
    return nullptr;
}

} // namespace

std::string dictionary_state_bytes(t_dictionary *d)
{
    std::string out;
    {
        Sink sink(out);
        put_dictionary(sink, d, 0);
    }
    return out;
}

std::string box_state_bytes(const PatchBox &box)
{
    t_dictionary *d = box_dictionary(box);
    if (!d)
        return "";
    std::string out = dictionary_state_bytes(d);
    object_free(d);
    return out;
}

std::string box_attribute_bytes(const PatchBox &box)
{
    t_dictionary *d = box_attribute_dictionary(box);
    if (!d)
        return "";
    std::string out = dictionary_state_bytes(d);
    object_free(d);
    out.pop_back(); // the '}': what the box's own save adds follows
    return out;
}

t_dictionary *state_bytes_dictionary(const std::string &bytes, std::string *error)
{
    Reader r{bytes, 0, error};
    t_dictionary *d = read_dictionary(r, 0);
    if (d && r.at != bytes.size()) {
        object_free(d);
        r.fail("bytes after the dictionary");
        return nullptr;
    }
    return d;
}

} // namespace hostra::app
