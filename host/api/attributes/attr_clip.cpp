// The clip filter of a class's attribute, read for the runner's reference
// page. Main thread; records are only read after class setup.
#include "api/attributes/attr_record.h"

namespace hostra {

bool class_attr_clip(t_class *c, t_symbol *name, AttrClip *out)
{
    if (!c || !name || !out)
        return false;
    AttrRecord *a = attr_record(class_attr_object(c, name));
    if (!a || !a->clip)
        return false;
    out->min = a->clip_min;
    out->max = a->clip_max;
    out->use_min = a->use_min;
    out->use_max = a->use_max;
    return true;
}

} // namespace hostra
