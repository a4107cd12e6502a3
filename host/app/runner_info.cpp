// `info`: the host's classes, each with its messages (and argument kinds)
// and its attributes, in registration order.
#include "runner.h"

#include "atom_text.h"

namespace hostra::app {

static const char *kind_text(short kind)
{
    switch (kind) {
    case A_LONG: return "long";
    case A_FLOAT: return "float";
    case A_SYM: return "symbol";
    case A_OBJ: return "object";
    case A_DEFLONG: return "[long]";
    case A_DEFFLOAT: return "[float]";
    case A_DEFSYM: return "[symbol]";
    case A_GIMME: return "atoms...";
    case A_CANT: return "(internal)";
    default: return "?";
    }
}

void Runner::print_info()
{
    for (t_class *c : host_classes(host_)) {
        t_symbol *name = class_nameget(c);
        const char *space = class_findbyname(CLASS_BOX, name) == c ? "box" : "nobox";
        print("class " + format_symbol(name->s_name) + " (" + space + ")");
        for (const MethodInfo &m : class_methods(c)) {
            std::string text = "  message " + format_symbol(m.name->s_name);
            for (short kind : m.types)
                text += std::string(" ") + kind_text(kind);
            print(text);
        }
        long count = 0;
        t_symbol **names = nullptr;
        if (class_attr_getnames(c, &count, &names) != ERR_NONE)
            continue;
        for (long i = 0; i < count; i++)
            print("  attribute " + format_symbol(names[i]->s_name));
        sysmem_freeptr(names);
    }
}

} // namespace hostra::app
