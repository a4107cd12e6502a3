// Shared pieces of the host box classes (box_common.h).
#include "box_common.h"

#include <charconv>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Holds what the host box classes share: interned symbols, colours, an owned list of atoms, text
// formatting, drawing and class registration. boxes_setup is the way in; it fills boxsym and then
// runs the setup of each class. Code here compares symbols with boxsym by pointer, so the symbols
// must be interned before atoms are formatted or box text is stored or restored. Typed arguments
// travel from boxes_stdargs_text through the dictionary to boxes_restore_text, which copies them
// into a box's atom_list.
box_symbols boxsym;

// Colours are red, green, blue and alpha, each from 0 to 1.
const t_jrgba boxes_background = {0.96, 0.96, 0.96, 1};
const t_jrgba boxes_outline = {0.35, 0.35, 0.35, 1};
const t_jrgba boxes_ink = {0.1, 0.1, 0.1, 1};
const t_jrgba boxes_accent = {0.2, 0.45, 0.85, 1};
const t_jrgba boxes_dim = {0.75, 0.75, 0.75, 1};

// gensym returns the same pointer for the same text, which is what lets other code compare symbols
// with ==.
void boxes_symbols_init(void)
{
    boxsym.text = gensym("text");
    boxsym.set = gensym("set");
    boxsym.comma = gensym(",");
    boxsym.presets = gensym("_presets");
    boxsym.store = gensym("store");
    boxsym.recall = gensym("recall");
    boxsym.interp = gensym("interp");
    boxsym.multi = gensym("multi");
    boxsym.stop = gensym("stop");
}

// Makes the copy before it frees the old atoms. When memory runs out the list is left unchanged,
// and argv may even point into the list being replaced.
t_err atom_list_set(atom_list *l, long argc, const t_atom *argv)
{
    t_atom *copy = NULL;
    if (argc > 0) {
        copy = (t_atom *)sysmem_newptr((size_t)argc * sizeof(t_atom));
        if (!copy)
            return ERR_OUT_OF_MEM;
        memcpy(copy, argv, (size_t)argc * sizeof(t_atom));
    }
    sysmem_freeptr(l->atoms);
    l->atoms = copy;
    // A zero or negative argc leaves an empty list: no atoms and a count of 0.
    l->count = argc > 0 ? argc : 0;
    return ERR_NONE;
}

// Leaves a valid empty list, so atom_list_set can fill it again.
void atom_list_free(atom_list *l)
{
    sysmem_freeptr(l->atoms);
    l->atoms = NULL;
    l->count = 0;
}

// The shortest text of v that reads back to v, with ".0" added when it has
// neither a '.' nor an exponent: the runner's own form.
static void format_float(double v, char *out, size_t size)
{
    // Handled apart because "inf" and "nan" have neither a point nor an e, and would come out
    // below as "inf.0" and "nan.0".
    if (!isfinite(v)) {
        snprintf_zero(out, size, "%s", isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf"));
        return;
    }
    char buf[40];
    // The 3 bytes held back are for ".0" and the terminator, as to_chars writes none. 5 becomes
    // "5" and then "5.0"; 1e+30 has an e and stays as it is.
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 3, v);
    *r.ptr = 0;
    if (!strpbrk(buf, ".e"))
        strcat(buf, ".0");
    snprintf_zero(out, size, "%s", buf);
}

// True when strtod uses up the whole text, so words such as "inf" and "0x10" count as numbers too.
static int reads_as_number(const char *s)
{
    if (!*s)
        return 0;
    char *end = NULL;
    strtod(s, &end);
    return end && *end == 0;
}

// Adds quotes when the bare text would not read back as one symbol: when it is empty, holds a
// blank, quote or backslash, or looks like a number. The symbol 12 is written "12" in quotes,
// which tells it from the long 12.
static void format_symbol(const char *s, char *out, size_t size)
{
    if (*s && !strpbrk(s, " \t\"\\") && !reads_as_number(s)) {
        snprintf_zero(out, size, "%s", s);
        return;
    }
    size_t n = 0;
    // Two quotes and the terminator need 3 bytes; with less room the result is an empty string.
    if (size < 3) {
        if (size)
            out[0] = 0;
        return;
    }
    out[n++] = '"';
    // Each turn may write an escaped pair, and the closing quote and terminator must still fit
    // after it. A symbol that is too long is cut, but its quotes stay balanced.
    for (; *s && n + 3 < size; s++) {
        if (*s == '"' || *s == '\\')
            out[n++] = '\\';
        out[n++] = *s;
    }
    out[n++] = '"';
    out[n] = 0;
}

// Appends the atoms from left to right, with a space before each one except the first and any
// comma symbol. The atoms 1, comma, foo give "1, foo". It stops once only the terminator fits.
void boxes_format_atoms(long argc, const t_atom *argv, char *out, size_t size)
{
    if (!size)
        return;
    size_t used = 0;
    out[0] = 0;
    for (long i = 0; i < argc && used + 1 < size; i++) {
        const t_atom *a = argv + i;
        int comma = a->a_type == A_SYM && a->a_w.w_sym == boxsym.comma;
        if (i > 0 && !comma)
            used += (size_t)snprintf_zero(out + used, size - used, " ");
        char number[40];
        if (a->a_type == A_SYM && !comma) {
            format_symbol(a->a_w.w_sym->s_name, out + used, size - used);
            // format_symbol returns no length, so the text it wrote is measured here.
            used += strlen(out + used);
            continue;
        }
        if (a->a_type == A_LONG)
            snprintf_zero(number, sizeof number, "%lld", (long long)a->a_w.w_long);
        else if (a->a_type == A_FLOAT)
            format_float(a->a_w.w_float, number, sizeof number);
        else
            snprintf_zero(number, sizeof number, "%s", comma ? "," : "<object>");
        used += (size_t)snprintf_zero(out + used, size - used, "%s", number);
    }
}

// An empty list counts as all numbers, so callers that need a value must check argc as well.
int boxes_all_numbers(long argc, const t_atom *argv)
{
    for (long i = 0; i < argc; i++)
        if (argv[i].a_type != A_LONG && argv[i].a_type != A_FLOAT)
            return 0;
    return 1;
}

void boxes_draw_frame(t_jgraphics *g, double w, double h, int accent)
{
    jgraphics_set_source_jrgba(g, &boxes_background);
    jgraphics_rectangle_fill_fast(g, 0, 0, w, h);
    jgraphics_set_source_jrgba(g, accent ? &boxes_accent : &boxes_outline);
    jgraphics_set_line_width(g, 1);
    jgraphics_rectangle(g, 0.5, 0.5, w - 1, h - 1);
    jgraphics_stroke(g);
}

void boxes_draw_text(t_object *box, t_jgraphics *g, const char *text, double x, double y, double w,
                     double h, int one_line)
{
    t_jfont *font = jfont_create(jbox_get_fontname(box)->s_name, jbox_get_font_slant(box),
                                 jbox_get_font_weight(box), jbox_get_fontsize(box));
    t_jtextlayout *layout = jtextlayout_withbgcolor(g, &boxes_background);
    // Either create call may fail, so drawing needs both objects, while each one that exists is
    // released on its own below.
    if (font && layout) {
        jtextlayout_set(layout, text, font, x, y, w, h, TEXTLAYOUT_LEFT,
                        one_line ? TEXTLAYOUT_ONE_LINE : 0);
        jtextlayout_settextcolor(layout, &boxes_ink);
        jtextlayout_draw(layout, g);
    }
    if (layout)
        jtextlayout_destroy(layout);
    if (font)
        jfont_destroy(font);
}

t_err boxes_stdargs_text(t_dictionary *d, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    // Without typed arguments no text entry is added, so one already in the dictionary stays.
    if (d && argc > 0)
        dictionary_appendatoms(d, boxsym.text, argc, argv);
    return ERR_NONE;
}

void boxes_restore_text(t_dictionary *d, atom_list *l)
{
    long argc = 0;
    t_atom *argv = NULL;
    // atom_list_set copies the atoms, so the box's list does not depend on the dictionary
    // afterwards. When there is no text entry the list keeps what it had.
    if (d && dictionary_getatoms(d, boxsym.text, &argc, &argv) == ERR_NONE)
        atom_list_set(l, argc, argv);
}

void boxes_class_init(t_class *c, double w, double h)
{
    class_setflags(c, class_getflags(c) | CLASS_FLAG_NEWDICTIONARY);
    jbox_initclass(c, JBOX_CLASS_UI);
    char rect[64];
    // The default rectangle is x, y, width and height as text: w 50 and h 20 give "0. 0. 50 20".
    snprintf_zero(rect, sizeof rect, "0. 0. %g %g", w, h);
    class_attr_addattr_parse(c, "patching_rect", "default", gensym("float64"), 0, rect);
}

void boxes_add_attr(t_class *c, const char *name, const char *kind, long offset, const char *label,
                    const char *default_text, double min, double max, int use_min, int use_max)
{
    t_object *attr = attr_offset_new(name, gensym(kind), 0, NULL, NULL, offset);
    if (!attr)
        return;
    class_addattr(c, attr);
    // The clip filter limits values on the sides asked for; a min or max whose use flag is 0 has
    // no effect.
    if (use_min || use_max)
        attr_addfilter_clip(attr, min, max, use_min, use_max);
    class_attr_addattr_format(c, name, "label", gensym("symbol"), 0, "s", gensym(label));
    // The default is given as text and parsed as the attribute's own kind, so default_text must be
    // readable as that kind.
    class_attr_addattr_parse(c, name, "default", gensym(kind), 0, default_text);
    class_attr_addattr_parse(c, name, "save", gensym("long"), 0, "1");
}

static const char *const host_class_names[] = {"message", "number", "flonum", "button", "toggle",
                                               "comment", "print",  "preset", "ramp"};

// Compares the whole name, case included, so "Button" is not found.
int boxes_is_host_class(const char *name)
{
    for (const char *n : host_class_names)
        if (strcmp(n, name) == 0)
            return 1;
    return 0;
}

void boxes_setup(void)
{
    // Must run first, so that the class setups below can already use boxsym.
    boxes_symbols_init();
    message_setup();
    number_setup();
    button_setup();
    toggle_setup();
    comment_setup();
    print_setup();
    preset_setup();
    ramp_setup();
}
