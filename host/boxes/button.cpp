// The button: a click or any input sends bang and flashes the disc for a
// moment of the host's time.
#include "box_common.h"

// Turns a click or an incoming message into one bang and a short flash. Every input handler drops
// its arguments and ends in button_bang, which sets lit, starts the clock and sends the bang; the
// clock later calls button_unlight to clear lit. Painting only reads lit, so each change of it is
// followed by a redraw request. button_setup must run before a box is made, since button_new
// allocates from button_class.
#define BUTTON_FLASH_MS 150

typedef struct button_box {
    t_jbox ob;
    t_outlet *out;
    t_clock *flash_clock;
    int lit;
} button_box;

static t_class *button_class;

static void button_unlight(button_box *x)
{
    x->lit = 0;
    jbox_redraw(&x->ob);
}

static void button_bang(button_box *x)
{
    // State, clock and redraw come before the outlet: objects downstream run inside outlet_bang
    // and may bang this box again, which then finds the flash already under way.
    x->lit = 1;
    clock_delay(x->flash_clock, BUTTON_FLASH_MS);
    jbox_redraw(&x->ob);
    outlet_bang(x->out);
}

static void button_anything(button_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s, (void)argc, (void)argv;
    button_bang(x);
}

static void button_int(button_box *x, t_atom_long v)
{
    (void)v;
    button_bang(x);
}

static void button_float(button_box *x, double v)
{
    (void)v;
    button_bang(x);
}

static void button_mousedown(button_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)view, (void)pt, (void)modifiers;
    button_bang(x);
}

static void button_paint(button_box *x, t_object *view)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    boxes_draw_frame(g, r.width, r.height, 0);
    // The disc sits 3 in from each edge: in the default 24 by 24 box it is 18 across.
    double inset = 3;
    jgraphics_ellipse(g, inset, inset, r.width - 2 * inset, r.height - 2 * inset);
    jgraphics_set_source_jrgba(g, x->lit ? &boxes_accent : &boxes_background);
    jgraphics_fill(g);
    // jgraphics_fill uses up the path, so the ellipse is built again for the outline.
    jgraphics_ellipse(g, inset, inset, r.width - 2 * inset, r.height - 2 * inset);
    jgraphics_set_source_jrgba(g, &boxes_outline);
    jgraphics_set_line_width(g, 1.5);
    jgraphics_stroke(g);
}

static void button_assist(button_box *x, void *b, long kind, long index, char *text)
{
    if (index != 0)
        return;
    (void)x, (void)b;
    snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s",
                  kind == ASSIST_INLET ? "Anything Flashes and Sends bang" : "bang Out");
}

static void *button_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    t_dictionary *d = object_dictionaryarg(argc, argv);
    button_box *x = (button_box *)object_alloc(button_class);
    if (!x)
        return NULL;
    jbox_new(&x->ob, 0, argc, argv);
    x->ob.b_firstin = x;
    x->out = bangout(x);
    x->flash_clock = clock_new(x, HOSTRA_METHOD(button_unlight));
    // Without a clock a flash could never end, so the box is given up.
    if (!x->flash_clock) {
        object_free(x);
        return NULL;
    }
    attr_dictionary_process(x, d);
    jbox_ready(&x->ob);
    return x;
}

static void button_free(button_box *x)
{
    // Freed first, so that a flash still pending cannot call button_unlight on a freed box.
    clock_free(x->flash_clock);
    jbox_free(&x->ob);
}

void button_setup(void)
{
    t_class *c = class_new("button", HOSTRA_METHOD(button_new), HOSTRA_METHOD(button_free),
                           sizeof(button_box), NULL, A_GIMME, 0);
    boxes_class_init(c, 24, 24);
    class_addmethod(c, HOSTRA_METHOD(button_bang), "bang", 0);
    class_addmethod(c, HOSTRA_METHOD(button_int), "int", A_LONG, 0);
    class_addmethod(c, HOSTRA_METHOD(button_float), "float", A_FLOAT, 0);
    class_addmethod(c, HOSTRA_METHOD(button_anything), "anything", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(button_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(button_paint), "paint", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(button_assist), "assist", A_CANT, 0);
    class_register(CLASS_BOX, c);
    button_class = c;
}
