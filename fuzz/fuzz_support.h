// Shared pieces of the fuzz targets: the one host record of the process, a
// reader that turns fuzz bytes into choices and atoms, and the invariant
// check that every target runs after each step. Single-threaded; the fuzz
// targets and their replay drivers include it, nothing else does.
#pragma once

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "app/patch.h"
#include "binding/envel_box.h"
#include "model/envelpair.h"
#include "model/invariants.h"
#include "state/state.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

extern "C" void ext_main(void *r);

namespace fuzz {

// Stops the run at a broken invariant; libFuzzer and the replay driver both
// report the input that got here.
[[noreturn]] inline void violation(const char *what)
{
    fprintf(stderr, "fuzz invariant violated: %s\n", what);
    fflush(stderr);
    __builtin_trap();
}

// ---- reading the input ----------------------------------------------------

class Reader {
public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    size_t left() const { return size_ - pos_; }
    uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t u16() { return (uint16_t)(u8() | (u8() << 8)); }
    uint32_t u32() { return (uint32_t)u16() | ((uint32_t)u16() << 16); }
    uint64_t u64() { return (uint64_t)u32() | ((uint64_t)u32() << 32); }
    std::string text(size_t max)
    {
        size_t n = u8();
        if (n > max)
            n = max;
        if (n > left())
            n = left();
        std::string s((const char *)data_ + pos_, n);
        pos_ += n;
        return s;
    }

    // A number that is often one the code must be careful with.
    double number()
    {
        static const double specials[] = {0.0,
                                          -0.0,
                                          1.0,
                                          -1.0,
                                          0.5,
                                          0.995,
                                          -0.995,
                                          1.5,
                                          -3.0,
                                          100.0,
                                          1000.0,
                                          1e-300,
                                          -1e-300,
                                          1e300,
                                          -1e300,
                                          1e308,
                                          -1e308,
                                          NAN,
                                          -NAN,
                                          INFINITY,
                                          -INFINITY,
                                          std::numeric_limits<double>::denorm_min(),
                                          9.2233720368547758e18,
                                          -9.2233720368547758e18,
                                          2147483648.0,
                                          65.0,
                                          64.0,
                                          -0.001,
                                          1e-7};
        uint8_t kind = u8();
        switch (kind % 4) {
        case 0:
            return specials[u8() % (sizeof specials / sizeof specials[0])];
        case 1:
            return (double)(int8_t)u8();
        case 2:
            return (double)(int16_t)u16() / 16.0;
        default: {
            uint64_t bits = u64();
            double d;
            memcpy(&d, &bits, sizeof d);
            return d;
        }
        }
    }
    t_atom_long integer()
    {
        static const t_atom_long specials[] = {0,
                                               1,
                                               -1,
                                               2,
                                               3,
                                               63,
                                               64,
                                               65,
                                               100,
                                               255,
                                               256,
                                               32767,
                                               32768,
                                               65535,
                                               2147483647LL,
                                               -2147483648LL,
                                               4294967296LL,
                                               std::numeric_limits<t_atom_long>::max(),
                                               std::numeric_limits<t_atom_long>::min()};
        uint8_t kind = u8();
        if (kind % 3 == 0)
            return specials[u8() % (sizeof specials / sizeof specials[0])];
        if (kind % 3 == 1)
            return (int8_t)u8();
        return (t_atom_long)u64();
    }
    t_symbol *symbol()
    {
        static const char *const names[] = {"",
                                            "all",
                                            "bang",
                                            "list",
                                            "float",
                                            "int",
                                            "nan",
                                            "inf",
                                            "-inf",
                                            "1",
                                            "linecolor",
                                            "addpoints",
                                            "addpoints_with_curve",
                                            "_preset",
                                            "mode",
                                            "chans",
                                            "setvalue",
                                            "target",
                                            "sustain",
                                            "set"};
        uint8_t kind = u8();
        if (kind % 4 == 3) {
            std::string s = text(64);
            return gensym(s.c_str());
        }
        return gensym(names[u8() % (sizeof names / sizeof names[0])]);
    }
    t_atom atom()
    {
        t_atom a;
        switch (u8() % 5) {
        case 0:
        case 1:
            atom_setlong(&a, integer());
            break;
        case 2:
        case 3:
            atom_setfloat(&a, number());
            break;
        default:
            atom_setsym(&a, symbol());
            break;
        }
        return a;
    }
    // Up to max atoms; a few inputs ask for a long list.
    std::vector<t_atom> atoms(size_t max = 12)
    {
        uint8_t n = u8();
        size_t count = n < 240 ? n % (max + 1) : (size_t)(n - 239) * 64;
        std::vector<t_atom> v;
        for (size_t i = 0; i < count && !done(); i++)
            v.push_back(atom());
        return v;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// ---- the host ---------------------------------------------------------------

struct State {
    hostra::Host *host = nullptr;
    // Boxes under check, for the outlet observer.
    std::vector<envel_box *> boxes;
    // A "set" may leave a list out of x order; once one ran, order is no
    // longer required (only the box's own ordered flag must then be honest).
    bool disorder_allowed = false;
    // The longest list seen since the last check, and the most points any
    // channel held then.
    long longest_output = 0;
};

inline State &state()
{
    static State s;
    return s;
}

// Most points any channel of any checked box holds (read without the lock:
// the observer runs on the fuzz thread while no list is being changed).
inline long most_points()
{
    long most = 0;
    for (envel_box *x : state().boxes) {
        for (long ch = 0; x->envelope.channels && ch < x->envelope.chans; ch++) {
            t_linklist *l = x->envelope.channels[ch].points;
            if (l && linklist_getsize(l) > most)
                most = (long)linklist_getsize(l);
        }
    }
    return most;
}

// Creates the host record once and loads the module. The observer traps on
// a lock held across an outlet call, notify or redraw (the checked mutex
// reports those as console errors) and on an outlet list longer than the
// points can make.
inline void init()
{
    State &s = state();
    if (s.host)
        return;
    s.host = hostra::host_new();
    hostra::host_make_current(s.host);
    hostra::Observer obs;
    obs.outlet = [](t_object *, long, t_symbol *, long argc, const t_atom *) {
        // The longest lists: 3 atoms per point (curve format) plus a few
        // leading atoms (index, channel) of the dumps.
        if (argc > 3 * most_points() + 8 || argc > 32767)
            violation("an outlet list longer than the points allow");
    };
    obs.console = [](const char *kind, t_object *, const std::string &text) {
        // The checked mutex's reports all begin so; a box's own errors may
        // quote any word a message gave it, "mutex" too.
        if (strcmp(kind, "error") == 0 && strncmp(text.c_str(), "mutex ", 6) == 0)
            violation(text.c_str());
    };
    hostra::host_set_observer(s.host, obs);
    ext_main(nullptr);
}

// ---- invariants -------------------------------------------------------------

// Checks one box against the invariants every edit keeps; takes its mutex.
// A list may be out of x order only after a "set".
inline void check_box(envel_box *x)
{
    envel_invariant_fault fault = {};
    envel_lock(x);
    bool kept = envel_keeps_invariants(x, state().disorder_allowed, &fault);
    envel_unlock(x);
    if (!kept)
        violation(fault.broken);
}

inline void check_all()
{
    for (envel_box *x : state().boxes)
        check_box(x);
}

// ---- boxes -----------------------------------------------------------------

// The two boxes every target works on, made as a patch makes them (with a
// headless view each), and freed with the patch.
struct Boxes {
    hostra::app::Patch patch;
    hostra::app::PatchBox *single = nullptr;
    hostra::app::PatchBox *multi = nullptr;

    Boxes()
    {
        init();
        state().disorder_allowed = false;
        // The clipboard is module-wide: emptied here so that an input never
        // pastes what an earlier input copied (points out of order after a
        // "set" would then show up with no "set" in this input).
        envel_clipboard_quit(nullptr);
        hostra::app::BoxSetup setup;
        patch.create("e", gensym("envel"), setup, &single);
        patch.create("n", gensym("nx.envel"), setup, &multi);
        if (!single || !multi)
            violation("a box could not be created");
        track();
    }
    ~Boxes()
    {
        state().boxes.clear();
        patch.clear();
    }
    // Rebuilds the list of checked boxes from the patch.
    void track()
    {
        state().boxes.clear();
        for (auto &b : patch.boxes())
            state().boxes.push_back((envel_box *)b->object);
    }
    hostra::app::PatchBox *pick(uint8_t b) { return (b & 1) ? multi : single; }
};

// Every message and attribute name of a class, in table order (messages
// the host refuses from a patch, A_CANT, left out).
inline std::vector<t_symbol *> selectors_of(t_class *c)
{
    std::vector<t_symbol *> names;
    for (const hostra::MethodInfo &m : hostra::class_methods(c))
        if (m.types.empty() || m.types[0] != A_CANT)
            names.push_back(m.name);
    for (const hostra::AttrInfo &a : hostra::class_attributes(c))
        names.push_back(a.name);
    return names;
}

// The message or attribute name an input picks for box b: one byte indexing
// the names of b's class (selectors_of, listed once per class), or 0xFF and
// then a name given as text.
inline t_symbol *read_selector(Reader &in, hostra::app::PatchBox *b)
{
    static std::vector<std::pair<t_class *, std::vector<t_symbol *>>> tables;
    t_class *c = object_class(b->object);
    const std::vector<t_symbol *> *table = nullptr;
    for (const auto &t : tables)
        if (t.first == c)
            table = &t.second;
    if (!table) {
        tables.emplace_back(c, selectors_of(c));
        table = &tables.back().second;
    }
    uint8_t which = in.u8();
    return which == 0xFF ? gensym(in.text(255).c_str()) : (*table)[which % table->size()];
}

// Notes a message that moves points in place ("set" and its kin), which may
// leave a list out of x order; call it for every message a box may receive.
inline void note_selector(t_symbol *sel)
{
    if (!strcmp(sel->s_name, "set") || !strcmp(sel->s_name, "setvalue") ||
        !strcmp(sel->s_name, "setvalueof"))
        state().disorder_allowed = true;
}

// Sends sel with atoms to x as a patch does: the message when there is one,
// else the attribute of that name.
inline void send(t_object *x, t_symbol *sel, std::vector<t_atom> &atoms)
{
    note_selector(sel);
    long argc = (long)atoms.size();
    t_atom *argv = atoms.empty() ? nullptr : atoms.data();
    if (object_method_typed(x, sel, argc, argv, nullptr) == ERR_NONE)
        return;
    if (argc > 0 && object_attr_get(x, sel))
        object_attr_setvalueof(x, sel, argc, argv);
}

// Reads an attribute back as the inspector would and drops the value.
inline void read_attr(t_object *x, t_symbol *name)
{
    long argc = 0;
    t_atom *argv = nullptr;
    object_attr_getvalueof(x, name, &argc, &argv);
    sysmem_freeptr(argv);
}

// One picture for every paint of the process: its pixels keep their memory,
// so a paint costs the drawing, not a fresh allocation of the box's size.
inline void paint(hostra::app::PatchBox *b)
{
    static hostra::Picture pic;
    hostra::view_paint(b->view, &pic);
}

} // namespace fuzz
