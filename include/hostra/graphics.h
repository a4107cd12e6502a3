/* 2-D drawing: a context with paths, strokes, fills, gradients, clipping
 * and transforms, fonts and text layouts, and colour helpers. A context is
 * used by one thread at a time (the user-interface thread during paint).
 * Drawing keeps a sticky status: calls on a context in error do nothing. */
#ifndef HOSTRA_GRAPHICS_H
#define HOSTRA_GRAPHICS_H

#include "box.h"

HOSTRA_BEGIN_C

typedef struct t_jpattern t_jpattern;
typedef struct t_jfont t_jfont;
typedef struct t_jtextlayout t_jtextlayout;

/* ---- state and paths ---- */
HOSTRA_API void jgraphics_save(t_jgraphics *g);
HOSTRA_API void jgraphics_restore(t_jgraphics *g);
HOSTRA_API void jgraphics_set_source_jrgba(t_jgraphics *g, const t_jrgba *c);
HOSTRA_API void jgraphics_set_source_rgba(t_jgraphics *g, double r, double gr, double b, double a);
HOSTRA_API void jgraphics_set_source(t_jgraphics *g, t_jpattern *p);
HOSTRA_API void jgraphics_set_line_width(t_jgraphics *g, double width);
HOSTRA_API void jgraphics_new_path(t_jgraphics *g);
HOSTRA_API void jgraphics_move_to(t_jgraphics *g, double x, double y);
HOSTRA_API void jgraphics_line_to(t_jgraphics *g, double x, double y);
HOSTRA_API void jgraphics_close_path(t_jgraphics *g);
HOSTRA_API void jgraphics_rectangle(t_jgraphics *g, double x, double y, double w, double h);
/* A circular arc around (xc, yc) from angle a1 to a2 (radians, clockwise
 * on screen). */
HOSTRA_API void jgraphics_arc(t_jgraphics *g, double xc, double yc, double radius, double a1,
                              double a2);
/* An ellipse inscribed in the rectangle x, y, w, h. */
HOSTRA_API void jgraphics_ellipse(t_jgraphics *g, double x, double y, double w, double h);
/* Stroke / fill the current path with the source, then clear the path. */
HOSTRA_API void jgraphics_stroke(t_jgraphics *g);
HOSTRA_API void jgraphics_fill(t_jgraphics *g);
/* Fills the rectangle with the source colour at once, leaving the path. */
HOSTRA_API void jgraphics_rectangle_fill_fast(t_jgraphics *g, double x, double y, double w,
                                              double h);
HOSTRA_API void jgraphics_clip(t_jgraphics *g);
HOSTRA_API void jgraphics_translate(t_jgraphics *g, double tx, double ty);
HOSTRA_API void jgraphics_scale(t_jgraphics *g, double sx, double sy);

/* ---- gradients ---- */
/* A linear gradient from (x0, y0) (position 0) to (x1, y1) (position 1).
 * The caller destroys it. NULL on failure. */
HOSTRA_API t_jpattern *jgraphics_pattern_create_linear(double x0, double y0, double x1, double y1);
HOSTRA_API void jgraphics_pattern_add_color_stop_rgba(t_jpattern *p, double offset, double r,
                                                      double g, double b, double a);
/* Adds a stop at position proportion (clamped to 0..1) with the colour the
 * gradient has there from its stops so far, so that the gradient bends at
 * that position. */
HOSTRA_API void jgraphics_pattern_add_color_for_proportion(t_jpattern *p, double proportion);
HOSTRA_API void jgraphics_pattern_destroy(t_jpattern *p);

/* ---- colours ---- */
/* Blends c1 over c2 (c1 with its alpha, the result opaque where c2 is). */
HOSTRA_API void jgraphics_jrgba_overlay(const t_jrgba *c1, const t_jrgba *c2, t_jrgba *out);
/* A colour that stands out against c: c moved towards white when c is dark
 * and towards black when it is light, by amount (0..1); alpha kept. */
HOSTRA_API void jgraphics_jrgba_contrasting(const t_jrgba *c, double amount, t_jrgba *out);
/* The host's box colour palette: index 1..16. Out-of-range indexes give the
 * first colour. */
HOSTRA_API void set_jrgba_from_boxcolor_index(long index, t_jrgba *c);
/* Setters for colour attributes: take 4 numbers (red, green, blue, alpha;
 * alpha 1 when only 3 are given), each clamped to 0..1. */
HOSTRA_API t_err jgraphics_attr_setrgba(void *x, t_object *attr, long argc, t_atom *argv);
/* For the alias of a style colour: sets the attribute it aliases. */
HOSTRA_API t_err jgraphics_attr_setrgb_alias(void *x, t_object *attr, long argc, t_atom *argv);

/* ---- geometry tests ---- */
/* Non-zero when p lies in r (edges included). */
HOSTRA_API long jgraphics_ptinrect(t_pt p, t_rect r);
/* The same test on rectangles whose y runs upwards (lower-left corner at
 * r.x, r.y). */
HOSTRA_API long qd_TPtInTRect(t_pt p, t_rect r);
/* Non-zero when the segment from (x1, y1) to (x2, y2) crosses or touches r. */
HOSTRA_API long jgraphics_line_intersects_rect(double x1, double y1, double x2, double y2,
                                               t_rect r);

/* ---- text ---- */
/* slant 0 normal, 1 italic; weight 0 normal, 1 bold. NULL on failure. */
HOSTRA_API t_jfont *jfont_create(const char *family, long slant, long weight, double size);
HOSTRA_API void jfont_destroy(t_jfont *f);
/* A text layout for g that draws on background bg (bg may be NULL). */
HOSTRA_API t_jtextlayout *jtextlayout_withbgcolor(t_jgraphics *g, const t_jrgba *bg);
/* jtextlayout_set's justification: at most one bit per axis; without a
 * bit on an axis the text sits at the left or at the top. */
enum {
    TEXTLAYOUT_LEFT = 1,
    TEXTLAYOUT_RIGHT = 2,
    TEXTLAYOUT_HCENTER = 4,
    TEXTLAYOUT_TOP = 8,
    TEXTLAYOUT_BOTTOM = 16,
    TEXTLAYOUT_VCENTER = 32
};
/* jtextlayout_set's flags: one line, cut at the box's right edge. */
enum { TEXTLAYOUT_ONE_LINE = 1 };
/* Sets the UTF-8 text, font and box, with the justification and flags
 * above (justification 1 = left and top). */
HOSTRA_API void jtextlayout_set(t_jtextlayout *tl, const char *utf8, t_jfont *f, double x, double y,
                                double w, double h, long justification, long flags);
HOSTRA_API void jtextlayout_settextcolor(t_jtextlayout *tl, const t_jrgba *c);
HOSTRA_API void jtextlayout_draw(t_jtextlayout *tl, t_jgraphics *g);
HOSTRA_API void jtextlayout_destroy(t_jtextlayout *tl);

HOSTRA_END_C

#endif
