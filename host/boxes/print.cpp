// The print box: posts every message it gets to the console as
// "NAME: SELECTOR ATOMS", NAME being its `name` attribute (its typed
// argument).
#include "box_common.h"

#include <stddef.h>
#include <string.h>

// Turns each incoming message into a selector and its atoms, which the typed handlers pass to
// print_post to be formatted in one temporary buffer and posted. Nothing is kept between messages
// except the name. print_setup has to run before a box can be made, since print_new allocates from
// the class it stores.
typedef struct print_box {
    t_jbox ob;
    t_symbol *name;
} print_box;

static t_class *print_class;

static void print_post(print_box *x, t_symbol *s, long argc, const t_atom *argv)
{
    // Room for the selector and every atom in full: a float takes at most
    // 24 bytes, a symbol twice its length when every byte is quoted.
    size_t size = 2 * strlen(s->s_name) + 64;
    // Each atom also needs its separating space. For "set 5" the sum is 2 * 3 + 64 for the
    // selector plus 32 for the number, 102 bytes.
    for (long i = 0; i < argc; i++)
        size += argv[i].a_type == A_SYM ? 2 * strlen(argv[i].a_w.w_sym->s_name) + 4 : 32;
    char *atoms = (char *)sysmem_newptr(size);
    // Without memory the message is dropped silently.
    if (!atoms)
        return;
    // Wrapping the selector in an atom gives it the same formatting as symbols among the
    // arguments.
    t_atom head;
    atom_setsym(&head, s);
    boxes_format_atoms(1, &head, atoms, size);
    size_t used = strlen(atoms);
    if (argc > 0) {
        // The space overwrites the terminator and the atoms continue right after it; with no atoms
        // this is skipped, so a bang leaves no trailing space.
        atoms[used++] = ' ';
        boxes_format_atoms(argc, argv, atoms + used, size - used);
    }
    cpost("%s: %s\n", x->name->s_name, atoms);
    sysmem_freeptr(atoms);
}

static void print_anything(print_box *x, t_symbol *s, long argc, t_atom *argv)
{
    print_post(x, s, argc, argv);
}

static void print_bang(print_box *x) { print_post(x, gensym("bang"), 0, NULL); }

static void print_int(print_box *x, t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    print_post(x, gensym("int"), 1, &a);
}

static void print_float(print_box *x, double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    print_post(x, gensym("float"), 1, &a);
}

static void print_list(print_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    // The selector is fixed here, whatever symbol the message arrived with.
    print_post(x, gensym("list"), argc, argv);
}

static void print_paint(print_box *x, t_object *view)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    boxes_draw_frame(g, r.width, r.height, 0);
    char text[300];
    // Cuts a name too long for the buffer, which affects only the drawing; the console gets the
    // name in full.
    snprintf_zero(text, sizeof text, "print %s", x->name->s_name);
    boxes_draw_text((t_object *)x, g, text, 4, 3, r.width - 8, r.height - 6, 1);
}

static void print_assist(print_box *x, void *b, long kind, long index, char *text)
{
    if (index != 0)
        return;
    (void)x, (void)b;
    if (kind == ASSIST_INLET)
        snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s", "Anything to Post in the Console");
}

// The typed argument is the name.
static t_err print_stdargs(t_dictionary *d, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    // Stored under the attribute's own key, the form attr_dictionary_process reads. A number as
    // first argument is ignored, so the name keeps its default.
    if (d && argc > 0 && argv[0].a_type == A_SYM)
        dictionary_appendsym(d, gensym("name"), argv[0].a_w.w_sym);
    return ERR_NONE;
}

static void *print_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    t_dictionary *d = object_dictionaryarg(argc, argv);
    print_box *x = (print_box *)object_alloc(print_class);
    if (!x)
        return NULL;
    jbox_new(&x->ob, 0, argc, argv);
    x->ob.b_firstin = x;
    // Set before the attributes are applied, because posting and painting read name->s_name
    // without a NULL check.
    x->name = gensym("print");
    attr_dictionary_process(x, d);
    jbox_ready(&x->ob);
    return x;
}

// The name is an interned symbol that lives as long as the process, so it must not be freed here.
static void print_free(print_box *x) { jbox_free(&x->ob); }

void print_setup(void)
{
    t_class *c = class_new("print", HOSTRA_METHOD(print_new), HOSTRA_METHOD(print_free),
                           sizeof(print_box), NULL, A_GIMME, 0);
    boxes_class_init(c, 80, 22);
    class_addmethod(c, HOSTRA_METHOD(print_bang), "bang", 0);
    class_addmethod(c, HOSTRA_METHOD(print_int), "int", A_LONG, 0);
    class_addmethod(c, HOSTRA_METHOD(print_float), "float", A_FLOAT, 0);
    class_addmethod(c, HOSTRA_METHOD(print_list), "list", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(print_anything), "anything", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(print_paint), "paint", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(print_assist), "assist", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(print_stdargs), "stdargs", A_CANT, 0);
    boxes_add_attr(c, "name", "symbol", offsetof(print_box, name), "Name", "print", 0, 0, 0, 0);
    class_register(CLASS_BOX, c);
    print_class = c;
}
