// Fuzz target: a sequence of messages with selectors from the real message
// and attribute tables of envel and nx.envel and hostile atoms, sent to one
// box of each class; the invariants are checked after every message.
//
// Input: per message one byte picking the box (low bit) and whether to read
// the attribute back afterwards (bit 1), one byte picking the selector
// (0xFF: a selector given as text follows, length first), then the atoms
// (a count byte, then per atom a kind byte and its payload; see Reader).
#include "fuzz_support.h"

namespace {

void run_messages(const uint8_t *data, size_t size)
{
    fuzz::Boxes boxes;
    fuzz::Reader in(data, size);
    for (int step = 0; step < 256 && !in.done(); step++) {
        uint8_t how = in.u8();
        hostra::app::PatchBox *box = boxes.pick(how);
        t_symbol *sel = fuzz::read_selector(in, box);
        std::vector<t_atom> atoms = in.atoms();
        fuzz::send(box->object, sel, atoms);
        if (how & 2)
            fuzz::read_attr(box->object, sel);
        fuzz::check_all();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    run_messages(data, size);
    return 0;
}
