// Attribute messages: a message named after an attribute of the receiver's
// class sets it, as the inspector would. Called by the core's typed
// dispatch when the class has no routine of that name.
#include "api/attributes/attr_record.h"

bool hostra::attr_message(void *x, t_symbol *s, long argc, t_atom *argv)
{
    if (!object_attr_object(x, s))
        return false;
    // Values that do not fit, none included, are said on the console
    // (printing a value is the runner's `attr NAME ATTR`).
    object_attr_set_checked(static_cast<t_object *>(x), s, argc, argv);
    return true;
}
