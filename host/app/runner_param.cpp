// The `param` command: the box's parameter value through its internal
// "getvalueof" and "setvalueof" routines, as the host's parameter system
// reads and sets it.
#include "runner.h"

#include "atom_text.h"

namespace hostra::app {

using getvalueof_routine = t_err (*)(void *x, long *argc, t_atom **argv);
using setvalueof_routine = t_err (*)(void *x, long argc, t_atom *argv);

void Runner::cmd_param(const ScriptLine &line)
{
    need(line, 3, open_ended, "param get NAME | param set NAME ATOMS...");
    const std::string &verb = line.words[1].text;
    if (verb == "get")
        need(line, 3, 3, "param get NAME");
    PatchBox *box = box_arg(line, 2);
    t_class *c = object_class(box->object);
    if (verb == "get") {
        auto get = routine_cast<getvalueof_routine>(class_routine(c, "getvalueof"));
        if (!get) {
            print("console error " + box->name + ": no parameter value");
            return;
        }
        // The box allocates the atoms (we offer none); we free them.
        long argc = 0;
        t_atom *argv = nullptr;
        t_err err = get(box->object, &argc, &argv);
        std::string text = box->name + " param =";
        if (err == ERR_NONE && argc > 0)
            text += ' ' + format_atoms(argc, argv);
        sysmem_freeptr(argv);
        if (err == ERR_NONE)
            print(text);
        return;
    }
    if (verb == "set") {
        auto set = routine_cast<setvalueof_routine>(class_routine(c, "setvalueof"));
        if (!set) {
            print("console error " + box->name + ": no parameter value");
            return;
        }
        std::vector<t_atom> atoms = atoms_from(line, 3);
        set(box->object, static_cast<long>(atoms.size()), atoms.empty() ? nullptr : atoms.data());
        return;
    }
    throw CommandError{run_script_error, "param wants get or set, got " + verb};
}

} // namespace hostra::app
