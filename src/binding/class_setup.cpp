// The class-setup routine shared by envel and nx.envel. The message table
// reads in registration order, one line per message; per-class handlers are
// picked by the multichannel switch.
#include "binding/class_setup.h"

#include "binding/attr_table.h"
#include "binding/lifecycle.h"
#include "channels/channels.h"
#include "model/edit.h"
#include "model/rescale.h"
#include "model/sustain.h"
#include "mouse/mouse.h"
#include "output/output.h"
#include "paint/paint.h"
#include "state/state.h"

// The message table's shorthand for HOSTRA_METHOD.
#define M(fn) HOSTRA_METHOD(fn)

// The message table, one line per message in registration order: float ..
// paste (evaluation, mouse, paint, saving, quantizing, editing), fix ..
// stdargs (marks, queries, host services), then refpagename.
static void register_messages(t_class *c, int nx)
{
    class_addmethod(c, M(envel_float), "float", A_FLOAT, 0);
    class_addmethod(c, M(envel_int), "int", A_LONG, 0);
    envel_target_register(c, envel_target_float, "float");
    class_addmethod(c, nx ? M(nxenvel_bang) : M(envel_bang), "bang", 0);
    envel_target_register(c, envel_target_lineout, "bang");
    class_addmethod(c, M(envel_lineout), "lineout", A_DEFLONG, 0);
    envel_target_register(c, envel_target_lineout, "lineout");
    class_addmethod(c, M(envel_next), "next", 0);
    envel_target_register(c, envel_target_next, "next");
    class_addmethod(c, M(envel_mouseenter), "mouseenter", A_CANT, 0);
    class_addmethod(c, M(envel_mousemove), "mousemove", A_CANT, 0);
    class_addmethod(c, M(envel_mouseleave), "mouseleave", A_CANT, 0);
    class_addmethod(c, M(envel_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, M(envel_mousedoubleclick), "mousedoubleclick", A_CANT, 0);
    class_addmethod(c, M(envel_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, M(envel_mousedragdelta), "mousedragdelta", A_CANT, 0);
    class_addmethod(c, M(envel_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, M(envel_paint), "paint", A_CANT, 0);
    class_addmethod(c, nx ? M(nxenvel_jsave) : M(envel_jsave), "jsave", A_CANT, 0);
    class_addmethod(c, M(envel_quantize_x), "quantize_x", 0);
    envel_target_register(c, envel_target_quantize_x, "quantize_x");
    class_addmethod(c, M(envel_quantize_y), "quantize_y", 0);
    envel_target_register(c, envel_target_quantize_y, "quantize_y");
    class_addmethod(c, M(envel_list), "list", A_GIMME, 0);
    envel_target_register(c, envel_target_list, "list");
    class_addmethod(c, M(envel_xyc), "xyc", A_GIMME, 0);
    envel_target_register(c, envel_target_xyc, "xyc");
    class_addmethod(c, M(envel_setcurve), "setcurve", A_GIMME, 0);
    class_addmethod(c, M(envel_setrange), "setrange", A_FLOAT, A_FLOAT, 0);
    class_addmethod(c, M(envel_setdomain), "setdomain", A_FLOAT, 0);
    class_addmethod(c, M(envel_clear), "clear", A_GIMME, 0);
    envel_target_register(c, envel_target_clear, "clear");
    if (nx)
        class_addmethod(c, M(envel_clearchans), "clearchans", A_GIMME, 0);
    class_addmethod(c, M(envel_nth), "nth", A_LONG, 0);
    envel_target_register(c, envel_target_nth, "nth");
    class_addmethod(c, M(envel_color), "color", A_LONG, 0);
    class_addmethod(c, M(envel_copy), "copy", 0);
    envel_target_register(c, envel_target_copy, "copy");
    class_addmethod(c, M(envel_paste), "paste", 0);
    envel_target_register(c, envel_target_paste, "paste");
    // The quit task has its fixed place in the sequence of host calls a
    // load makes, after paste: a host that records the load sees the same
    // sequence from every build. Installed once per box class; emptying the
    // clipboard twice is harmless.
    quittask_install(M(envel_clipboard_quit), NULL);
    class_addmethod(c, M(envel_fix), "fix", A_GIMME, 0);
    envel_target_register(c, envel_target_fix, "fix");
    class_addmethod(c, M(envel_set), "set", A_GIMME, 0);
    envel_target_register(c, envel_target_set, "set");
    class_addmethod(c, M(envel_clearfix), "clearfix", 0);
    envel_target_register(c, envel_target_clearfix, "clearfix");
    class_addmethod(c, M(envel_clearsustain), "clearsustain", 0);
    envel_target_register(c, envel_target_clearsustain, "clearsustain");
    class_addmethod(c, M(envel_getsustain), "getsustain", A_GIMME, 0);
    envel_target_register(c, envel_target_getsustain, "getsustain");
    class_addmethod(c, M(envel_getsustain), "getfix", A_GIMME, 0);
    envel_target_register(c, envel_target_getfix, "getfix");
    class_addmethod(c, M(envel_add), "add", A_GIMME, 0);
    envel_target_register(c, envel_target_add, "add");
    class_addmethod(c, M(envel_add_with_curve), "add_with_curve", A_GIMME, 0);
    envel_target_register(c, envel_target_add_with_curve, "add_with_curve");
    class_addmethod(c, M(envel_done), "done", 0);
    class_addmethod(c, M(object_obex_dumpout), "dumpout", A_CANT, 0);
    class_addmethod(c, M(envel_assist), "assist", A_CANT, 0);
    class_addmethod(c, M(envel_preset), "preset", 0);
    class_addmethod(c, M(envel_presetinterp), "presetinterp", A_CANT, 0);
    class_addmethod(c, M(envel_presetinterpmulti), "presetinterpmulti", A_CANT, 0);
    class_addmethod(c, nx ? M(nxenvel_dump) : M(envel_dump), "dump", A_DEFSYM, 0);
    envel_target_register(c, envel_target_dump, "dump");
    class_addmethod(c, nx ? M(nxenvel_listdump) : M(envel_listdump), "listdump", A_DEFSYM, 0);
    envel_target_register(c, envel_target_listdump, "listdump");
    class_addmethod(c, M(envel_sustain), "sustain", A_LONG, A_LONG, 0);
    envel_target_register(c, envel_target_sustain, "sustain");
    class_addmethod(c, M(inspector_open), "info", A_CANT, 0);
    class_addmethod(c, M(envel_oksize), "oksize", A_CANT, 0);
    class_addmethod(c, nx ? M(nxenvel_getvalueof) : M(envel_getvalueof), "getvalueof", A_CANT, 0);
    class_addmethod(c, nx ? M(nxenvel_setvalueof) : M(envel_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, M(envel_notify), "notify", A_CANT, 0);
    class_addmethod(c, M(envel_stdargs), "stdargs", A_CANT, 0);
    if (nx)
        class_addmethod(c, M(nxenvel_refpagename), "refpagename", A_CANT, 0);
}

// nx.envel only, after its attributes.
static void register_nx_messages(t_class *c)
{
    class_addmethod(c, M(envel_setvalue), "setvalue", A_GIMME, 0);
    class_addmethod(c, M(envel_target), "target", A_LONG, 0);
}

// Gives a registered message a documentation mark (a property of its method
// object in the class's "methods" table), parsed as kind.
static void mark_method(t_class *c, const char *name, const char *mark, const char *kind,
                        const char *text)
{
    t_hashtab *methods = (t_hashtab *)class_extra_lookup(c, gensym("methods"));
    t_object *m = NULL;
    if (methods && hashtab_lookup(methods, gensym(name), &m) == ERR_NONE && m)
        object_addattr_parse(m, mark, gensym(kind), 0, text);
}

void envel_class_setup(t_class *c, int multichannel)
{
    class_setflags(c, class_getflags(c) | CLASS_FLAG_NEWDICTIONARY);
    jbox_initclass(c, JBOX_CLASS_UI);

    register_messages(c, multichannel);
    // Messages kept for old patches but left out of the documentation.
    mark_method(c, "add", "undocumented", "long", "1");
    mark_method(c, "add_with_curve", "undocumented", "long", "1");
    mark_method(c, "done", "undocumented", "long", "1");
    // The color message (which sets linecolor from the palette) is newer
    // than the box itself.
    mark_method(c, "color", "introduced", "symbol", ENVEL_INTRODUCED_IN);

    envel_register_attributes(c, multichannel);
    if (!multichannel)
        return;
    envel_register_nx_attributes(c);
    register_nx_messages(c);
}
