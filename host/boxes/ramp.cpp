// The ramp: plays what an envelope's playback outlet sends as a value over
// the host's time, the way a line generator downstream would. A number
// jumps; a list of target and time pairs (target, time and curve triples
// with `mode` 1, shaped by the envelope's own segment formula) ramps
// through them in turn, a new list replacing what is left. The value goes
// out every `interval` ms while it moves, and exactly at the end.
#include "box_common.h"

// The segment formula is the envelope's own, compiled into the host boxes
// from the module's source so that both shape a curve alike.
#include "output/segment.h"

#include <math.h>
#include <stddef.h>

typedef struct ramp_segment {
    double target, time, curve;
} ramp_segment;

typedef struct ramp_box {
    t_jbox ob;
    t_outlet *out;
    t_clock *tick;
    double interval;
    int32_t mode; // 0: target and time pairs; 1: with curves, as an envelope in mode 1 sends
    int32_t classic_curve;
    double value;
    // The ramp in progress: its segments, the one under way, where it began
    // (value and host time) and the host time the whole list began.
    ramp_segment *segments;
    long count;
    long current;
    double segment_value0, segment_start;
    double list_start;
    long ticks; // ticks output since list_start
    int running;
} ramp_box;

static t_class *ramp_class;

// Moves the ramp to the host time now and sets value there.
static void ramp_advance(ramp_box *x, double now)
{
    while (x->current < x->count) {
        const ramp_segment *s = x->segments + x->current;
        double end = x->segment_start + s->time;
        if (now < end) {
            double v =
                x->mode ? segment_value(x->segment_start, x->segment_value0, end, s->target,
                                        s->curve, now, 1, x->classic_curve)
                        : segment_linear(x->segment_start, x->segment_value0, end, s->target, now);
            x->value = v;
            return;
        }
        x->segment_value0 = s->target;
        x->segment_start = end;
        x->value = s->target;
        x->current++;
    }
    x->running = 0;
}

static double ramp_end_time(ramp_box *x)
{
    double end = x->segment_start;
    for (long i = x->current; i < x->count; i++)
        end += x->segments[i].time;
    return end;
}

// Sets the clock for the next tick on the interval grid from the list's
// start, or for the end when that comes first.
static void ramp_schedule(ramp_box *x)
{
    double now = scheduler_gettime();
    double next = x->list_start + (double)(x->ticks + 1) * x->interval;
    double end = ramp_end_time(x);
    clock_delay(x->tick, (next < end ? next : end) - now);
}

static void ramp_tick(ramp_box *x)
{
    if (!x->running)
        return;
    double now = scheduler_gettime();
    x->ticks++;
    ramp_advance(x, now);
    jbox_redraw(&x->ob);
    if (x->running)
        ramp_schedule(x);
    outlet_float(x->out, x->value);
}

static void ramp_stop(ramp_box *x)
{
    if (x->running)
        ramp_advance(x, scheduler_gettime());
    x->running = 0;
    clock_unset(x->tick);
    jbox_redraw(&x->ob);
}

static void ramp_float(ramp_box *x, double v)
{
    ramp_stop(x);
    x->value = v;
    jbox_redraw(&x->ob);
    outlet_float(x->out, v);
}

static void ramp_int(ramp_box *x, t_atom_long v) { ramp_float(x, (double)v); }

// Checks a list and reports what is wrong; non-zero when it can be played.
static int ramp_list_ok(ramp_box *x, long argc, const t_atom *argv)
{
    long group = x->mode ? 3 : 2;
    if (!boxes_all_numbers(argc, argv)) {
        object_error((t_object *)x, "a ramp takes numbers only");
        return 0;
    }
    if (argc == 0 || argc % group != 0) {
        object_error((t_object *)x, "a ramp takes %s, got %ld number%s",
                     x->mode ? "target, time and curve triples" : "target and time pairs", argc,
                     argc == 1 ? "" : "s");
        return 0;
    }
    for (long i = 1; i < argc; i += group) {
        double t = atom_getfloat(argv + i);
        if (!(t >= 0) || !isfinite(t)) {
            char text[64];
            boxes_format_atoms(1, argv + i, text, sizeof text);
            object_error((t_object *)x, "time %s of segment %ld is not a time of 0 or more", text,
                         i / group + 1);
            return 0;
        }
    }
    return 1;
}

static void ramp_list(ramp_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (argc == 1 && boxes_all_numbers(argc, argv)) {
        ramp_float(x, atom_getfloat(argv));
        return;
    }
    if (!ramp_list_ok(x, argc, argv))
        return;
    long group = x->mode ? 3 : 2;
    long n = argc / group;
    ramp_segment *segments = (ramp_segment *)sysmem_newptr((size_t)n * sizeof(ramp_segment));
    if (!segments)
        return;
    for (long i = 0; i < n; i++) {
        segments[i].target = atom_getfloat(argv + i * group);
        segments[i].time = atom_getfloat(argv + i * group + 1);
        segments[i].curve = x->mode ? atom_getfloat(argv + i * group + 2) : 0;
    }
    double now = scheduler_gettime();
    if (x->running)
        ramp_advance(x, now);
    sysmem_freeptr(x->segments);
    x->segments = segments;
    x->count = n;
    x->current = 0;
    x->segment_value0 = x->value;
    x->segment_start = now;
    x->list_start = now;
    x->ticks = 0;
    x->running = 1;
    // A list of jumps alone ends now.
    if (ramp_end_time(x) <= now) {
        ramp_advance(x, now);
        jbox_redraw(&x->ob);
        outlet_float(x->out, x->value);
        return;
    }
    ramp_schedule(x);
}

static void ramp_anything(ramp_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)argc, (void)argv;
    object_error((t_object *)x, "a ramp takes numbers, not \"%s\"", s->s_name);
}

static void ramp_paint(ramp_box *x, t_object *view)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    boxes_draw_frame(g, r.width, r.height, x->running);
    // The bar shows the value from 0 to 1 across the box, clamped.
    double share = x->value < 0 ? 0 : (x->value > 1 ? 1 : x->value);
    if (!isfinite(share))
        share = 0;
    jgraphics_set_source_jrgba(g, &boxes_dim);
    jgraphics_rectangle_fill_fast(g, 1, 1, (r.width - 2) * share, r.height - 2);
    char text[64];
    t_atom a;
    atom_setfloat(&a, x->value);
    boxes_format_atoms(1, &a, text, sizeof text);
    boxes_draw_text((t_object *)x, g, text, 4, 3, r.width - 8, r.height - 6, 1);
}

static void ramp_assist(ramp_box *x, void *b, long kind, long index, char *text)
{
    if (index != 0)
        return;
    (void)b;
    if (kind == ASSIST_INLET)
        snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s",
                      x->mode ? "float Jumps, list of Target Time Curve Ramps"
                              : "float Jumps, list of Target Time Ramps");
    else
        snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s", "Value (float) Every interval ms");
}

static void *ramp_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    t_dictionary *d = object_dictionaryarg(argc, argv);
    ramp_box *x = (ramp_box *)object_alloc(ramp_class);
    if (!x)
        return NULL;
    jbox_new(&x->ob, 0, argc, argv);
    x->ob.b_firstin = x;
    x->out = floatout(x);
    x->interval = 20;
    x->tick = clock_new(x, HOSTRA_METHOD(ramp_tick));
    if (!x->tick) {
        object_free(x);
        return NULL;
    }
    attr_dictionary_process(x, d);
    jbox_ready(&x->ob);
    return x;
}

static void ramp_free(ramp_box *x)
{
    clock_free(x->tick);
    x->tick = NULL;
    sysmem_freeptr(x->segments);
    jbox_free(&x->ob);
}

void ramp_setup(void)
{
    t_class *c = class_new("ramp", HOSTRA_METHOD(ramp_new), HOSTRA_METHOD(ramp_free),
                           sizeof(ramp_box), NULL, A_GIMME, 0);
    boxes_class_init(c, 120, 22);
    class_addmethod(c, HOSTRA_METHOD(ramp_int), "int", A_LONG, 0);
    class_addmethod(c, HOSTRA_METHOD(ramp_float), "float", A_FLOAT, 0);
    class_addmethod(c, HOSTRA_METHOD(ramp_list), "list", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(ramp_stop), "stop", 0);
    class_addmethod(c, HOSTRA_METHOD(ramp_anything), "anything", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(ramp_paint), "paint", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(ramp_assist), "assist", A_CANT, 0);
    boxes_add_attr(c, "interval", "float64", offsetof(ramp_box, interval), "Output Interval (ms)",
                   "20.", 1, 0, 1, 0);
    boxes_add_attr(c, "mode", "long", offsetof(ramp_box, mode), "Curve Format", "0", 0, 1, 1, 1);
    boxes_add_attr(c, "classic_curve", "long", offsetof(ramp_box, classic_curve), "Classic Curves",
                   "0", 0, 1, 1, 1);
    class_attr_addattr_parse(c, "mode", "style", gensym("symbol"), 0, "onoff");
    class_attr_addattr_parse(c, "classic_curve", "style", gensym("symbol"), 0, "onoff");
    class_register(CLASS_BOX, c);
    ramp_class = c;
}
