// The message box: shows its atoms and sends them on a click or a bang.
// Commas separate messages sent in turn; $1 to $9 take the atoms of the
// list that arrived last; `set` replaces the atoms without sending.
#include "box_common.h"

#include <stdlib.h>
#include <string.h>

typedef struct message_box {
    t_jbox ob;
    t_outlet *out;
    atom_list text; // canonical: each comma its own atom
    atom_list args; // the atoms $1..$9 refer to
    int pressed;
} message_box;

static t_class *message_class;

// The $ number of a symbol ($1..$9), 0 for a symbol without '$', -1 for one
// the box cannot read ("$", "$0", "$10", "a$1").
static int dollar_index(t_symbol *s)
{
    const char *name = s->s_name;
    if (!strchr(name, '$'))
        return 0;
    if (name[0] == '$' && name[1] >= '1' && name[1] <= '9' && name[2] == 0)
        return name[1] - '0';
    return -1;
}

// Reads a word as a long or a float atom; 0 when it is no number.
static int number_atom(const char *text, t_atom *out)
{
    if (!*text)
        return 0;
    char *end = NULL;
    long long l = strtoll(text, &end, 10);
    if (end && *end == 0) {
        atom_setlong(out, l);
        return 1;
    }
    double f = strtod(text, &end);
    if (end && *end == 0) {
        atom_setfloat(out, f);
        return 1;
    }
    return 0;
}

// The canonical form of typed atoms: a word ending in a comma ("1,") becomes
// the atom and a comma atom. Returns the count written to out (room for
// 2 * argc), or -1 after reporting the first word the box cannot read.
static long canonical_atoms(message_box *x, long argc, const t_atom *argv, t_atom *out)
{
    long n = 0;
    for (long i = 0; i < argc; i++) {
        const t_atom *a = argv + i;
        if (a->a_type == A_LONG || a->a_type == A_FLOAT) {
            out[n++] = *a;
            continue;
        }
        if (a->a_type != A_SYM) {
            object_error((t_object *)x, "cannot read atom %ld of the message", i + 1);
            return -1;
        }
        t_symbol *s = a->a_w.w_sym;
        size_t len = strlen(s->s_name);
        if (s != boxsym.comma && len > 1 && s->s_name[len - 1] == ',') {
            char *word = (char *)sysmem_newptr(len);
            if (!word)
                return -1;
            snprintf_zero(word, len, "%s", s->s_name);
            if (!number_atom(word, out + n))
                atom_setsym(out + n, gensym(word));
            int readable = out[n].a_type != A_SYM || dollar_index(out[n].a_w.w_sym) >= 0;
            if (!readable)
                object_error((t_object *)x, "cannot read \"%s\": $ takes a digit 1 to 9", word);
            sysmem_freeptr(word);
            if (!readable)
                return -1;
            n++;
            atom_setsym(out + n++, boxsym.comma);
            continue;
        }
        if (dollar_index(s) < 0) {
            object_error((t_object *)x, "cannot read \"%s\": $ takes a digit 1 to 9", s->s_name);
            return -1;
        }
        out[n++] = *a;
    }
    return n;
}

// Sets the text; on a word it cannot read, reports it and keeps the old one.
static void message_settext(message_box *x, long argc, const t_atom *argv)
{
    t_atom *canon = argc > 0 ? (t_atom *)sysmem_newptr((size_t)argc * 2 * sizeof(t_atom)) : NULL;
    if (argc > 0 && !canon)
        return;
    long n = canonical_atoms(x, argc, argv, canon);
    if (n >= 0 && atom_list_set(&x->text, n, canon) == ERR_NONE)
        jbox_redraw(&x->ob);
    sysmem_freeptr(canon);
}

// Sends one message of n atoms (no commas) with its $ arguments filled in.
static void send_one(message_box *x, const t_atom *atoms, long n)
{
    if (n <= 0)
        return;
    t_atom *filled = (t_atom *)sysmem_newptr((size_t)n * sizeof(t_atom));
    if (!filled)
        return;
    for (long i = 0; i < n; i++) {
        filled[i] = atoms[i];
        if (atoms[i].a_type != A_SYM)
            continue;
        int d = dollar_index(atoms[i].a_w.w_sym);
        if (d <= 0)
            continue;
        if (d > x->args.count) {
            object_error((t_object *)x, "$%d has no value: the last list had %ld atom%s", d,
                         x->args.count, x->args.count == 1 ? "" : "s");
            sysmem_freeptr(filled);
            return;
        }
        filled[i] = x->args.atoms[d - 1];
    }
    if (filled[0].a_type == A_SYM) {
        outlet_anything(x->out, filled[0].a_w.w_sym, (short)(n - 1), filled + 1);
    } else if (n == 1) {
        if (filled[0].a_type == A_LONG)
            outlet_int(x->out, filled[0].a_w.w_long);
        else
            outlet_float(x->out, filled[0].a_w.w_float);
    } else {
        outlet_list(x->out, NULL, (short)n, filled);
    }
    sysmem_freeptr(filled);
}

// Sends every comma-separated message in turn. The text is copied first: a
// message sent may reach this box again and replace it.
static void message_send(message_box *x)
{
    atom_list text = {0, NULL};
    if (atom_list_set(&text, x->text.count, x->text.atoms) != ERR_NONE)
        return;
    long start = 0;
    for (long i = 0; i <= text.count; i++) {
        if (i < text.count &&
            !(text.atoms[i].a_type == A_SYM && text.atoms[i].a_w.w_sym == boxsym.comma))
            continue;
        send_one(x, text.atoms + start, i - start);
        start = i + 1;
    }
    atom_list_free(&text);
}

static void message_bang(message_box *x) { message_send(x); }

static void message_list(message_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (atom_list_set(&x->args, argc, argv) == ERR_NONE)
        message_send(x);
}

static void message_int(message_box *x, t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    message_list(x, NULL, 1, &a);
}

static void message_float(message_box *x, double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    message_list(x, NULL, 1, &a);
}

// Any other message: the selector and its atoms are the arguments.
static void message_anything(message_box *x, t_symbol *s, long argc, t_atom *argv)
{
    t_atom *all = (t_atom *)sysmem_newptr((size_t)(argc + 1) * sizeof(t_atom));
    if (!all)
        return;
    atom_setsym(all, s);
    if (argc > 0)
        memcpy(all + 1, argv, (size_t)argc * sizeof(t_atom));
    message_list(x, NULL, argc + 1, all);
    sysmem_freeptr(all);
}

static void message_set(message_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    message_settext(x, argc, argv);
}

static void message_mousedown(message_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)view, (void)pt, (void)modifiers;
    x->pressed = 1;
    jbox_redraw(&x->ob);
    message_send(x);
}

static void message_mouseup(message_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)view, (void)pt, (void)modifiers;
    x->pressed = 0;
    jbox_redraw(&x->ob);
}

static void message_paint(message_box *x, t_object *view)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    boxes_draw_frame(g, r.width, r.height, x->pressed);
    char text[1024];
    boxes_format_atoms(x->text.count, x->text.atoms, text, sizeof text);
    boxes_draw_text((t_object *)x, g, text, 4, 3, r.width - 8, r.height - 6, 0);
}

static void message_jsave(message_box *x, t_dictionary *d)
{
    if (d)
        dictionary_appendatoms(d, boxsym.text, x->text.count, x->text.atoms);
}

static void message_assist(message_box *x, void *b, long kind, long index, char *text)
{
    if (index != 0)
        return;
    (void)x, (void)b;
    snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s",
                  kind == ASSIST_INLET ? "bang Sends the Message, list Fills $1-$9 and Sends"
                                       : "The Message");
}

static void *message_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    t_dictionary *d = object_dictionaryarg(argc, argv);
    message_box *x = (message_box *)object_alloc(message_class);
    if (!x)
        return NULL;
    jbox_new(&x->ob, 0, argc, argv);
    x->ob.b_firstin = x;
    x->out = outlet_new(x, NULL);
    attr_dictionary_process(x, d);
    long count = 0;
    t_atom *atoms = NULL;
    if (d && dictionary_getatoms(d, boxsym.text, &count, &atoms) == ERR_NONE)
        message_settext(x, count, atoms);
    jbox_ready(&x->ob);
    return x;
}

static void message_free(message_box *x)
{
    atom_list_free(&x->text);
    atom_list_free(&x->args);
    jbox_free(&x->ob);
}

void message_setup(void)
{
    t_class *c = class_new("message", HOSTRA_METHOD(message_new), HOSTRA_METHOD(message_free),
                           sizeof(message_box), NULL, A_GIMME, 0);
    boxes_class_init(c, 100, 22);
    class_addmethod(c, HOSTRA_METHOD(message_bang), "bang", 0);
    class_addmethod(c, HOSTRA_METHOD(message_int), "int", A_LONG, 0);
    class_addmethod(c, HOSTRA_METHOD(message_float), "float", A_FLOAT, 0);
    class_addmethod(c, HOSTRA_METHOD(message_list), "list", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(message_anything), "anything", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(message_set), "set", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(message_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(message_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(message_paint), "paint", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(message_jsave), "jsave", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(message_assist), "assist", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(boxes_stdargs_text), "stdargs", A_CANT, 0);
    class_register(CLASS_BOX, c);
    message_class = c;
}
