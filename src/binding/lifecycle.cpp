// Constructor, destructor and the box's own internal messages. The record
// is built into a safe-to-free state step by step, so a failure part way
// can hand it to object_free (which runs envel_free).
#include "binding/lifecycle.h"


#include "binding/attr_table.h"
#include "geometry/geometry.h"
#include "mouse/point_columns.h"
#include "output/x_index.h"
#include "state/state.h"

// Box drawing flags passed to jbox_new: a fixed value, so every host that
// reads the bits sees the same box from every build. This host reads none
// of them.
#define ENVEL_BOX_FLAGS 0x47

void *envel_new(t_symbol *s, long argc, t_atom *argv)
{
    t_dictionary *d = object_dictionaryarg(argc, argv);
    if (!d)
        return NULL;
    int single = s == class_nameget(envel_class_single);
    envel_box *x = (envel_box *)object_alloc(single ? envel_class_single : envel_class_multi);
    if (!x)
        return NULL;
    jbox_new(&x->ob, ENVEL_BOX_FLAGS, argc, argv);
    x->multichannel = single ? 0 : 1;

    // Each new outlet lies left of the earlier ones.
    x->channel_outlet = x->multichannel ? intout(x) : NULL;
    x->bang_outlet = bangout(x);
    x->dump_outlet = outlet_new(x, NULL);
    x->list_outlet = outlet_new(x, NULL);
    x->float_outlet = floatout(x);
    object_obex_store(x, envel_common->s_dumpout, (t_object *)x->dump_outlet);

    x->envelope.channels = (channel_slot *)sysmem_newptrclear(sizeof(channel_slot));
    if (x->envelope.channels)
        channel_slot_init(x->envelope.channels, linklist_new());
    x->envelope.chans = 1;
    envel_set_display_channel(x, 0);
    x->attr.shadowblend = 0.1;
    x->attr.pointsize = 2.5;
    x->mouse.hover_channel = -1;
    x->attr.shadowalpha = 0.;
    x->attr.pointalign = 0.;
    x->mouse.last_report_index = -1;
    x->search.point_columns = NULL;
    x->search.x_index = NULL;
    if (systhread_mutex_new(&x->mutex, 0) != ERR_NONE)
        x->mutex = NULL;
    x->mouse.legend_text[0] = '\0';
    x->mouse.legend_point = NULL;
    x->mouse.dragging = 0;
    if (!x->envelope.channels || !x->envelope.channels[0].points || !x->mutex) {
        object_free(x);
        return NULL;
    }

    envel_common->s_recent->s_thing = (t_object *)x;
    x->ob.b_firstin = x;
    x->mouse.grabbed_point = NULL;
    x->mouse.notify_suppressed = 0;
    x->attr.classic_curve = 255;

    jbox_processlegacydefaults(&x->ob, d, 0);
    // Every default first, then the dictionary's values over them: the
    // host gives the attributes the dictionary leaves out their defaults,
    // these calls the ones it sets.
    envel_apply_attr_defaults(x, d);
    attr_dictionary_process(x, d);
    // Neither the patch nor a default decided: follow the host's legacy mode.
    if (x->attr.classic_curve == 255)
        x->attr.classic_curve = envel_sym.pd->s_thing ? 1 : 0;

    envel_restore_points(x, d);
    jbox_ready(&x->ob);
    return x;
}

void envel_free(envel_box *x)
{
    envel_lock(x);
    if (x->envelope.channels) {
        for (long ch = 0; ch < x->envelope.chans; ch++) {
            t_linklist *points = x->envelope.channels[ch].points;
            if (!points)
                continue;
            if (ch == envel_display_channel(x)) {
                envel_drop_gesture(x);
                x->mouse.hover_point = NULL;
            }
            linklist_clear(points);
            object_free(points);
        }
        sysmem_freeptr(x->envelope.channels);
        x->envelope.channels = NULL;
    }
    point_columns_free(x);
    x_index_free(x);
    if (x->mutex) {
        envel_unlock(x);
        systhread_mutex_free(x->mutex);
        x->mutex = NULL;
    }
    if (envel_common->s_recent->s_thing == (t_object *)x)
        envel_common->s_recent->s_thing = NULL;
    jbox_free(&x->ob);
}

void envel_assist(envel_box *x, void *box, long kind, long index, char *text)
{
    (void)box;
    const char *message = NULL;
    if (kind == ASSIST_INLET) {
        if (index == 0)
            message = "bang Outputs All, float Outputs Y at X, list Edits";
    } else {
        switch (index) {
        case 0:
            message = "Interpolated Y (float) for Input X";
            break;
        case 1:
            message = x->attr.mode == ENVEL_MODE_LINEAR ? "All Points in line Format"
                                                        : "All Points in glissa~ Format";
            break;
        case 2:
            message = "dump Message Output (list)";
            break;
        case 3:
            message = "bang When Changed With Mouse";
            break;
        case 4:
            if (x->channel_outlet)
                message = "Output Channel";
            break;
        default:
            break;
        }
    }
    if (message)
        snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s", message);
}

// The candycane count or one of its colours: they choose the channels' colours.
static int is_candycane_attribute(t_symbol *name)
{
    if (name == envel_sym.candycane)
        return 1;
    for (size_t i = 0; i < sizeof envel_candycane_names / sizeof envel_candycane_names[0]; i++)
        if (name == envel_candycane_names[i])
            return 1;
    return 0;
}

// Which cached layers an attribute change makes stale.
static void invalidate_for_attribute(envel_box *x, t_symbol *name)
{
    t_object *box = (t_object *)x;
    if (name == envel_sym.grid || name == envel_sym.gridstep_x || name == envel_sym.gridstep_y) {
        jbox_invalidate_layer(box, NULL, envel_sym.grid_layer);
    } else if (name == envel_sym.linecolor || name == envel_sym.linethickness ||
               name == envel_sym.mode) {
        jbox_invalidate_layer(box, NULL, envel_sym.point_layer);
    } else if (x->multichannel && is_candycane_attribute(name)) {
        jbox_invalidate_layer(box, NULL, envel_sym.point_layer);
    } else if (name == envel_sym.domain || name == envel_sym.gridcolor ||
               name == envel_sym.legend || name == envel_sym.bgcolor ||
               name == envel_common->s_color) {
        jbox_invalidate_layer(box, NULL, envel_sym.grid_layer);
        jbox_invalidate_layer(box, NULL, envel_sym.point_layer);
    } else if (name == envel_sym.classic_curve && x->attr.mode != ENVEL_MODE_LINEAR) {
        jbox_invalidate_layer(box, NULL, envel_sym.point_layer);
    }
}

t_err envel_notify(envel_box *x, t_symbol *s, t_symbol *msg, void *sender, void *data)
{
    if (msg == envel_common->s_attr_modified && sender) {
        t_symbol *name = attr_getname((t_object *)sender);
        if (name)
            invalidate_for_attribute(x, name);
    }
    return jbox_notify(&x->ob, s, msg, sender, data);
}

long envel_oksize(envel_box *x, t_rect *proposed)
{
    // The least height that leaves the plot a few pixels under the legend
    // line and above the channel strip; saved patches rely on these sizes.
    double least_height = x->attr.legend ? 32. : 19.;
    if (x->multichannel)
        least_height += CHANNEL_STRIP_HEIGHT;
    if (!(proposed->height >= least_height)) // NaN too
        proposed->height = least_height;
    if (!(proposed->width >= 50.))
        proposed->width = 50.;
    return 1;
}

void envel_done(envel_box *x)
{
    if (envel_common->s_recent->s_thing == (t_object *)x)
        envel_common->s_recent->s_thing = NULL;
}

void nxenvel_refpagename(envel_box *x, char *text)
{
    (void)x;
    snprintf_zero(text, ASSIST_STRING_MAXSIZE, "nx.envel");
}
