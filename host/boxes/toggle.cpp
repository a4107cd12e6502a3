// The toggle: a click sends 1 or 0 as it turns on or off; a number sets and
// sends it (any non-zero number is 1); bang flips it; `set` shows without
// sending.
#include "box_common.h"

// Keeps one on/off state and passes it along two paths: toggle_show stores and redraws, while
// toggle_int does that and then sends. Floats, bangs and clicks all end in toggle_int, whereas set
// stops at toggle_show. Lists and unknown messages only report an error and leave the state alone.
typedef struct toggle_box {
    t_jbox ob;
    t_outlet *out;
    long on;
} toggle_box;

static t_class *toggle_class;

static void toggle_show(toggle_box *x, long on)
{
    // Reduces the state to exactly 0 or 1, which is what toggle_int sends and toggle_bang negates.
    x->on = on ? 1 : 0;
    jbox_redraw(&x->ob);
}

static void toggle_int(toggle_box *x, t_atom_long v)
{
    // Comparing first avoids narrowing where long is 32 bits: 4294967296 would otherwise become 0.
    // The state is stored before the output, so a message that comes back through a patch loop
    // meets the new value.
    toggle_show(x, v != 0);
    outlet_int(x->out, x->on);
}

// Compares instead of casting, so 0.5 turns the toggle on rather than being truncated to 0.
static void toggle_float(toggle_box *x, double v) { toggle_int(x, v != 0); }

static void toggle_bang(toggle_box *x) { toggle_int(x, !x->on); }

static void toggle_list(toggle_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s, (void)argv;
    object_error((t_object *)x, "a toggle takes one number, not a list of %ld", argc);
}

static void toggle_anything(toggle_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)argc, (void)argv;
    object_error((t_object *)x, "a toggle takes a number or bang, not \"%s\"", s->s_name);
}

static void toggle_set(toggle_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    // The kind check matters because atom_getfloat gives 0 for a symbol, which would switch the
    // toggle off.
    if (argc != 1 || (argv[0].a_type != A_LONG && argv[0].a_type != A_FLOAT)) {
        object_error((t_object *)x, "set takes one number");
        return;
    }
    toggle_show(x, atom_getfloat(argv) != 0);
}

static void toggle_mousedown(toggle_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)view, (void)pt, (void)modifiers;
    toggle_bang(x);
}

static void toggle_paint(toggle_box *x, t_object *view)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    boxes_draw_frame(g, r.width, r.height, 0);
    // When off, the frame alone is the whole picture.
    if (!x->on)
        return;
    double inset = 5;
    jgraphics_set_source_jrgba(g, &boxes_accent);
    jgraphics_set_line_width(g, 2);
    // Both diagonals go into one path, drawn by the single stroke below. In a 24 by 24 box they
    // run from (5, 5) to (19, 19) and from (19, 5) to (5, 19).
    jgraphics_move_to(g, inset, inset);
    jgraphics_line_to(g, r.width - inset, r.height - inset);
    jgraphics_move_to(g, r.width - inset, inset);
    jgraphics_line_to(g, inset, r.height - inset);
    jgraphics_stroke(g);
}

static void toggle_assist(toggle_box *x, void *b, long kind, long index, char *text)
{
    if (index != 0)
        return;
    (void)x, (void)b;
    snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s",
                  kind == ASSIST_INLET ? "Number Sets and Sends, bang Flips" : "1 or 0 Out");
}

static void *toggle_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    t_dictionary *d = object_dictionaryarg(argc, argv);
    toggle_box *x = (toggle_box *)object_alloc(toggle_class);
    if (!x)
        return NULL;
    jbox_new(&x->ob, 0, argc, argv);
    x->ob.b_firstin = x;
    x->out = intout(x);
    // The on field has no attribute in toggle_setup, so the dictionary does not set it.
    attr_dictionary_process(x, d);
    jbox_ready(&x->ob);
    return x;
}

static void toggle_free(toggle_box *x) { jbox_free(&x->ob); }

void toggle_setup(void)
{
    t_class *c = class_new("toggle", HOSTRA_METHOD(toggle_new), HOSTRA_METHOD(toggle_free),
                           sizeof(toggle_box), NULL, A_GIMME, 0);
    boxes_class_init(c, 24, 24);
    class_addmethod(c, HOSTRA_METHOD(toggle_bang), "bang", 0);
    class_addmethod(c, HOSTRA_METHOD(toggle_int), "int", A_LONG, 0);
    class_addmethod(c, HOSTRA_METHOD(toggle_float), "float", A_FLOAT, 0);
    class_addmethod(c, HOSTRA_METHOD(toggle_list), "list", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(toggle_anything), "anything", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(toggle_set), "set", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(toggle_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(toggle_paint), "paint", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(toggle_assist), "assist", A_CANT, 0);
    class_register(CLASS_BOX, c);
    // toggle_new allocates from this pointer, so no toggle can be made before setup has stored it.
    toggle_class = c;
}
