// The comment: text only, wrapped to the box's width; `set` replaces it.
#include "box_common.h"

// Holds a list of atoms and draws it as wrapped text, with no outlet and no reaction to clicks.
// The atoms travel one route whether typed or saved: boxes_stdargs_text puts typed words under
// "text" in the box dictionary, comment_jsave writes the same entry, and comment_new reads it back
// through boxes_restore_text. The box owns the list until comment_free.
typedef struct comment_box {
    t_jbox ob;
    atom_list text;
} comment_box;

static t_class *comment_class;

static void comment_set(comment_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    // When the copy fails the old text stays and nothing needs redrawing; a bare set leaves an
    // empty comment.
    if (atom_list_set(&x->text, argc, argv) == ERR_NONE)
        jbox_redraw(&x->ob);
}

static void comment_paint(comment_box *x, t_object *view)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r;
    jbox_get_rect_for_view((t_object *)x, view, &r);
    // Text over 4095 bytes is cut on screen only, as saving writes the atoms themselves.
    char text[4096];
    boxes_format_atoms(x->text.count, x->text.atoms, text, sizeof text);
    // A margin of 2 on each side: the default 200 by 36 box leaves 196 by 32 for the text.
    boxes_draw_text((t_object *)x, g, text, 2, 2, r.width - 4, r.height - 4, 0);
}

static void comment_jsave(comment_box *x, t_dictionary *d)
{
    if (d)
        dictionary_appendatoms(d, boxsym.text, x->text.count, x->text.atoms);
}

static void *comment_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    t_dictionary *d = object_dictionaryarg(argc, argv);
    comment_box *x = (comment_box *)object_alloc(comment_class);
    if (!x)
        return NULL;
    jbox_new(&x->ob, 0, argc, argv);
    x->ob.b_firstin = x;
    attr_dictionary_process(x, d);
    boxes_restore_text(d, &x->text);
    jbox_ready(&x->ob);
    return x;
}

static void comment_free(comment_box *x)
{
    atom_list_free(&x->text);
    jbox_free(&x->ob);
}

static void comment_assist(comment_box *x, void *b, long kind, long index, char *text)
{
    if (index != 0)
        return;
    (void)x, (void)b;
    if (kind == ASSIST_INLET)
        snprintf_zero(text, ASSIST_STRING_MAXSIZE, "%s", "set Replaces the Text");
}

void comment_setup(void)
{
    t_class *c = class_new("comment", HOSTRA_METHOD(comment_new), HOSTRA_METHOD(comment_free),
                           sizeof(comment_box), NULL, A_GIMME, 0);
    boxes_class_init(c, 200, 36);
    class_addmethod(c, HOSTRA_METHOD(comment_set), "set", A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(comment_paint), "paint", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(comment_jsave), "jsave", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(comment_assist), "assist", A_CANT, 0);
    class_addmethod(c, HOSTRA_METHOD(boxes_stdargs_text), "stdargs", A_CANT, 0);
    class_register(CLASS_BOX, c);
    comment_class = c;
}
