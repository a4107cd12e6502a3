// The preset store (presets.h): store, recall and the two blends.
#include "presets.h"

#include "api/hostra_host.h"

#include <memory>
#include <new>

namespace hostra::app {

using interp_routine = void (*)(void *x, t_dictionary *a, t_dictionary *b, double t);
using multi_routine = void (*)(void *x, t_dictionary **presets, long n, t_atom *weights,
                               double factor);

namespace {

// Frees a dictionary on each early return; release() ends that ownership when the dictionary is
// handed on.
struct DictionaryFree {
    void operator()(t_dictionary *d) const { object_free(d); }
};
using DictionaryPtr = std::unique_ptr<t_dictionary, DictionaryFree>;

// Keeps a line when it is aimed at `box` and holds a message name; object
// arguments are not kept (they could not outlive the store).
bool take_line(t_object *box, long argc, const t_atom *argv, PresetLine *out)
{
    // A line reads box, class name, message, arguments, so three atoms are the least it can have.
    // The class atom argv[1] is not checked. For example (box, class, "set", 3, 0.5) is kept as
    // message "set" with the arguments 3 and 0.5.
    if (argc < 3 || argv[0].a_type != A_OBJ || argv[0].a_w.w_obj != box ||
        argv[2].a_type != A_SYM || !argv[2].a_w.w_sym)
        return false;
    out->message = argv[2].a_w.w_sym;
    // One argument of another type drops the whole line, not just that atom. *out may then be
    // partly filled, so the caller uses it only when the result is true.
    for (long i = 3; i < argc; i++) {
        if (argv[i].a_type != A_LONG && argv[i].a_type != A_FLOAT && argv[i].a_type != A_SYM)
            return false;
        out->args.push_back(argv[i]);
    }
    return true;
}

} // namespace

std::vector<PresetLine> preset_lines_of(t_object *box)
{
    t_symbol *preset_sym = gensym("_preset");
    t_symbol *preset_msg = gensym("preset");
    std::vector<PresetLine> lines;
    if (!object_getmethod(box, preset_msg))
        return lines;
    t_binbuf *buffer = binbuf_new();
    if (!buffer)
        return lines;
    // The box finds the buffer as the object bound to "_preset".
    t_object *previous = preset_sym->s_thing;
    // The symbol holds the buffer only while the box writes. The former value is put back before
    // the buffer is freed, so "_preset" never keeps a pointer to the freed buffer and an outer
    // binding survives.
    preset_sym->s_thing = reinterpret_cast<t_object *>(buffer);
    object_method_typed(box, preset_msg, 0, nullptr, nullptr);
    preset_sym->s_thing = previous;
    t_atom_long count = binbuf_getlinecount(buffer);
    for (t_atom_long i = 0; i < count; i++) {
        long argc = 0;
        t_atom *argv = nullptr;
        // A new line for each pass, because take_line appends to args and may leave some behind
        // when it refuses.
        PresetLine line;
        if (binbuf_getline(buffer, i, &argc, &argv) == ERR_NONE &&
            take_line(box, argc, argv, &line))
            lines.push_back(std::move(line));
    }
    object_free(buffer);
    return lines;
}

void preset_play(t_object *box, const std::vector<PresetLine> &lines)
{
    for (const PresetLine &line : lines) {
        // The call takes writable atoms while the stored lines are const, so it gets a copy and
        // the store keeps its values.
        std::vector<t_atom> args = line.args;
        object_method_typed(box, line.message, static_cast<long>(args.size()),
                            args.empty() ? nullptr : args.data(), nullptr);
    }
}

void PresetStore::store(const Patch &patch, long slot)
{
    t_symbol *preset_msg = gensym("preset");
    Preset preset;
    for (const auto &box : patch.boxes()) {
        if (!object_getmethod(box->object, preset_msg))
            continue;
        PresetEntry entry;
        entry.box_name = box->name;
        entry.class_name = object_classname(box->object);
        entry.lines = preset_lines_of(box->object);
        // A box that wrote no usable line still gets an entry, so multi later passes it a
        // dictionary without lines, not NULL.
        preset.push_back(std::move(entry));
    }
    // The slot is replaced only once all boxes have written. It counts as stored even when no box
    // had the routine.
    slots_[slot] = std::move(preset);
}

// The result points into slots_ and is valid only until that slot is replaced or the store is
// cleared. Class names are symbols, so comparing pointers is enough.
const PresetEntry *PresetStore::find(long slot, const PatchBox &box) const
{
    auto it = slots_.find(slot);
    if (it == slots_.end())
        return nullptr;
    t_symbol *cls = object_classname(box.object);
    for (const PresetEntry &entry : it->second)
        if (entry.box_name == box.name && entry.class_name == cls)
            return &entry;
    return nullptr;
}

bool PresetStore::recall(const Patch &patch, long slot) const
{
    auto it = slots_.find(slot);
    if (it == slots_.end())
        return false;
    // Entries play in the order the boxes had when the slot was stored, whatever their order is
    // now. Freed boxes are passed over, and the result is true even if no box was left to play to.
    for (const PresetEntry &entry : it->second) {
        PatchBox *box = patch.find(entry.box_name);
        if (!box || object_classname(box->object) != entry.class_name)
            continue;
        preset_play(box->object, entry.lines);
    }
    return true;
}

t_dictionary *preset_dictionary(const PresetEntry *entry)
{
    DictionaryPtr d(dictionary_new());
    if (!d)
        return nullptr;
    if (!entry)
        return d.release();
    t_symbol *key_lines = gensym("lines");
    t_symbol *key_message = gensym("message");
    t_symbol *key_args = gensym("args");
    std::vector<t_atom> lines;
    bool ok = true;
    for (const PresetLine &line : entry->lines) {
        DictionaryPtr ld(dictionary_new());
        std::vector<t_atom> args = line.args;
        // The "args" key is left out for a message without arguments. BlendViews::build must keep
        // to the same layout.
        ok = ld && dictionary_appendsym(ld.get(), key_message, line.message) == ERR_NONE &&
             (args.empty() ||
              dictionary_appendatoms(ld.get(), key_args, static_cast<long>(args.size()),
                                     args.data()) == ERR_NONE);
        if (!ok)
            break;
        t_atom a;
        // From here the line dictionary is held only by its atom in lines, so the failure path
        // below has to free it by hand.
        atom_setobj(&a, ld.release());
        lines.push_back(a);
    }
    // The preset dictionary takes over the line dictionaries only when it
    // stores them.
    if (ok && !lines.empty())
        ok = dictionary_appendatoms(d.get(), key_lines, static_cast<long>(lines.size()),
                                    lines.data()) == ERR_NONE;
    if (!ok) {
        for (t_atom &a : lines)
            object_free(a.a_w.w_obj);
        return nullptr;
    }
    return d.release();
}

namespace {

// The preset dictionary of one entry as preset_dictionary lays it out, made
// of read-only views over the stored lines themselves: one block for the
// entry and its lines, made for one blend call and freed after it, so a
// blend copies no line and keeps nothing.
class BlendViews {
public:
    BlendViews() = default;
    // A copy would free the same block twice, and its views would point into the other object's
    // vectors.
    BlendViews(const BlendViews &) = delete;
    BlendViews &operator=(const BlendViews &) = delete;
    ~BlendViews() { hostra::dictionary_views_free(block_); }

    // entry may be NULL (a preset without lines). False when memory runs out.
    bool build(const PresetEntry *entry)
    {
        size_t n = entry ? entry->lines.size() : 0;
        try {
            // All vectors get their final size before any address is taken, since the views point
            // at their elements and a later reallocation would leave them dangling. Line k uses
            // entries 2k and 2k+1, and "lines" comes last: three lines need 7 entries, with
            // "lines" at index 6.
            entries_.resize(2 * n + 1);
            messages_.resize(n);
            lines_.resize(n);
        } catch (const std::bad_alloc &) {
            return false;
        }
        // View 0 is the preset and view k + 1 is line k, so three lines take four views.
        block_ = hostra::dictionary_views_new(long(n) + 1);
        if (!block_)
            return false;
        t_symbol *key_message = gensym("message");
        t_symbol *key_args = gensym("args");
        for (size_t k = 0; k < n; k++) {
            const PresetLine &line = entry->lines[k];
            atom_setsym(&messages_[k], line.message);
            hostra::ViewEntry *e = &entries_[2 * k];
            e[0] = {key_message, 1, &messages_[k]};
            // This points at the arguments in the store itself, so the entry must not change while
            // the views are in use.
            e[1] = {key_args, long(line.args.size()), line.args.data()};
            // A count of 1 hides the "args" entry when the line has no arguments.
            long count = line.args.empty() ? 1 : 2;
            atom_setobj(&lines_[k], hostra::dictionary_view(block_, long(k) + 1, e, count));
        }
        entries_[2 * n] = {gensym("lines"), long(n), lines_.data()};
        // With no lines the count is 0, which gives an empty dictionary without a "lines" key.
        preset_ = hostra::dictionary_view(block_, 0, &entries_[2 * n], n ? 1 : 0);
        return preset_ != nullptr;
    }
    t_dictionary *preset() const { return preset_; }

private:
    std::vector<hostra::ViewEntry> entries_; // two per line, then "lines"
    std::vector<t_atom> messages_, lines_;
    hostra::DictionaryViews *block_ = nullptr;
    t_dictionary *preset_ = nullptr;
};

} // namespace

bool PresetStore::interp(const Patch &patch, long a, long b, double t) const
{
    if (!has(a) || !has(b))
        return false;
    for (const auto &box : patch.boxes()) {
        auto routine =
            routine_cast<interp_routine>(class_routine(object_class(box->object), "presetinterp"));
        if (!routine)
            continue;
        // A box missing from a slot blends with a preset without lines.
        BlendViews va, vb;
        // When memory runs out for either side, this box alone is skipped; the others still blend
        // and the result stays true.
        if (va.build(find(a, *box)) && vb.build(find(b, *box)))
            routine(box->object, va.preset(), vb.preset(), t);
    }
    return true;
}

void PresetStore::multi(const Patch &patch, double factor,
                        const std::vector<WeightedSlot> &slots) const
{
    for (const auto &box : patch.boxes()) {
        auto routine = routine_cast<multi_routine>(
            class_routine(object_class(box->object), "presetinterpmulti"));
        if (!routine || slots.empty())
            continue;
        // Sized once, as BlendViews can be neither copied nor moved, and declared here so that the
        // views outlive the routine call.
        std::vector<BlendViews> views(slots.size());
        std::vector<t_dictionary *> presets;
        std::vector<t_atom> weights;
        bool ok = true;
        for (size_t k = 0; k < slots.size(); k++) {
            const PresetEntry *entry = find(slots[k].slot, *box);
            // A box missing from a slot is passed as NULL here, unlike in interp, which passes an
            // empty dictionary. After one failed build the remaining ones are not tried and the
            // box is not called.
            ok = ok && (!entry || views[k].build(entry));
            presets.push_back(entry ? views[k].preset() : nullptr);
            weights.push_back(slots[k].weight);
        }
        // presets and weights run in parallel: weight k belongs to dictionary k, also where that
        // dictionary is NULL.
        if (ok)
            routine(box->object, presets.data(), static_cast<long>(presets.size()), weights.data(),
                    factor);
    }
}

} // namespace hostra::app
