// The host side of HostraAPI: what the runner, the window and the tests use
// to drive boxes (create the host record, wire outlets, open views, paint,
// observe events). Modules never include this file. Main thread only,
// unless a function says otherwise.
#pragma once

#include <hostra/hostra.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hostra {

// Everything a box does that the outside can see, reported in the order it
// happens. Any member may be empty.
struct Observer {
    // An outlet fired: the box, the outlet's index (0 = leftmost), selector
    // and atoms as delivered.
    std::function<void(t_object *box, long outlet, t_symbol *sel, long argc, const t_atom *argv)>
        outlet;
    // Console: kind is "error", "warn" or "post"; box is NULL for cpost.
    std::function<void(const char *kind, t_object *box, const std::string &text)> console;
    std::function<void(t_object *box)> modified; // object_notify modified
    std::function<void(t_object *box, t_symbol *layer)> invalidate;
    std::function<void(t_object *box)> redraw;
    std::function<void(t_object *box, long cursor)> cursor;
    std::function<void(t_object *box, t_symbol *attr)> touch;
    // A paint began rebuilding a layer (called on the painting thread, with
    // no host lock held, before the box draws into it).
    std::function<void(t_object *box, t_symbol *layer)> layer_start;
};

// The host record: classes, namespaces, quit tasks, observers and the
// console. Create one per host; make it current before calling the C
// interface on that thread. Two may exist in one process, and each keeps
// its own registered classes, namespaces, quit tasks, observer and console.
// What is the process's, not a host's, and why:
// - a thread that never made a host current acts for the host made current
//   last on any thread (a module's own threads do not know their host);
// - symbols, and so what is bound to them (named receivers, "_preset"):
//   gensym gives one symbol per name in the process, as modules expect;
// - class records: every class made lives until the process ends (a
//   module's class pointers must stay valid), and a module loaded by two
//   hosts sets its class globals again for the second, so both hosts then
//   make its boxes from the second host's classes;
// - the drawing trace and the allocation-failure counters (sysmem_fail_nth),
//   which are test switches for the whole process.
struct Host;
Host *host_new();
void host_free(Host *h);
void host_make_current(Host *h); // for the calling thread
Host *host_current();
void host_set_observer(Host *h, Observer obs);
// Runs the quit tasks (once).
void host_quit(Host *h);

// The host's clock (clock.h): advances the time by ms milliseconds, firing
// every clock that falls due on the way in time order (a clock set while
// firing that falls due inside the step fires too). A negative or NaN step
// fires what is due now. The window's loop calls it each frame with the real
// time elapsed; the runner's `wait` with the script's number.
void host_clock_advance(Host *h, double ms);
double host_clock_now(Host *h);
// When the next set clock falls due, in ms from the host's present time (0
// when it is due already); false when no clock is set. A loop may sleep
// that long.
bool host_clock_next_due(Host *h, double *ms_from_now);

// Listings for the runner (`hostra info`, box creation): the host's
// registered classes in registration order, and a class's messages in
// registration order with their routine and argument kinds (without the
// ending 0). Classes and routines stay the host's.
std::vector<t_class *> host_classes(Host *h);
struct MethodInfo {
    t_symbol *name = nullptr;
    method fn = nullptr;
    std::vector<short> types;
};
std::vector<MethodInfo> class_methods(t_class *c);

// Attributes of a class for the runner (`inspect`, `attr`, `hostra info`):
// each attribute in registration order with its kind ("char", "long",
// "float32", "float64", "symbol", "atom"), element count and properties in
// the order they were first given. Atoms are copies. attr_info.cpp.
struct AttrInfo {
    t_symbol *name = nullptr;
    t_symbol *kind = nullptr;
    long size = 1;
    bool style_attr = false;      // registered with class_attr_setstyle
    t_symbol *alias_of = nullptr; // a style alias: the attribute it sets
    std::vector<std::pair<t_symbol *, std::vector<t_atom>>> props;
    // The property's atoms, or NULL when absent ("category", "label",
    // "style", "default", "save", "paint", "invisible", "obsolete", ...).
    const std::vector<t_atom> *property(const char *name) const;
    // The first atom of the property as a symbol ("" when absent or not a
    // symbol) / as a number (0 when absent or not a number).
    t_symbol *property_symbol(const char *name) const;
    double property_number(const char *name) const;
};
std::vector<AttrInfo> class_attributes(t_class *c);
// An instance's value of an attribute (its getter or field), as
// object_attr_getvalueof gives it; empty when there is none. The disabled
// state of an instance's attribute is object_attr_getdisabled.
std::vector<t_atom> attr_value(t_object *x, t_symbol *name);
// What the attribute takes when the values do not fit it, as one text for
// the console: "domain takes one number" (no values), "domain takes one
// number, not \"abc\"" (a value of the wrong kind), "range takes 2 numbers,
// got 1" (too few; *too_few set). Empty when they fit or there is no such
// attribute. attr_check.cpp.
std::string attr_values_problem(t_class *c, t_symbol *name, long argc, const t_atom *argv,
                                bool *too_few = nullptr);
std::string object_attr_values_problem(t_object *x, t_symbol *name, long argc, const t_atom *argv,
                                       bool *too_few = nullptr);
// Sets an attribute from values a user typed: values of the wrong kind, or
// none, are refused with that text on the console under x; too few reach
// the attribute, and the text is reported when nothing changed and the box
// said nothing itself. ERR_GENERIC when x has no such attribute.
t_err object_attr_set_checked(t_object *x, t_symbol *name, long argc, t_atom *argv);

// Wiring: messages leaving outlet `outlet` of `from` are delivered to the
// inlet of `to` (typed dispatch by selector).
t_err outlet_connect(t_object *from, long outlet, t_object *to);
void outlet_disconnect_all(t_object *box); // both directions
// Removes the wire from outlet `outlet` of from to `to`; the outlet's other
// wires keep their order. False when there is none.
bool outlet_disconnect(t_object *from, long outlet, t_object *to);
// Moves each wire that ends at `old` and starts at another object's outlet
// over to `now`, in its place in that outlet's order (a box made again as a
// new object keeps its incoming wiring). Wires from old's own outlets stay.
// ERR_OUT_OF_MEM with nothing changed when `now` has no room for them.
t_err outlet_retarget(t_object *old, t_object *now);
long object_outlet_count(t_object *x);

// Views: one headless view per box (the runner), or several (the window).
t_object *view_new(t_object *box);
void view_free(t_object *view);
// Paints box into view (calls its "paint" routine on a fresh context of the
// box's size), caching layers in the view. Returns the ARGB32 pixels.
struct Picture {
    int width = 0, height = 0, stride = 0;
    std::vector<unsigned char> pixels; // cairo ARGB32, premultiplied
};
bool view_paint(t_object *view, Picture *out);
// How many times the view rebuilt the named layer (jbox_start_layer gave a
// context); 0 for an unknown view or layer. Any thread.
long view_layer_rebuilds(t_object *view, t_symbol *layer);
bool picture_write_png(const Picture &pic, const std::string &path, std::string *error);

// Canvases: pictures a host-side program (the window) draws into through the
// same drawing interface boxes paint with, on whichever backend the host
// has. canvas.cpp; absent (NULL, false) in a host built without drawing.
struct Canvas;
// A transparent canvas of w by h pixels (sides as view surfaces limit
// them); NULL when it cannot be made.
Canvas *canvas_new(int w, int h);
// A canvas holding a copy of pic's pixels; NULL for an empty picture or on failure.
Canvas *canvas_from_picture(const Picture &pic);
void canvas_free(Canvas *c); // NULL is ignored
int canvas_width(const Canvas *c);
int canvas_height(const Canvas *c);
// The canvas's drawing context (owned by the canvas, valid until it is
// freed); NULL when none could be made.
t_jgraphics *canvas_context(Canvas *c);
// Makes the canvas transparent again.
void canvas_clear(Canvas *c);
// The canvas's pixels so far.
bool canvas_picture(Canvas *c, Picture *out);
// Draws canvas c onto g with its top left at user-space (x, y); traced as
// "canvas_paint X Y".
void canvas_paint(t_jgraphics *g, Canvas *c, double x, double y);
// The size of utf8 set in font f on one line, as a text layout draws it.
void text_measure(t_jfont *f, const char *utf8, double *width, double *height);

// Box geometry kept by the host.
t_rect box_get_rect(t_object *box);
// Proposes a size; the box's "oksize" may adjust it. Returns the size kept.
t_rect box_resize(t_object *box, double w, double h);
bool box_mousedragdelta(t_object *box);

// Drawing trace: while on, every drawing call of the context records one
// line ("move_to 6 19", "stroke", ...) so tests can check what was drawn.
// A line is the call's name without "jgraphics_" and its numbers rounded to
// 3 decimals without trailing zeros ("nan", "inf" for non-finite ones); calls
// skipped for bad numbers are recorded too, calls on a NULL context are not.
// set_source_jrgba records as "set_source_rgba R G B A", set_source as
// "set_source_pattern"; gradients record "pattern_create_linear X0 Y0 X1 Y1",
// "pattern_add_color_stop_rgba O R G B A", "pattern_add_color_for_proportion P"
// and "pattern_destroy". Layers record "layer_start NAME W H" (rebuilt),
// "layer_cached NAME W H" (still valid), "layer_end NAME", "layer_paint NAME
// X Y" and "layer_invalidate NAME"; a text layout records "textlayout_draw",
// its text in double quotes, then X Y W H. trace_enable(true) starts an
// empty trace; trace_take returns the lines so far and empties it. Any thread.
void trace_enable(bool on);
std::vector<std::string> trace_take();

// Failure injection for tests: the nth sysmem allocation from now fails
// (n >= 1); 0 turns it off.
void sysmem_fail_nth(long n);
// How many sysmem allocations have failed (injected or not) since start:
// a caller that sees it grow across a refused step knows memory ran out.
unsigned long sysmem_failures();

// Symbol binding for named receivers: several objects may be bound to one
// name; messages sent to the symbol's s_thing reach each of them. False, and
// the name as it was, when memory runs out.
bool symbol_bind(t_symbol *s, t_object *o);
void symbol_unbind(t_symbol *s, t_object *o);

} // namespace hostra

namespace hostra {

// The clip filter of a class's attribute (attr_addfilter_clip), for the
// runner's reference page: false when the class has no such attribute or it
// has no filter. attr_clip.cpp.
struct AttrClip {
    double min = 0, max = 0;
    bool use_min = false, use_max = false;
};
bool class_attr_clip(t_class *c, t_symbol *name, AttrClip *out);

} // namespace hostra

namespace hostra {

// Read-only dictionaries over atoms their maker keeps, for handing stored
// data to a box without copying it (the preset blends). A block holds count
// views made at once; each reads like any dictionary, but nothing is copied
// in or freed with it (object atoms included), every change fails with
// ERR_INVALID_PTR, and a clone is an ordinary dictionary. Neither the
// entries nor their atoms are copied: they must outlive the block, and the
// block must outlive every use of its views. Never object_free a view.
// dictionary.cpp.
struct ViewEntry {
    t_symbol *key = nullptr;
    long argc = 0;
    const t_atom *argv = nullptr;
};
struct DictionaryViews;
// count empty views; NULL when memory runs out.
DictionaryViews *dictionary_views_new(long count);
void dictionary_views_free(DictionaryViews *block); // NULL is ignored
// View k (0 <= k < count) reading entries[0 .. n).
t_dictionary *dictionary_view(DictionaryViews *block, long k, const ViewEntry *entries, long n);

} // namespace hostra
