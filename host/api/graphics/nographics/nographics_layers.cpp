// Cached layers for a host built without drawing: there is no cache. An
// invalidation is still traced and reported, as the box asked for it; a
// rebuild never starts (no context) and painting a layer fails.
#include "api/system/host_record.h"

#include "api/graphics/trace_drawing.h"

#include <hostra/graphics.h>

using namespace hostra;

t_err jbox_invalidate_layer(t_object *b, t_object *view, t_symbol *name)
{
    (void)view;
    if (!b || !name)
        return ERR_INVALID_PTR;
    trace_call_word("layer_invalidate", name->s_name);
    report_invalidate(b, name);
    return ERR_NONE;
}

t_jgraphics *jbox_start_layer(t_object *b, t_object *view, t_symbol *name, double w, double h)
{
    (void)b;
    (void)view;
    (void)name;
    (void)w;
    (void)h;
    return nullptr;
}

t_err jbox_end_layer(t_object *b, t_object *view, t_symbol *name)
{
    (void)view;
    return b && name ? ERR_NONE : ERR_INVALID_PTR;
}

t_err jbox_paint_layer(t_object *b, t_object *view, t_symbol *name, double x, double y)
{
    (void)view;
    (void)x;
    (void)y;
    return b && name ? ERR_GENERIC : ERR_INVALID_PTR;
}
