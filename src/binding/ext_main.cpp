// The module's entry point and its module-wide state: the class handles,
// the host's common-symbol table and the symbol cache. Written only while
// ext_main runs (main thread, once per process); read-only afterwards.
#include "binding/class_setup.h"
#include "binding/envel_box.h"
#include "binding/lifecycle.h"
#include "state/state.h"

t_common_symbols_table *envel_common = NULL;
t_class *envel_class_single = NULL;
t_class *envel_class_multi = NULL;
envel_symbols envel_sym;

// gensym gives the same pointer for the same text, which is what lets handlers compare names by
// identity. A field added to envel_symbols needs its line here: the global starts zeroed, so a
// forgotten one stays NULL and matches no name.
void envel_symbols_init(void)
{
    // envel_new looks at this symbol's s_thing when classic_curve is still 255 after the defaults
    // and the dictionary: a bound object gives 1, none gives 0.
    envel_sym.pd = gensym("#PD");
    envel_sym.getsustain = gensym("getsustain");
    envel_sym.sustain = gensym("sustain");
    envel_sym.fix = gensym("fix");
    envel_sym.mouse = gensym("mouse");
    envel_sym.mouseidle = gensym("mouseidle");
    envel_sym.domain = gensym("domain");
    envel_sym.range = gensym("range");
    envel_sym.mode = gensym("mode");
    envel_sym.bgcolor = gensym("bgcolor");
    envel_sym.textcolor = gensym("textcolor");
    envel_sym.gridcolor = gensym("gridcolor");
    envel_sym.legend = gensym("legend");
    envel_sym.grid = gensym("grid");
    envel_sym.gridstep_x = gensym("gridstep_x");
    envel_sym.gridstep_y = gensym("gridstep_y");
    envel_sym.linecolor = gensym("linecolor");
    envel_sym.linethickness = gensym("linethickness");
    envel_sym.classic_curve = gensym("classic_curve");
    envel_sym.shadowsigned = gensym("shadowsigned");
    envel_sym.shadowreflectionpoint = gensym("shadowreflectionpoint");
    envel_sym.clickadd = gensym("clickadd");
    envel_sym.clickmove = gensym("clickmove");
    envel_sym.outputmode = gensym("outputmode");
    envel_sym.candycane = gensym("candycane");
    envel_sym.preset = gensym("_preset");
    envel_sym.addpoints = gensym("addpoints");
    envel_sym.addpoints_with_curve = gensym("addpoints_with_curve");
    envel_sym.lines = gensym("lines");
    envel_sym.message = gensym("message");
    envel_sym.args = gensym("args");
    envel_sym.target = gensym("target");
    envel_sym.clear = gensym("clear");
    envel_sym.add = gensym("add");
    envel_sym.add_with_curve = gensym("add_with_curve");
    envel_sym.curve = gensym("curve");
    envel_sym.linear = gensym("linear");
    envel_sym.point_layer = gensym("point_layer");
    envel_sym.grid_layer = gensym("grid_layer");
    envel_sym.channels_layer = gensym("channels_layer");
}

// Both classes share constructor, destructor and record; multichannel only steers the setup. A
// failed class_new returns NULL before any setup or registration.
static t_class *box_class_new(const char *name, int multichannel)
{
    t_class *c = class_new(name, HOSTRA_METHOD(envel_new), HOSTRA_METHOD(envel_free),
                           sizeof(envel_box), NULL, A_GIMME, 0);
    if (!c)
        return NULL;
    // Messages and attributes go in before class_register makes the class available to patches.
    envel_class_setup(c, multichannel);
    class_register(envel_common->s_box, c);
    return c;
}

HOSTRA_MODULE_EXPORT void ext_main(void *r)
{
    (void)r;
    // Has to precede the classes, since box_class_new takes s_box from this table.
    envel_common = common_symbols_gettable();
    envel_clipboard_init();
    envel_symbols_init();
    envelpair_classinit();
    // envel_new compares the name it is called under with this class's name: "envel" gives
    // multichannel 0, any other name 1.
    envel_class_single = box_class_new("envel", 0);
    envel_class_multi = box_class_new("nx.envel", 1);
}
