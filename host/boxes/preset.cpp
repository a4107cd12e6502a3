// The preset box: a row of squares for the patch's preset slots 1 to
// `slots`. A filled square holds a stored preset, the ringed one was
// recalled last from this box. A click recalls, a Shift-click stores; the
// messages store, recall, interp and multi do what the runner's preset
// commands do. The slots are the host's: the host binds its preset store
// object to "_presets", which answers these internal messages:
//   "preset_store"   (store, slot)
//   "preset_recall"  (store, slot)            non-NULL when the slot held one
//   "preset_interp"  (store, a, b, double *t) NULL, or the first empty slot
//   "preset_multi"   (store, count, t_atom *) factor then slot and weight
//                                             pairs, all checked already
//   "preset_filled"  (store, slot)            non-NULL when the slot holds one
#include "box_common.h"

#include <stddef.h>
#include <stdint.h>

#define PRESET_SQUARE 14
#define PRESET_GAP    3

typedef struct preset_box {
    t_jbox ob;
    int32_t slots;
    long last_recalled; // 0 for none
} preset_box;

static t_class *preset_class;

static t_object *preset_store_object(preset_box *x)
{
    t_object *store = boxsym.presets->s_thing;
    if (!store)
        object_error((t_object *)x, "this host keeps no preset slots");
    return store;
}

static void *store_call(t_object *store, const char *msg, void *a1, void *a2, void *a3)
{
    return object_method_imp(store, gensym(msg), a1, a2, a3, NULL);
}

static void *slot_arg(long slot) { return (void *)(intptr_t)slot; }

// Reads atom i of argv as a slot of this box; reports and returns 0 when it
// is no whole number or lies outside 1..slots.
static long slot_of(preset_box *x, const t_atom *a)
{
    if (a->a_type != A_LONG && !(a->a_type == A_FLOAT && a->a_w.w_float == (long)a->a_w.w_float)) {
        object_error((t_object *)x, "a slot is a whole number from 1 to %lld", (long long)x->slots);
        return 0;
    }
    t_atom_long slot = atom_getlong(a);
    if (slot < 1 || slot > x->slots) {
        object_error((t_object *)x, "slot %lld is out of range 1 to %lld", (long long)slot,
                     (long long)x->slots);
        return 0;
    }
    return (long)slot;
}

static int need_count(preset_box *x, const char *msg, long argc, long want)
{
    if (argc == want)
        return 1;
    object_error((t_object *)x, "%s takes %ld number%s", msg, want, want == 1 ? "" : "s");
    return 0;
}

static void preset_do_store(preset_box *x, long slot)
{
    if (t_object *store = preset_store_object(x)) {
        store_call(store, "preset_store", slot_arg(slot), NULL, NULL);
        jbox_redraw(&x->ob);
    }
}

static void preset_do_recall(preset_box *x, long slot)
{
    t_object *store = preset_store_object(x);
    if (!store)
        return;
    if (!store_call(store, "preset_recall", slot_arg(slot), NULL, NULL)) {
        object_error((t_object *)x, "no preset in slot %ld", slot);
        return;
    }
    x->last_recalled = slot;
    jbox_redraw(&x->ob);
}

static void preset_store(preset_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    long slot = need_count(x, "store", argc, 1) ? slot_of(x, argv) : 0;
    if (slot)
        preset_do_store(x, slot);
}

static void preset_recall(preset_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    long slot = need_count(x, "recall", argc, 1) ? slot_of(x, argv) : 0;
    if (slot)
        preset_do_recall(x, slot);
}

static void preset_int(preset_box *x, t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    preset_recall(x, NULL, 1, &a);
}

static void preset_interp(preset_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (!need_count(x, "interp", argc, 3))
        return;
    long a = slot_of(x, argv);
    long b = a ? slot_of(x, argv + 1) : 0;
    if (!b)
        return;
    if (argv[2].a_type != A_LONG && argv[2].a_type != A_FLOAT) {
        object_error((t_object *)x, "interp takes the blend position as its third number");
        return;
    }
    t_object *store = preset_store_object(x);
    if (!store)
        return;
    double t = atom_getfloat(argv + 2);
    if (long empty =
            (long)(intptr_t)store_call(store, "preset_interp", slot_arg(a), slot_arg(b), &t))
        object_error((t_object *)x, "no preset in slot %ld", empty);
}

static void preset_multi(preset_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (argc < 3 || (argc - 1) % 2 != 0 || !boxes_all_numbers(argc, argv)) {
        object_error((t_object *)x, "multi takes a factor, then slot and weight pairs");
        return;
    }
    for (long i = 1; i < argc; i += 2)
        if (!slot_of(x, argv + i))
            return;
    if (t_object *store = preset_store_object(x))
        store_call(store, "preset_multi", (void *)(intptr_t)argc, argv, NULL);
}

// The slot square under pt, 0 for none. Squares run left to right and wrap
// to the next row at the box's right edge.
static long slot_at(preset_box *x, t_object *view, t_pt pt)
{
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    long per_row = (long)((r.width - PRESET_GAP) / (PRESET_SQUARE + PRESET_GAP));
    if (per_row < 1)
        per_row = 1;
    double cx = pt.x - PRESET_GAP, cy = pt.y - PRESET_GAP;
    if (cx < 0 || cy < 0)
        return 0;
    long col = (long)(cx / (PRESET_SQUARE + PRESET_GAP));
    long row = (long)(cy / (PRESET_SQUARE + PRESET_GAP));
    if (col >= per_row || cx - col * (PRESET_SQUARE + PRESET_GAP) > PRESET_SQUARE ||
        cy - row * (PRESET_SQUARE + PRESET_GAP) > PRESET_SQUARE)
        return 0;
    long slot = row * per_row + col + 1;
    return slot <= x->slots ? slot : 0;
}

static void preset_mousedown(preset_box *x, t_object *view, t_pt pt, long modifiers)
{
    long slot = slot_at(x, view, pt);
    if (!slot)
        return;
    if (modifiers & eShiftKey)
        preset_do_store(x, slot);
    else
        preset_do_recall(x, slot);
}

static void preset_paint(preset_box *x, t_object *view)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    boxes_draw_frame(g, r.width, r.height, 0);
    t_object *store = boxsym.presets->s_thing;
    long per_row = (long)((r.width - PRESET_GAP) / (PRESET_SQUARE + PRESET_GAP));
    if (per_row < 1)
        per_row = 1;
    for (long slot = 1; slot <= x->slots; slot++) {
        double sx = PRESET_GAP + ((slot - 1) % per_row) * (PRESET_SQUARE + PRESET_GAP);
        double sy = PRESET_GAP + ((slot - 1) / per_row) * (PRESET_SQUARE + PRESET_GAP);
        if (sy + PRESET_SQUARE > r.height)
            break;
        int filled = store && store_call(store, "preset_filled", slot_arg(slot), NULL, NULL);
        jgraphics_set_source_jrgba(g, filled ? &boxes_outline : &boxes_dim);
        jgraphics_rectangle_fill_fast(g, sx, sy, PRESET_SQUARE, PRESET_SQUARE);
        if (slot == x->last_recalled) {
            jgraphics_set_source_jrgba(g, &boxes_accent);
            jgraphics_set_line_width(g, 2);
            jgraphics_rectangle(g, sx - 1, sy - 1, PRESET_SQUARE + 2, PRESET_SQUARE + 2);
            jgraphics_stroke(g);
        }
    }
}

static void preset_assist(preset_box *x, void *b, long kind, long index, char *text)
{
    if (index != 0)
        return;
    (void)x, (void)b;
    if (kind == ASSIST_INLET)
        snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s",
                      "int Recalls, store, recall, interp, multi");
}

static void *preset_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    t_dictionary *d = object_dictionaryarg(argc, argv);
    preset_box *x = (preset_box *)object_alloc(preset_class);
    if (!x)
        return NULL;
    jbox_new(&x->ob, 0, argc, argv);
    x->ob.b_firstin = x;
    x->slots = 8;
    attr_dictionary_process(x, d);
    jbox_ready(&x->ob);
    return x;
}

static void preset_free(preset_box *x) { jbox_free(&x->ob); }

void preset_setup(void)
{
    t_class *c = class_new("preset", HOSTRA_METHOD(preset_new), HOSTRA_METHOD(preset_free),
                           sizeof(preset_box), NULL, A_GIMME, 0);
    boxes_class_init(c, 140, 20);
    class_addmethod(c, HOSTRA_METHOD(preset_int), "int", A_LONG, 0);
    class_addmethod(c, HOSTRA_METHOD(preset_store), "store", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(preset_recall), "recall", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(preset_interp), "interp", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(preset_multi), "multi", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(preset_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(preset_paint), "paint", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(preset_assist), "assist", A_CANT, 0);
    boxes_add_attr(c, "slots", "long", offsetof(preset_box, slots), "Slots", "8", 1, 64, 1, 1);
    class_register(CLASS_BOX, c);
    preset_class = c;
}
