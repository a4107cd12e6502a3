// What the host box classes share: routine casting for registration, the
// interned symbols, atom lists owned by a box, atom text as the runner
// prints it, and the frame and text drawing every box paints with. Host box
// sources only; main thread.
#pragma once

#include <hostra/hostra.h>

// Symbols interned once by boxes_symbols_init.
typedef struct box_symbols {
    t_symbol *text;
    t_symbol *set;
    t_symbol *comma;
    t_symbol *presets; // the host's preset store object is bound here
    t_symbol *store;
    t_symbol *recall;
    t_symbol *interp;
    t_symbol *multi;
    t_symbol *stop;
} box_symbols;
extern box_symbols boxsym;
void boxes_symbols_init(void);

// A list of atoms a box owns (a message's or comment's text, the arguments
// last received). The list owns its array; atom_list_free releases it.
typedef struct atom_list {
    long count;
    t_atom *atoms;
} atom_list;
// Replaces the list by a copy of argc atoms. ERR_OUT_OF_MEM, list unchanged,
// when the copy cannot be made.
t_err atom_list_set(atom_list *l, long argc, const t_atom *argv);
void atom_list_free(atom_list *l);

// Atoms as the runner prints them: a float as its shortest text that reads
// back the same, with a '.' or an exponent; a symbol as is, or quoted when
// empty, holding spaces or quotes, or reading as a number. A comma symbol
// sticks to the atom before it ("a 1, b"). Cut to fit size bytes.
void boxes_format_atoms(long argc, const t_atom *argv, char *out, size_t size);

// Non-zero when argc atoms are all numbers.
int boxes_all_numbers(long argc, const t_atom *argv);

// The box's background and outline over its whole rectangle; the outline in
// the accent colour when accent is non-zero.
void boxes_draw_frame(t_jgraphics *g, double w, double h, int accent);
// Text in the box's font, left and top in the rectangle x, y, w, h; one
// line cut at the right edge when one_line is non-zero, else wrapped.
void boxes_draw_text(t_object *box, t_jgraphics *g, const char *text, double x, double y, double w,
                     double h, int one_line);

// Colours every host box paints with.
extern const t_jrgba boxes_background, boxes_outline, boxes_ink, boxes_accent, boxes_dim;

// The stdargs routine of boxes whose typed arguments are their text: the
// arguments go under "text" in the box dictionary.
t_err boxes_stdargs_text(t_dictionary *d, t_symbol *s, long argc, t_atom *argv);
// The constructor arguments' "text" entry into l (left empty when absent).
void boxes_restore_text(t_dictionary *d, atom_list *l);

// Makes c a box class taking the box dictionary, with a new box w by h.
void boxes_class_init(t_class *c, double w, double h);

// Adds a saved attribute stored at offset: kind "long", "float64" or
// "symbol", with its label, default (as text) and, when use_min or use_max,
// a clip filter.
void boxes_add_attr(t_class *c, const char *name, const char *kind, long offset, const char *label,
                    const char *default_text, double min, double max, int use_min, int use_max);

// Class setups, one per file.
void message_setup(void);
void number_setup(void);
void button_setup(void);
void toggle_setup(void);
void comment_setup(void);
void print_setup(void);
void preset_setup(void);
void ramp_setup(void);
