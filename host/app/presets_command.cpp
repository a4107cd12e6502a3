// The runner's `preset` command: store, recall and blend preset slots
// through the patch's preset store (presets.h).
#include "runner.h"

#include "atom_text.h"
#include "preset_service.h"

#include <algorithm>
#include <functional>

namespace hostra::app {

// Turns one `preset` line into a call on the runner's preset store, chosen by the second word.
// Each verb checks its word count and converts its arguments before the store is touched, so a
// malformed line throws CommandError and changes nothing. A missing slot given to recall or interp
// is only a console line, and the script goes on. Entries that cannot be blended are warned about
// first, then the blend is requested all the same.
static const char *const preset_usage =
    "preset store N | preset recall N | preset interp A B T | preset multi FACTOR A WA B WB ...";

static long slot_arg(const ScriptLine &line, size_t index)
{
    // at() throws std::out_of_range, which run() does not catch, so callers check the word count
    // with need() first.
    t_atom a = word_to_atom(line.words.at(index));
    if (a.a_type != A_LONG)
        throw CommandError{run_script_error,
                           "expected a slot number, got " + format_symbol(line.words[index].text)};
    return static_cast<long>(a.a_w.w_long);
}

static std::string no_slot(long slot)
{
    return "console error preset: no preset in slot " + std::to_string(slot);
}

// A box blends slots by the domain, range and mode lines that close what its
// preset routine writes (the points come before them); an entry written
// without them, by hand in a patch file, blends nothing. Warns, naming the
// slot, for each such entry of a box in the patch that blends.
static void warn_unblendable(const PresetStore &store, const Patch &patch,
                             const std::vector<long> &slots, const char *routine,
                             const std::function<void(const std::string &)> &print)
{
    static const char *const closing[] = {"domain", "range", "mode"};
    std::vector<long> seen;
    for (long slot : slots) {
        // A slot is examined once however often the line names it, so `interp 3 3` warns once per
        // bad entry. The has() test also keeps slots().at() from throwing.
        if (std::find(seen.begin(), seen.end(), slot) != seen.end() || !store.has(slot))
            continue;
        seen.push_back(slot);
        for (const PresetEntry &entry : store.slots().at(slot)) {
            PatchBox *box = patch.find(entry.box_name);
            // Passes over entries whose box is gone, has another class now, or lacks the blending
            // routine.
            if (!box || object_classname(box->object) != entry.class_name ||
                !class_routine(object_class(box->object), routine))
                continue;
            size_t n = entry.lines.size();
            bool closed = n >= 3;
            for (size_t i = 0; closed && i < 3; i++)
                closed = entry.lines[n - 3 + i].message == gensym(closing[i]);
            if (!closed)
                print("console warn " + box->name + ": preset slot " + std::to_string(slot) +
                      " cannot be blended: its lines for " + box->name +
                      " do not end with domain, range and mode");
        }
    }
}

void Runner::cmd_preset(const ScriptLine &line)
{
    need(line, 3, open_ended, preset_usage);
    const std::string &verb = line.words[1].text;
    if (verb == "store") {
        need(line, 3, 3, "preset store N");
        presets_.store(patch_, slot_arg(line, 2));
        preset_boxes_redraw(patch_);
        return;
    }
    if (verb == "recall") {
        need(line, 3, 3, "preset recall N");
        long slot = slot_arg(line, 2);
        if (!presets_.recall(patch_, slot))
            print(no_slot(slot));
        return;
    }
    if (verb == "interp") {
        need(line, 5, 5, "preset interp A B T");
        long a = slot_arg(line, 2), b = slot_arg(line, 3);
        double t = number_arg(line, 4, "the blend position");
        if (!presets_.has(a))
            print(no_slot(a));
        // `interp 4 4` reports an empty slot 4 once, not twice.
        if (b != a && !presets_.has(b))
            print(no_slot(b));
        warn_unblendable(presets_, patch_, {a, b}, "presetinterp",
                         [this](const std::string &text) { print(text); });
        presets_.interp(patch_, a, b, t);
        return;
    }
    if (verb == "multi") {
        need(line, 5, open_ended, "preset multi FACTOR A WA B WB ...");
        // Three words precede the pairs: `preset multi 1 2 0.5 3 0.5` has 7 words, which leaves 4,
        // or two pairs.
        if ((line.words.size() - 3) % 2 != 0)
            throw CommandError{run_script_error, "preset multi wants slot and weight pairs"};
        double factor = number_arg(line, 2, "the factor");
        std::vector<WeightedSlot> slots;
        for (size_t i = 3; i + 1 < line.words.size(); i += 2) {
            WeightedSlot s;
            s.slot = slot_arg(line, i);
            // Called only to throw when the weight is not a number; the weight itself is kept as
            // an atom, integer or float as typed.
            number_arg(line, i + 1, "a weight");
            s.weight = word_to_atom(line.words[i + 1]);
            slots.push_back(s);
        }
        std::vector<long> numbers;
        for (const WeightedSlot &s : slots)
            numbers.push_back(s.slot);
        warn_unblendable(presets_, patch_, numbers, "presetinterpmulti",
                         [this](const std::string &text) { print(text); });
        presets_.multi(patch_, factor, slots);
        return;
    }
    throw CommandError{run_script_error,
                       "preset wants store, recall, interp or multi, got " + format_symbol(verb)};
}

} // namespace hostra::app
