// The host's setters for colour attributes: four numbers clamped to 0..1
// (alpha 1 when three come), and the setter of a style alias, which sets
// the attribute it aliases. Same threading as object_attr_setvalueof.
#include "api/attributes/attr_record.h"
#include "api/clamp01.h"

using namespace hostra;

t_err jgraphics_attr_setrgba(void *x, t_object *attr, long argc, t_atom *argv)
{
    if (!x || !attr_record(attr) || argc < 3 || !argv)
        return ERR_NONE; // fewer than three numbers: ignored
    for (long i = 0; i < 3; ++i)
        if (!is_number(argv[i]))
            return ERR_NONE;
    t_atom v[4];
    for (long i = 0; i < 3; ++i)
        atom_setfloat(&v[i], clamp01(atom_getfloat(&argv[i])));
    atom_setfloat(&v[3], argc > 3 && is_number(argv[3]) ? clamp01(atom_getfloat(&argv[3])) : 1.0);
    attr_store(static_cast<t_object *>(x), attr, 4, v);
    return ERR_NONE;
}

t_err jgraphics_attr_setrgb_alias(void *x, t_object *attr, long argc, t_atom *argv)
{
    AttrRecord *a = attr_record(attr);
    if (!x || !a)
        return ERR_NONE;
    if (a->alias_of)
        object_attr_setvalueof(x, a->alias_of, argc, argv);
    return ERR_NONE;
}
