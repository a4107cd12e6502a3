/* Boxes (objects shown in a patcher view), their outlets, cached drawing
 * layers and the internal messages the host sends them. Outlet calls are
 * synchronous; layer and redraw calls may come from any thread, the
 * internal UI messages come on the host's user-interface thread. */
#ifndef HOSTRA_BOX_H
#define HOSTRA_BOX_H

#include "attributes.h"

HOSTRA_BEGIN_C

typedef struct t_jgraphics t_jgraphics;
typedef struct t_outlet t_outlet;

/* The header of every box record: begins with the object header. The box
 * sets b_firstin to itself; b_patching_rect is kept by the host. */
typedef struct t_jbox {
    t_object b_ob;
    void *b_firstin;
    t_rect b_patching_rect;
    void *b_host;
} t_jbox;

/* Class flag for jbox_initclass: the class is a user-interface box. */
#define JBOX_CLASS_UI 0x40000

/* Adds the box attributes (patching_rect, fontname, fontsize, fontface,
 * style, valuepopup, valuepopuplabel, ...) to a box class. */
HOSTRA_API t_err jbox_initclass(t_class *c, long flags);
/* Initialises the box header from the constructor arguments (the box
 * dictionary's "patching_rect" sets the rectangle; otherwise the class
 * default). flags are the box's drawing flags; this host reads none. */
HOSTRA_API t_err jbox_new(t_jbox *b, long flags, long argc, t_atom *argv);
/* The box is fully constructed; the host may now message and paint it. */
HOSTRA_API void jbox_ready(t_jbox *b);
/* Releases what jbox_new set up; call last in the box's free routine. */
HOSTRA_API void jbox_free(t_jbox *b);
/* The host's default handling of a notification sent to the box (a paint
 * attribute's change redraws it). Returns ERR_NONE. */
HOSTRA_API t_err jbox_notify(t_jbox *b, t_symbol *s, t_symbol *msg, void *sender, void *data);
/* Applies the "legacydefault" of every attribute named in the class's
 * "legacydefaults" hashtab that the dictionary does not set. */
HOSTRA_API t_err jbox_processlegacydefaults(t_jbox *b, t_dictionary *d, long flags);

/* Asks for a repaint. Never call with a lock held. */
HOSTRA_API void jbox_redraw(t_jbox *b);
/* Discards the named cached layer (in every view when view is NULL). */
HOSTRA_API t_err jbox_invalidate_layer(t_object *b, t_object *view, t_symbol *name);
/* Begins rebuilding a layer of width w and height h: returns a new drawing
 * context when the cached layer is missing or was invalidated, NULL while it
 * is valid. After drawing, call jbox_end_layer; jbox_paint_layer then draws
 * the cached layer into the view's context at x, y. */
HOSTRA_API t_jgraphics *jbox_start_layer(t_object *b, t_object *view, t_symbol *name, double w,
                                         double h);
HOSTRA_API t_err jbox_end_layer(t_object *b, t_object *view, t_symbol *name);
HOSTRA_API t_err jbox_paint_layer(t_object *b, t_object *view, t_symbol *name, double x, double y);
/* The box rectangle in that view; width and height are what paint and the
 * mouse use. */
HOSTRA_API t_err jbox_get_rect_for_view(t_object *b, t_object *view, t_rect *r);
/* The drawing context of the view being painted. */
HOSTRA_API t_jgraphics *patcherview_get_jgraphics(t_object *view);
/* While on, the host reports drags as movements (internal "mousedragdelta")
 * instead of positions ("mousedrag"). */
HOSTRA_API void jbox_set_mousedragdelta(t_object *b, long state);
HOSTRA_API t_symbol *jbox_get_fontname(t_object *b);
HOSTRA_API long jbox_get_font_slant(t_object *b);
HOSTRA_API long jbox_get_font_weight(t_object *b);
HOSTRA_API double jbox_get_fontsize(t_object *b);

/* Mouse cursor shapes for jmouse_setcursor. */
enum {
    JMOUSE_CURSOR_NONE = 0,
    JMOUSE_CURSOR_ARROW = 1,
    JMOUSE_CURSOR_IBEAM = 2,
    JMOUSE_CURSOR_CROSSHAIR = 3,
    JMOUSE_CURSOR_POINTINGHAND = 4,
    JMOUSE_CURSOR_RESIZE_UPDOWN = 9
};
HOSTRA_API void jmouse_setcursor(t_object *view, t_object *box, long cursor);

/* Key codes of the "key" message that are no printable character. */
enum { JKEY_BACKSPACE = 8, JKEY_TAB = 9, JKEY_RETURN = 13, JKEY_ESC = 27 };

/* Modifier bits of mouse events. */
enum { eCommandKey = 1, eShiftKey = 2, eControlKey = 4, eAltKey = 8 };

/* ---- outlets ----------------------------------------------------------
 * Each new outlet lies left of the ones made before it. type is NULL for an
 * outlet of any message, or "bang", "int", "float", "list". NULL on failure.
 * The outlet calls deliver to every connected inlet before they return and
 * return 1; they return 0 (and deliver nothing) for a NULL outlet or when
 * the host refuses the call, e.g. when outputs nest too deeply (a feedback
 * loop in the patch). Never call with a lock held. */
HOSTRA_API t_outlet *outlet_new(void *x, const char *type);
HOSTRA_API t_outlet *bangout(void *x);
HOSTRA_API t_outlet *intout(void *x);
HOSTRA_API t_outlet *floatout(void *x);
HOSTRA_API t_outlet *listout(void *x);
HOSTRA_API long outlet_bang(t_outlet *o);
HOSTRA_API long outlet_int(t_outlet *o, t_atom_long v);
HOSTRA_API long outlet_float(t_outlet *o, double v);
/* argc is a 16-bit count. s is the selector: NULL or "list" for a plain
 * list; any other symbol is kept, so the list arrives as that message. */
HOSTRA_API long outlet_list(t_outlet *o, t_symbol *s, short argc, t_atom *argv);
HOSTRA_API long outlet_anything(t_outlet *o, t_symbol *s, short argc, t_atom *argv);

/* ---- internal messages a box class registers (A_CANT) -----------------
 * The host calls them with these signatures (x is the box):
 *   "paint"            void (x, t_object *view)
 *   "mousedown", "mousedrag", "mouseup", "mouseenter", "mousemove",
 *   "mouseleave", "mousedoubleclick", "mousedragdelta"
 *                      void (x, t_object *view, t_pt pt, long modifiers)
 *                      (for mousedragdelta, pt is the movement)
 *   "notify"           t_err (x, t_symbol *s, t_symbol *msg, void *sender, void *data)
 *   "assist"           void (x, void *box, long kind, long index, char *text)
 *                      kind 1 = inlet, 2 = outlet; text holds 512 bytes
 *   "key"              long (x, t_object *view, long keycode, long modifiers,
 *                            long textcharacter)
 *                      a key typed while the box has the keyboard (run mode,
 *                      after a click on it); keycode is a JKEY_ code or the
 *                      character; returns 1 when the box took the key
 *   "oksize"           long (x, t_rect *proposed)
 *   "jsave"            void (x, t_dictionary *d)
 *   "getvalueof"       t_err (x, long *argc, t_atom **argv)
 *   "setvalueof"       t_err (x, long argc, t_atom *argv)
 *   "stdargs"          t_err (t_dictionary *d, t_symbol *s, long argc, t_atom *argv)
 *   "preset"           void (x)   (a plain message: no arguments)
 *   "presetinterp"     void (x, t_dictionary *a, t_dictionary *b, double t)
 *                      a preset dictionary holds under "lines" one dictionary
 *                      atom per stored line, each with the line's message
 *                      name under "message" (a symbol) and its arguments
 *                      under "args" (absent when there are none)
 *   "presetinterpmulti" void (x, t_dictionary **presets, long n, t_atom *weights,
 *                             double factor)
 *   "refpagename"      void (x, char *text)   text holds 512 bytes
 *   "dumpout"          object_obex_dumpout
 *   "info"             inspector_open
 */
#define ASSIST_INLET          1
#define ASSIST_OUTLET         2
#define ASSIST_STRING_MAXSIZE 512

/* Opens the inspector of x (the runner prints the attributes). */
HOSTRA_API void inspector_open(t_object *x, t_object *view, long flags);

HOSTRA_END_C

#endif
