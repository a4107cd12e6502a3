// `info`: the host's classes, each with its messages (and argument kinds)
// and its attributes, in registration order.
#include "runner.h"

#include "atom_text.h"

namespace hostra::app {

void Runner::print_info()
{
    for (t_class *c : host_classes(host_)) {
        t_symbol *name = class_nameget(c);
        const char *space = class_findbyname(CLASS_BOX, name) == c ? "box" : "nobox";
        print("class " + format_symbol(name->s_name) + " (" + space + ")");
        for (const MethodInfo &m : class_methods(c)) {
            std::string text = "  message " + format_symbol(m.name->s_name);
            for (short kind : m.types)
                text += std::string(" ") + format_argument_kind(kind);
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
