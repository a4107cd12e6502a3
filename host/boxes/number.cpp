// The number boxes: `number` holds a whole number, `flonum` a float. Each
// shows the last number that arrived and sends it; in the run mode a
// vertical drag changes it (Shift: finer), and a click then typed digits
// and Return sends a typed value. `set` shows a number without sending.
#include "box_common.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

typedef struct number_box {
    t_jbox ob;
    t_outlet *out;
    int is_float;
    double value;
    // Mouse: the drag moves an unrounded value so that slow drags of a
    // whole number still add up.
    double drag_value;
    double last_y;
    int dragged;
    // Typing after a click: the text so far.
    int typing;
    char typed[32];
} number_box;

static t_class *number_class, *flonum_class;

static double number_kept(number_box *x, double v)
{
    if (!isfinite(v))
        return x->value;
    if (x->is_float)
        return v;
    v = trunc(v);
    if (v > 9.2e18)
        return 9.2e18;
    if (v < -9.2e18)
        return -9.2e18;
    return v;
}

static void number_output(number_box *x)
{
    if (x->is_float)
        outlet_float(x->out, x->value);
    else
        outlet_int(x->out, (t_atom_long)x->value);
}

static void number_show(number_box *x, double v)
{
    x->value = number_kept(x, v);
    jbox_redraw(&x->ob);
}

static void number_bang(number_box *x) { number_output(x); }

static void number_float(number_box *x, double v)
{
    number_show(x, v);
    number_output(x);
}

static void number_int(number_box *x, t_atom_long v) { number_float(x, (double)v); }

// The first atom of a list is the number; a list starting with a word is
// refused.
static void number_list(number_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (argc < 1 || (argv[0].a_type != A_LONG && argv[0].a_type != A_FLOAT)) {
        object_error((t_object *)x, "a number box takes numbers, not a list starting with a word");
        return;
    }
    number_float(x, atom_getfloat(argv));
}

static void number_anything(number_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)argc, (void)argv;
    object_error((t_object *)x, "a number box takes numbers, not \"%s\"", s->s_name);
}

static void number_set(number_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (argc != 1 || (argv[0].a_type != A_LONG && argv[0].a_type != A_FLOAT)) {
        object_error((t_object *)x, "set takes one number");
        return;
    }
    number_show(x, atom_getfloat(argv));
}

static void number_mousedown(number_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)view, (void)modifiers;
    x->typing = 0;
    x->dragged = 0;
    x->drag_value = x->value;
    x->last_y = pt.y;
    jbox_redraw(&x->ob);
}

// Each pixel up adds one (a tenth with Shift) to a number, a tenth (a
// thousandth with Shift) to a flonum.
static void number_mousedrag(number_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)view;
    // Steps per unit: a whole number of them, so that rounding to a step
    // divides by it and lands on the nearest double (1.7, not 1.7000000000000002).
    double per_unit = x->is_float ? 10 : 1;
    if (modifiers & eShiftKey)
        per_unit *= x->is_float ? 100 : 10;
    double moved = x->last_y - pt.y;
    x->last_y = pt.y;
    if (moved == 0)
        return;
    x->dragged = 1;
    x->drag_value += moved / per_unit;
    if (x->is_float)
        x->drag_value = round(x->drag_value * per_unit) / per_unit;
    double v = number_kept(x, x->is_float ? x->drag_value : floor(x->drag_value + 1e-9));
    if (v != x->value) {
        x->value = v;
        jbox_redraw(&x->ob);
        number_output(x);
    }
}

// A click without a drag starts typing.
static void number_mouseup(number_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)view, (void)pt, (void)modifiers;
    if (!x->dragged) {
        x->typing = 1;
        x->typed[0] = 0;
        jbox_redraw(&x->ob);
    }
}

static void number_typed_done(number_box *x)
{
    char *end = NULL;
    double v = strtod(x->typed, &end);
    int readable = x->typed[0] && end && *end == 0;
    x->typing = 0;
    jbox_redraw(&x->ob);
    if (readable)
        number_float(x, v);
}

// Typed keys while typing: digits, '-', '.' (a flonum's), Backspace, Return
// sends, Esc gives up. Returns 1 when the key was taken.
static long number_key(number_box *x, t_object *view, long keycode, long modifiers,
                       long textcharacter)
{
    (void)view, (void)modifiers;
    if (!x->typing)
        return 0;
    if (keycode == JKEY_RETURN) {
        number_typed_done(x);
        return 1;
    }
    if (keycode == JKEY_ESC) {
        x->typing = 0;
        jbox_redraw(&x->ob);
        return 1;
    }
    size_t len = strlen(x->typed);
    if (keycode == JKEY_BACKSPACE) {
        if (len > 0)
            x->typed[len - 1] = 0;
        jbox_redraw(&x->ob);
        return 1;
    }
    char ch = (char)textcharacter;
    int fits = (ch >= '0' && ch <= '9') || (ch == '-' && len == 0) ||
               (ch == '.' && x->is_float && !strchr(x->typed, '.'));
    if (!fits || len + 1 >= sizeof x->typed)
        return 1;
    x->typed[len] = ch;
    x->typed[len + 1] = 0;
    jbox_redraw(&x->ob);
    return 1;
}

// A flonum shows up to three decimals without trailing zeros, one kept.
static void value_text(number_box *x, char *out, size_t size)
{
    if (x->typing) {
        snprintf_zero(out, size, "%s_", x->typed);
        return;
    }
    if (!x->is_float) {
        snprintf_zero(out, size, "%lld", (long long)x->value);
        return;
    }
    snprintf_zero(out, size, "%.3f", x->value);
    size_t len = strlen(out);
    while (len > 2 && out[len - 1] == '0' && out[len - 2] != '.')
        out[--len] = 0;
    if (strcmp(out, "-0.0") == 0)
        snprintf_zero(out, size, "0.0");
}

static void number_paint(number_box *x, t_object *view)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    boxes_draw_frame(g, r.width, r.height, x->typing);
    // The arrow that tells a number box from a message box.
    jgraphics_set_source_jrgba(g, &boxes_ink);
    jgraphics_move_to(g, 3, r.height / 2 - 4);
    jgraphics_line_to(g, 8, r.height / 2);
    jgraphics_line_to(g, 3, r.height / 2 + 4);
    jgraphics_close_path(g);
    jgraphics_fill(g);
    char text[64];
    value_text(x, text, sizeof text);
    boxes_draw_text((t_object *)x, g, text, 12, 3, r.width - 15, r.height - 6, 1);
}

static void number_assist(number_box *x, void *b, long kind, long index, char *text)
{
    if (index != 0)
        return;
    (void)b;
    const char *what = kind == ASSIST_INLET ? "Number to Show and Send, set Shows Only"
                                            : (x->is_float ? "Float Out" : "Int Out");
    snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s", what);
}

static void *number_new(t_symbol *s, long argc, t_atom *argv)
{
    t_dictionary *d = object_dictionaryarg(argc, argv);
    int is_float = s == class_nameget(flonum_class);
    number_box *x = (number_box *)object_alloc(is_float ? flonum_class : number_class);
    if (!x)
        return NULL;
    jbox_new(&x->ob, 0, argc, argv);
    x->ob.b_firstin = x;
    x->is_float = is_float;
    x->out = is_float ? floatout(x) : intout(x);
    attr_dictionary_process(x, d);
    jbox_ready(&x->ob);
    return x;
}

static void number_free(number_box *x) { jbox_free(&x->ob); }

static t_class *number_class_new(const char *name)
{
    t_class *c = class_new(name, HOSTRA_METHOD(number_new), HOSTRA_METHOD(number_free),
                           sizeof(number_box), NULL, A_GIMME, 0);
    boxes_class_init(c, 60, 22);
    class_addmethod(c, HOSTRA_METHOD(number_bang), "bang", 0);
    class_addmethod(c, HOSTRA_METHOD(number_int), "int", A_LONG, 0);
    class_addmethod(c, HOSTRA_METHOD(number_float), "float", A_FLOAT, 0);
    class_addmethod(c, HOSTRA_METHOD(number_list), "list", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(number_anything), "anything", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(number_set), "set", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(number_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(number_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(number_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(number_key), "key", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(number_paint), "paint", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(number_assist), "assist", A_CANT, 0);
    class_register(CLASS_BOX, c);
    return c;
}

void number_setup(void)
{
    number_class = number_class_new("number");
    flonum_class = number_class_new("flonum");
}
