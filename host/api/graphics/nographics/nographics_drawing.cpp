// Drawing calls for a host built without drawing. No context, pattern,
// font or text layout is ever made (the creators return NULL, their
// documented failure), so every call on one does nothing. Any thread.
#include <hostra/graphics.h>

// Parameters stay unnamed because no body reads them, so the NULL that patcherview_get_jgraphics
// and jbox_start_layer give in this build can be passed straight in.
void jgraphics_save(t_jgraphics *) {}
void jgraphics_restore(t_jgraphics *) {}
void jgraphics_set_source_jrgba(t_jgraphics *, const t_jrgba *) {}
void jgraphics_set_source_rgba(t_jgraphics *, double, double, double, double) {}
// Adds no trace line, whereas the drawing build's version traces the call for any non-NULL
// context, even when the pattern is NULL.
void jgraphics_set_source(t_jgraphics *, t_jpattern *) {}
void jgraphics_set_line_width(t_jgraphics *, double) {}
void jgraphics_new_path(t_jgraphics *) {}
void jgraphics_move_to(t_jgraphics *, double, double) {}
void jgraphics_line_to(t_jgraphics *, double, double) {}
void jgraphics_close_path(t_jgraphics *) {}
void jgraphics_rectangle(t_jgraphics *, double, double, double, double) {}
void jgraphics_arc(t_jgraphics *, double, double, double, double, double) {}
void jgraphics_ellipse(t_jgraphics *, double, double, double, double) {}
void jgraphics_stroke(t_jgraphics *) {}
void jgraphics_fill(t_jgraphics *) {}
void jgraphics_rectangle_fill_fast(t_jgraphics *, double, double, double, double) {}
void jgraphics_clip(t_jgraphics *) {}
void jgraphics_translate(t_jgraphics *, double, double) {}
void jgraphics_scale(t_jgraphics *, double, double) {}

// NULL comes back for finite coordinates too; the drawing build gives it only for non-finite ones
// or a failed allocation.
t_jpattern *jgraphics_pattern_create_linear(double, double, double, double) { return nullptr; }
void jgraphics_pattern_add_color_stop_rgba(t_jpattern *, double, double, double, double, double) {}
void jgraphics_pattern_add_color_for_proportion(t_jpattern *, double) {}
void jgraphics_pattern_destroy(t_jpattern *) {}

// Leaves the live count of text_resources.cpp alone, since no font object comes into being.
t_jfont *jfont_create(const char *, long, long, double) { return nullptr; }
void jfont_destroy(t_jfont *) {}
t_jtextlayout *jtextlayout_withbgcolor(t_jgraphics *, const t_jrgba *) { return nullptr; }
void jtextlayout_set(t_jtextlayout *, const char *, t_jfont *, double, double, double, double, long,
                     long)
{
}
void jtextlayout_settextcolor(t_jtextlayout *, const t_jrgba *) {}
void jtextlayout_draw(t_jtextlayout *, t_jgraphics *) {}
// Must not call text_object_destroyed: with no creation counted before it, the count would go from
// 0 to -1.
void jtextlayout_destroy(t_jtextlayout *) {}
