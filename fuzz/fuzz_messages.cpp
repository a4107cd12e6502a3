// Fuzz target: a sequence of messages with selectors from the real message
// and attribute tables of envel and nx.envel and hostile atoms, sent to one
// box of each class, with the parameter value read and set as the host's
// parameter system does, "setvalue" aimed at every handler of the class, and
// boxes made from old typed arguments; the invariants are checked after
// every step.
//
// Input: per step one byte: the box (low bit), whether to read the
// attribute back afterwards (bit 1) and the action (bits 2-4: 0-4 a message,
// 5 the parameter value, 6 setvalue, 7 a box from typed arguments).
//  - a message: one byte picking the selector (0xFF: a selector given as
//    text follows, length first), then the atoms (a count byte, then per
//    atom a kind byte and its payload; see Reader);
//  - the parameter value: one byte, low bit 0 sets back the value read,
//    1 sets the atoms that follow (bit 1: an older value instead);
//  - setvalue: the channel (an integer), a selector byte as for a message,
//    then the atoms;
//  - a box from typed arguments: the atoms, given to the class's "stdargs"
//    and constructor as a patch gives a box's old arguments.
#include "fuzz_support.h"

namespace {

using getvalueof_routine = t_err (*)(void *x, long *argc, t_atom **argv);
using setvalueof_routine = t_err (*)(void *x, long argc, t_atom *argv);

template <class Routine> Routine box_routine(hostra::app::PatchBox *box, const char *name)
{
    return hostra::app::routine_cast<Routine>(
        hostra::app::class_routine(object_class(box->object), name));
}

// Reads the parameter value and sets it back, or sets the input's atoms, or
// the value an earlier step read (kept across steps in `older`).
void parameter(fuzz::Reader &in, hostra::app::PatchBox *box, std::vector<t_atom> *older)
{
    auto get = box_routine<getvalueof_routine>(box, "getvalueof");
    auto set = box_routine<setvalueof_routine>(box, "setvalueof");
    if (!get || !set)
        fuzz::violation("a box without getvalueof or setvalueof");
    uint8_t how = in.u8();
    long argc = 0;
    t_atom *argv = nullptr;
    if (get(box->object, &argc, &argv) != ERR_NONE)
        argc = 0;
    std::vector<t_atom> value(argv, argv + argc);
    sysmem_freeptr(argv);
    fuzz::note_selector(gensym("setvalueof"));
    if (how & 1) {
        std::vector<t_atom> atoms = in.atoms(64);
        set(box->object, (long)atoms.size(), atoms.empty() ? nullptr : atoms.data());
    } else if ((how & 2) && !older->empty()) {
        set(box->object, (long)older->size(), older->data());
    } else {
        set(box->object, (long)value.size(), value.empty() ? nullptr : value.data());
    }
    *older = std::move(value);
}

// "setvalue CHANNEL SELECTOR ATOMS...", the selector from the class's table.
void setvalue(fuzz::Reader &in, hostra::app::PatchBox *box)
{
    std::vector<t_atom> atoms(2);
    atom_setlong(&atoms[0], in.u8() < 240 ? (t_atom_long)(in.u8() % 67) - 1 : in.integer());
    atom_setsym(&atoms[1], fuzz::read_selector(in, box));
    fuzz::note_selector(atoms[1].a_w.w_sym);
    std::vector<t_atom> rest = in.atoms();
    atoms.insert(atoms.end(), rest.begin(), rest.end());
    fuzz::send(box->object, gensym("setvalue"), atoms);
}

// A third box of the class made from typed arguments, checked, and freed.
void box_from_arguments(fuzz::Reader &in, fuzz::Boxes &boxes, hostra::app::PatchBox *like)
{
    hostra::app::BoxSetup setup;
    setup.args = in.atoms(16);
    hostra::app::PatchBox *made = nullptr;
    if (boxes.patch.create("t", like->class_name, setup, &made) != hostra::app::CreateResult::ok)
        return;                            // refusing bad arguments is allowed
    fuzz::state().disorder_allowed = true; // old arguments may list points in any order
    boxes.track();
    fuzz::check_all();
    // Painted at sizes users give boxes only: the host's largest surface
    // (8192 x 8192) costs seconds and finds nothing a smaller one does not.
    t_rect r = hostra::box_get_rect(made->object);
    if (r.width <= 1600 && r.height <= 1600)
        fuzz::paint(made);
    boxes.patch.free_box(made);
    boxes.track();
}

void run_messages(const uint8_t *data, size_t size)
{
    fuzz::Boxes boxes;
    fuzz::Reader in(data, size);
    std::vector<t_atom> older;
    for (int step = 0; step < 256 && !in.done(); step++) {
        uint8_t how = in.u8();
        hostra::app::PatchBox *box = boxes.pick(how);
        switch ((how >> 2) & 7) {
        case 5:
            parameter(in, box, &older);
            break;
        case 6:
            setvalue(in, box);
            break;
        case 7:
            box_from_arguments(in, boxes, box);
            break;
        default: {
            t_symbol *sel = fuzz::read_selector(in, box);
            std::vector<t_atom> atoms = in.atoms();
            fuzz::send(box->object, sel, atoms);
            if (how & 2)
                fuzz::read_attr(box->object, sel);
        }
        }
        fuzz::check_all();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    run_messages(data, size);
    return 0;
}
