// Box geometry and the small box services: redraw requests, drag-delta
// mode, fonts from the box's font attributes, the host-side rectangle and
// resize (with the box's "oksize"), cursors and the inspector. Main thread,
// except jbox_redraw, which any thread may call.
#include "api/attributes/attr_record.h"
#include "api/objects/box_geometry.h"
#include "api/system/host_record.h"

#include <cmath>

namespace hostra {
namespace {

// Keeps a box's rectangle within sound limits and answers small per-box queries from its BoxRecord
// or its font attributes. Geometry changes go through box_set_rect, which cleans the proposal, may
// consult the box, and writes both stored copies; box_resize adds a redraw when the kept size
// differs from the old one. Functions that need the record do nothing, or return zeros or false,
// when box_record finds none.
double side(double v, double fallback)
{
    if (!std::isfinite(v))
        v = std::isfinite(fallback) ? fallback : 1;
    return v < 1 ? 1 : (v > box_max_side ? box_max_side : v);
}

double coordinate(double v) { return std::isfinite(v) ? v : 0; }

using oksize_routine = long (*)(void *, t_rect *);

} // namespace

t_rect rect_sane(t_rect r, const t_rect &fallback)
{
    return t_rect{coordinate(r.x), coordinate(r.y), side(r.width, fallback.width),
                  side(r.height, fallback.height)};
}

t_rect box_set_rect(t_object *box, t_rect r, bool ask_oksize)
{
    BoxRecord *rec = box_record(box);
    if (!rec)
        return t_rect{0, 0, 0, 0};
    // A non-finite width or height falls back to the stored one, so a bad request leaves that side
    // as it was.
    r = rect_sane(r, rec->rect);
    if (ask_oksize) {
        if (method m = object_getmethod(box, gensym("oksize"))) {
            t_rect proposed = r;
            routine_cast<oksize_routine>(m)(box, &proposed);
            // Only the size is taken from the routine's answer; x and y stay as they were before
            // the call. The answer is limited again, since the routine may write any number: a
            // width of 9000 becomes 8192, and NaN becomes the width just proposed.
            r = rect_sane(t_rect{r.x, r.y, proposed.width, proposed.height}, r);
        }
    }
    rec->rect = r;
    reinterpret_cast<t_jbox *>(box)->b_patching_rect = r;
    return r;
}

t_rect box_get_rect(t_object *box)
{
    BoxRecord *rec = box_record(box);
    return rec ? rec->rect : t_rect{0, 0, 0, 0};
}

t_rect box_resize(t_object *box, double w, double h)
{
    BoxRecord *rec = box_record(box);
    if (!rec)
        return t_rect{0, 0, 0, 0};
    t_rect before = rec->rect;
    t_rect kept = box_set_rect(box, t_rect{before.x, before.y, w, h}, true);
    // Compares what was kept, not what was asked: a box whose routine holds it at 100 by 22
    // requests no redraw when 300 by 22 is proposed.
    if (kept.width != before.width || kept.height != before.height)
        jbox_redraw(reinterpret_cast<t_jbox *>(box));
    return kept;
}

bool box_mousedragdelta(t_object *box)
{
    BoxRecord *rec = box_record(box);
    return rec && rec->dragdelta;
}

} // namespace hostra

using namespace hostra;

void jbox_redraw(t_jbox *b)
{
    BoxRecord *rec = box_record(b);
    if (!rec)
        return;
    check_no_lock_held("jbox_redraw", &b->b_ob);
    // Counted before the ready test, so requests made during setup show in the count too.
    ++rec->redraws;
    // Until the box is ready nothing shows it, so there is nothing to repaint.
    if (rec->ready)
        report_redraw(&b->b_ob);
}

void jbox_set_mousedragdelta(t_object *b, long state)
{
    if (BoxRecord *rec = box_record(b))
        rec->dragdelta = state != 0;
}

t_symbol *jbox_get_fontname(t_object *b)
{
    long argc = 0;
    t_atom *argv = nullptr;
    t_symbol *s = gensym("");
    if (object_attr_getvalueof(b, gensym("fontname"), &argc, &argv) == ERR_NONE && argc > 0)
        s = atom_getsym(argv);
    sysmem_freeptr(argv);
    return s == gensym("") ? gensym("Sans") : s;
}

// fontface: 0 regular, 1 bold, 2 italic, 3 bold italic.
long jbox_get_font_slant(t_object *b)
{
    // The face is tested bit by bit: 3 gives slant 1 here and weight 1 below, while 1 gives slant
    // 0.
    return (object_attr_getlong(b, gensym("fontface")) & 2) ? 1 : 0;
}

long jbox_get_font_weight(t_object *b)
{
    return (object_attr_getlong(b, gensym("fontface")) & 1) ? 1 : 0;
}

double jbox_get_fontsize(t_object *b)
{
    double size = object_attr_getfloat(b, gensym("fontsize"));
    return std::isfinite(size) && size > 0 ? size : 10.0;
}

void jmouse_setcursor(t_object *, t_object *box, long cursor) { report_cursor(box, cursor); }

void inspector_open(t_object *, t_object *, long) {}
