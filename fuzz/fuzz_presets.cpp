// Fuzz target: the host's preset store with the two boxes: stores and
// recalls, slots filled with random preset lines (any message, any
// arguments, any order), and two-slot and weighted blends of them,
// interleaved with edits. The invariants are checked after every step.
//
// Input: per step one byte: low bit the box (for edits), the rest the
// action, then its payload (an edit's selector byte 0xFF: the selector as
// text follows, as in fuzz_messages).
#include "fuzz_support.h"

#include "app/presets.h"

namespace {

const char *const preset_messages[] = {"target", "clear", "add", "add_with_curve",
                                       "domain", "range", "mode"};

// A stored box entry of random lines, mostly with the messages a box
// writes, in random order and with random arguments.
hostra::app::PresetEntry random_entry(fuzz::Reader &in, const std::string &name, t_symbol *cls)
{
    hostra::app::PresetEntry e;
    e.box_name = name;
    e.class_name = cls;
    int lines = in.u8() % 24;
    for (int i = 0; i < lines && !in.done(); i++) {
        hostra::app::PresetLine line;
        uint8_t m = in.u8();
        line.message = m < 224 ? gensym(preset_messages[m % 7]) : in.symbol();
        // A recall sends the line as a message: a "set" there may leave
        // disorder as one sent directly does.
        fuzz::note_selector(line.message);
        line.args = in.atoms(6);
        e.lines.push_back(std::move(line));
    }
    return e;
}

void run_presets(const uint8_t *data, size_t size)
{
    fuzz::Boxes boxes;
    hostra::app::PresetStore store;
    fuzz::Reader in(data, size);
    for (int step = 0; step < 128 && !in.done(); step++) {
        uint8_t op = in.u8();
        hostra::app::PatchBox *box = boxes.pick(op);
        switch ((op >> 1) % 7) {
        case 0:
        case 1: {
            t_symbol *sel = fuzz::read_selector(in, box);
            std::vector<t_atom> atoms = in.atoms(6);
            fuzz::send(box->object, sel, atoms);
            break;
        }
        case 2:
            store.store(boxes.patch, in.u8() % 4);
            break;
        case 3:
            // Recalled lines may hold points in any order ("set" before).
            store.recall(boxes.patch, in.u8() % 4);
            break;
        case 4: {
            hostra::app::Preset p;
            p.push_back(random_entry(in, "e", gensym("envel")));
            p.push_back(random_entry(in, "n", gensym("nx.envel")));
            store.set(in.u8() % 4, std::move(p));
            break;
        }
        case 5: {
            long a = in.u8() % 4, b = in.u8() % 4;
            store.interp(boxes.patch, a, b, in.number());
            break;
        }
        default: {
            double factor = in.number();
            std::vector<hostra::app::WeightedSlot> slots;
            int n = in.u8() % 5;
            for (int i = 0; i < n; i++) {
                hostra::app::WeightedSlot w;
                w.slot = in.u8() % 5; // slot 4 is never stored
                w.weight = in.atom();
                slots.push_back(w);
            }
            store.multi(boxes.patch, factor, slots);
            break;
        }
        }
        fuzz::check_all();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    run_presets(data, size);
    return 0;
}
