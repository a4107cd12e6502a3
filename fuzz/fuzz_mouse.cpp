// Fuzz target: mouse gestures (the box's internal mouse routines, as the
// host calls them) with positions inside, on the edge of, far outside the
// box and not numbers at all, random modifiers and drag-delta reporting,
// interleaved with edits by message (inactive channels, clickinactive and
// chans among them), resizes to sizes users give boxes, and paints.
//
// Input: per step one byte: low bit the box, the rest the action (a mouse
// event, an edit, a resize or a paint), then the action's payload.
#include "fuzz_support.h"

#include <cmath>

namespace {

enum event {
    mousedown,
    mousedrag,
    mouseup,
    mousemove,
    mouseenter,
    mouseleave,
    mousedoubleclick,
    mousedragdelta,
    event_count
};
const char *const events[event_count] = {"mousedown",        "mousedrag",     "mouseup",
                                         "mousemove",        "mouseenter",    "mouseleave",
                                         "mousedoubleclick", "mousedragdelta"};

// The internal mouse routines, called as the host calls them, looked up
// once per class: the host's listing copies every method, which cost more
// than the gestures themselves.
using mouse_routine = void (*)(void *x, t_object *view, t_pt pt, long modifiers);
void mouse(hostra::app::PatchBox *b, int event, t_pt pt, long mods)
{
    struct ClassRoutines {
        t_class *c;
        mouse_routine routines[event_count];
    };
    static std::vector<ClassRoutines> known;
    t_class *c = object_class(b->object);
    const ClassRoutines *found = nullptr;
    for (const ClassRoutines &k : known)
        if (k.c == c)
            found = &k;
    if (!found) {
        ClassRoutines k{c, {}};
        for (int e = 0; e < event_count; e++)
            k.routines[e] =
                hostra::app::routine_cast<mouse_routine>(hostra::app::class_routine(c, events[e]));
        known.push_back(k);
        found = &known.back();
    }
    if (mouse_routine r = found->routines[event])
        r(b->object, b->view, pt, mods);
}

// A coordinate: mostly inside the box (so gestures hit points), sometimes
// anything at all.
double coordinate(fuzz::Reader &in, double extent)
{
    uint8_t kind = in.u8();
    if (kind < 200)
        return (double)kind / 199.0 * (extent + 8.0) - 4.0;
    return in.number();
}

// A size as users give boxes: large finite sizes fold into 0..1600 pixels
// (a box resized to 8192 x 8192 paints a 256 MB surface each step, which
// finds nothing a 1600-pixel box does not and runs a hundred times slower);
// zero, negative and non-finite sizes pass unchanged.
double user_size(double v) { return std::isfinite(v) && v > 1600 ? std::fmod(v, 1600.0) : v; }

long modifiers(fuzz::Reader &in)
{
    uint8_t m = in.u8();
    return m < 240 ? (long)(m & 15) : (long)in.integer();
}

void run_mouse(const uint8_t *data, size_t size)
{
    fuzz::Boxes boxes;
    fuzz::Reader in(data, size);
    for (int step = 0; step < 512 && !in.done(); step++) {
        uint8_t op = in.u8();
        hostra::app::PatchBox *box = boxes.pick(op);
        uint8_t action = (uint8_t)(op >> 1) % 12;
        t_rect r = hostra::box_get_rect(box->object);
        if (action < 8) {
            int event = action;
            t_pt pt{coordinate(in, r.width), coordinate(in, r.height)};
            long mods = modifiers(in);
            if (event == mousedrag && hostra::box_mousedragdelta(box->object)) {
                // The host reports drags as movements while the box asks.
                event = mousedragdelta;
                t_pt last = box->last_mouse;
                box->last_mouse = pt;
                pt = {pt.x - last.x, pt.y - last.y};
            } else if (event != mousedragdelta) {
                box->last_mouse = pt;
            }
            mouse(box, event, pt, mods);
        } else if (action < 10) {
            t_symbol *sel = fuzz::read_selector(in, box);
            std::vector<t_atom> atoms = in.atoms(6);
            fuzz::send(box->object, sel, atoms);
        } else if (action == 10) {
            double w = user_size(in.number()), h = user_size(in.number());
            hostra::box_resize(box->object, w, h);
        } else {
            fuzz::paint(box);
        }
        // An edit may have sized the box too (patching_rect): fold it back.
        t_rect now = hostra::box_get_rect(box->object);
        if (user_size(now.width) != now.width || user_size(now.height) != now.height)
            hostra::box_resize(box->object, user_size(now.width), user_size(now.height));
        // A step reaches only its own box: the boxes are not connected.
        fuzz::check_box((envel_box *)box->object);
    }
    // A gesture left open ends as the host would end it.
    mouse(boxes.single, mouseup, boxes.single->last_mouse, 0);
    mouse(boxes.multi, mouseup, boxes.multi->last_mouse, 0);
    fuzz::check_all();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    run_mouse(data, size);
    return 0;
}
