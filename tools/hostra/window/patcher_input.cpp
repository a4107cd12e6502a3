// The mouse in the window. In the locked (run) mode it goes to the box under
// the pointer in box coordinates, with the host's modifier bits; a pressed
// box keeps the mouse until the release, in drag-delta mode as the
// movements between the absolute positions; each press to release is one
// undo step. In edit mode presses go
// to window_edit.cpp. The wheel scrolls the canvas; the inspector takes
// clicks on its rows.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace hostra::tool {
namespace {

using mouse_routine = void (*)(void *x, t_object *view, t_pt pt, long modifiers);

} // namespace

void Patcher::handle(const Event &e)
{
    using Kind = Event::Kind;
    if (e.kind != Kind::text && e.kind != Kind::key && e.kind != Kind::pointer_move)
        swallow_key_ = 0;
    switch (e.kind) {
    case Kind::pointer_move:
        handle_motion(e);
        break;
    case Kind::pointer_down:
    case Kind::pointer_up:
        handle_button(e, e.kind == Kind::pointer_down);
        break;
    case Kind::pointer_leave:
        handle_leave();
        break;
    case Kind::wheel:
        handle_wheel(e);
        break;
    case Kind::key:
        handle_key(e);
        break;
    case Kind::text:
        handle_text(e);
        break;
    case Kind::resize:
        width_ = e.x > 0 ? static_cast<int>(e.x) : 0;
        height_ = e.y > 0 ? static_cast<int>(e.y) : 0;
        clamp_scroll();
        frame_dirty_ = true;
        break;
    case Kind::expose:
        frame_dirty_ = true;
        break;
    case Kind::focus_lost:
        if (!replaying_)
            end_gesture();
        break;
    case Kind::close:
        request_quit();
        break;
    }
}

// ---- mouse -------------------------------------------------------------

// The topmost box (the last drawn) whose rectangle holds the window point;
// none outside the canvas.
app::PatchBox *Patcher::box_at(double x, double y) const
{
    if (!layout().canvas.contains(x, y))
        return nullptr;
    double cx = x + scroll_x_, cy = y + scroll_y_;
    const auto &boxes = runner_.patch().boxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        t_rect r = box_get_rect((*it)->object);
        if (cx >= r.x && cx < r.x + r.width && cy >= r.y && cy < r.y + r.height)
            return it->get();
    }
    return nullptr;
}

t_pt Patcher::box_point(app::PatchBox *box, double x, double y) const
{
    t_rect r = box_get_rect(box->object);
    return t_pt{x + scroll_x_ - r.x, y + scroll_y_ - r.y};
}

// The mouse routines of a class, looked up by name once per class.
const Patcher::MouseRoutines &Patcher::mouse_routines(t_class *c)
{
    auto it = mouse_routines_.find(c);
    if (it != mouse_routines_.end())
        return it->second;
    static const char *const names[] = {"mousedown",  "mousedrag",  "mouseup",
                                        "mousemove",  "mouseenter", "mouseleave",
                                        "mousedoubleclick", "mousedragdelta"};
    static_assert(std::size(names) == static_cast<size_t>(MouseRoutine::count));
    MouseRoutines found{};
    for (const hostra::MethodInfo &m : hostra::class_methods(c))
        for (size_t i = 0; i < std::size(names); i++)
            if (m.name == gensym(names[i]))
                found[i] = m.fn;
    return mouse_routines_.emplace(c, found).first->second;
}

using key_routine = long (*)(void *x, t_object *view, long keycode, long modifiers,
                            long textcharacter);

method Patcher::key_routine_of(app::PatchBox *box)
{
    t_class *c = object_class(box->object);
    auto it = key_routines_.find(c);
    if (it == key_routines_.end())
        it = key_routines_.emplace(c, app::class_routine(c, "key")).first;
    return it->second;
}

// Hands a key to the box that has the keyboard; true when it took it. A
// key a box takes may send, so it is an edit as any other.
bool Patcher::deliver_key(long code, long mods)
{
    if (!keyboard_box_ || mode_ != Mode::run || pressed_)
        return false;
    auto routine = app::routine_cast<key_routine>(key_routine_of(keyboard_box_));
    if (!routine)
        return false;
    app::PatchBox *box = keyboard_box_;
    edit_begin();
    bool taken = routine(box->object, box->view, code, mods, code) != 0;
    forget_missing_boxes();
    edit_commit(box->name + ": typing");
    return taken;
}

// A box without a routine for the event ignores it.
void Patcher::deliver(app::PatchBox *box, MouseRoutine routine, t_pt pt, long mods)
{
    if (routine != MouseRoutine::drag_delta)
        box->last_mouse = pt;
    method fn = mouse_routines(object_class(box->object))[static_cast<size_t>(routine)];
    if (auto m = app::routine_cast<mouse_routine>(fn))
        m(box->object, box->view, pt, mods);
}

void Patcher::hover(app::PatchBox *box, double x, double y, long mods)
{
    if (mode_ == Mode::edit)
        box = nullptr; // boxes do not see the mouse while they are edited
    if (box != hovered_) {
        if (hovered_)
            deliver(hovered_, MouseRoutine::leave, box_point(hovered_, x, y), mods);
        hovered_ = box;
        if (box)
            deliver(box, MouseRoutine::enter, box_point(box, x, y), mods);
        else
            apply_cursor(JMOUSE_CURSOR_ARROW);
    }
    if (box)
        deliver(box, MouseRoutine::move, box_point(box, x, y), mods);
}

// The inlet or outlet under the window point, shown with its assist text.
void Patcher::update_hover_port(double x, double y)
{
    Port port;
    if (layout().canvas.contains(x, y)) {
        double cx = x + scroll_x_, cy = y + scroll_y_;
        const auto &boxes = runner_.patch().boxes();
        for (auto it = boxes.rbegin(); it != boxes.rend() && !port.box; ++it) {
            t_rect r = box_get_rect((*it)->object);
            Rect rect{r.x, r.y, r.width, r.height};
            if (!Rect{r.x - port_grab, r.y - port_grab, r.width + 2 * port_grab,
                      r.height + 2 * port_grab}
                     .contains(cx, cy))
                continue;
            long outlets = hostra::object_outlet_count((*it)->object);
            long index = port_at(rect, outlets, true, cx, cy);
            if (index >= 0) {
                port = Port{it->get(), index, true};
            } else if ((index = port_at(rect, 1, false, cx, cy)) >= 0) {
                port = Port{it->get(), index, false};
            } else if (rect.contains(cx, cy)) {
                break; // the topmost box covers the ports below it
            }
        }
    }
    if (port.box != hover_port_.box || port.index != hover_port_.index ||
        port.outlet != hover_port_.outlet) {
        hover_port_ = port;
        frame_dirty_ = true;
    }
}

void Patcher::handle_motion(const Event &e)
{
    long mods = e.mods;
    if (pressed_ && box_mousedragdelta(pressed_->object)) {
        // The box asked for movements: each is the step from the last
        // position seen, so any pointer that reports positions bends.
        double dx = e.x - pointer_x_, dy = e.y - pointer_y_;
        pointer_x_ = e.x;
        pointer_y_ = e.y;
        if (dx != 0 || dy != 0)
            deliver(pressed_, MouseRoutine::drag_delta, t_pt{dx, dy}, mods);
        return;
    }
    pointer_x_ = e.x;
    pointer_y_ = e.y;
    if (pressed_) {
        deliver(pressed_, MouseRoutine::drag, box_point(pressed_, e.x, e.y), mods);
        return;
    }
    if (edit_.kind != EditKind::none) {
        edit_drag(e.x, e.y);
        return;
    }
    update_hover_port(e.x, e.y);
    hover(box_at(e.x, e.y), e.x, e.y, mods);
}

void Patcher::handle_button(const Event &e, bool down)
{
    pointer_x_ = e.x;
    pointer_y_ = e.y;
    if (down)
        handle_press(e);
    else
        handle_release(e);
}

// A release ends the edit gesture, or the box's press: the box gets its
// release and the edit is committed as one undo step.
void Patcher::handle_release(const Event &e)
{
    if (edit_.kind != EditKind::none) {
        edit_release(e.x, e.y);
        return;
    }
    if (!pressed_)
        return;
    app::PatchBox *box = pressed_;
    deliver(box, MouseRoutine::up, box_point(box, pointer_x_, pointer_y_), e.mods);
    pressed_ = nullptr;
    if (platform_)
        platform_->capture_pointer(false);
    edit_commit(box->name + ": mouse edit");
    // The release may leave the pointer over another box.
    hover(box_at(pointer_x_, pointer_y_), pointer_x_, pointer_y_, e.mods);
}

// A press goes to the open overlay, else the inspector, else (over the
// canvas) the edit gestures in edit mode or the box under it when locked.
void Patcher::handle_press(const Event &e)
{
    if (pressed_ || edit_.kind != EditKind::none)
        return; // a second press while one is held
    if (overlay_ != Overlay::none) {
        overlay_press(e.x, e.y);
        return;
    }
    Layout l = layout();
    if (inspector_shown_ && l.inspector.contains(e.x, e.y)) {
        inspector_click(e.x, e.y);
        return;
    }
    if (!l.canvas.contains(e.x, e.y))
        return;
    if (mode_ == Mode::edit) {
        keyboard_box_ = nullptr;
        edit_press(e.x, e.y, e.clicks >= 2, e.mods);
        return;
    }
    press_box(e);
}

// The save prompt takes clicks on its buttons only and keeps the window
// elsewhere; the shortcuts page closes on any click; the menu sets the
// attribute of the item clicked and closes.
void Patcher::overlay_press(double x, double y)
{
    if (overlay_ == Overlay::save_prompt) {
        for (const auto &[rect, key] : prompt_hits_)
            if (rect.contains(x, y)) {
                handle_overlay_key(key);
                return;
            }
        return;
    }
    if (overlay_ == Overlay::shortcuts) {
        overlay_ = Overlay::none;
        frame_dirty_ = true;
        return;
    }
    if (overlay_ == Overlay::menu) {
        overlay_ = Overlay::none;
        frame_dirty_ = true;
        for (size_t i = 0; i < menu_.rects.size(); i++)
            if (menu_.rects[i].contains(x, y)) {
                set_attribute_from_inspector(menu_.attr, menu_.values[i]);
                return;
            }
    }
}

// A locked press on the canvas: the box under the pointer is selected,
// holds the pointer until the release and gets its press (and a double
// click on the second click).
void Patcher::press_box(const Event &e)
{
    app::PatchBox *box = box_at(e.x, e.y);
    // A locked click gives the keyboard to a box that takes keys (a number
    // box's typed value), and takes it back anywhere else.
    keyboard_box_ = box && key_routine_of(box) ? box : nullptr;
    if (!box)
        return;
    select(box);
    if (box != hovered_)
        hover(box, e.x, e.y, e.mods);
    edit_begin();
    pressed_ = box;
    if (platform_)
        platform_->capture_pointer(true);
    t_pt pt = box_point(box, e.x, e.y);
    deliver(box, MouseRoutine::down, pt, e.mods);
    if (e.clicks >= 2 && pressed_ == box)
        deliver(box, MouseRoutine::double_click, pt, e.mods);
}

// The wheel scrolls the canvas (Shift: sideways), the console over the
// strip, the inspector's rows over the inspector.
void Patcher::handle_wheel(const Event &e)
{
    double x = e.x, y = e.y;
    int dx = static_cast<int>(std::lround(std::clamp(e.dx, -1e6, 1e6)));
    int dy = static_cast<int>(std::lround(std::clamp(e.dy, -1e6, 1e6)));
    if (overlay_ == Overlay::shortcuts) {
        if (dy > 0)
            shortcuts_scroll_ -= std::min(shortcuts_scroll_, static_cast<size_t>(dy) * 3);
        else
            shortcuts_scroll_ += static_cast<size_t>(-static_cast<long>(dy)) * 3;
        frame_dirty_ = true;
        return;
    }
    if (layout().strip.contains(x, y)) {
        if (dy > 0)
            console_scroll_ += static_cast<size_t>(dy) * 3;
        else
            console_scroll_ -= std::min(console_scroll_, static_cast<size_t>(-dy) * 3);
        frame_dirty_ = true;
        return;
    }
    Rect panel = layout().inspector;
    if (inspector_shown_ && panel.contains(x, y)) {
        // Whole rows at a time, as far as the last one comes into view.
        size_t most = inspector_most_scroll_;
        long step = -3L * dy;
        long next = static_cast<long>(inspector_scroll_) + step;
        inspector_scroll_ = static_cast<size_t>(std::clamp(next, 0L, static_cast<long>(most)));
        frame_dirty_ = true;
        return;
    }
    bool sideways = (e.mods & eShiftKey) != 0;
    if (sideways && dx == 0) {
        dx = dy;
        dy = 0;
    }
    scroll_by(-dx * 40.0, -dy * 40.0);
}

// The canvas reaches from the origin to the farthest box plus a margin (or
// to where it is scrolled to now, whichever is larger on each side).
void Patcher::clamp_scroll()
{
    Layout l = layout();
    double right = 0, bottom = 0;
    for (const auto &box : runner_.patch().boxes()) {
        t_rect r = box_get_rect(box->object);
        right = std::max(right, r.x + r.width + 40);
        bottom = std::max(bottom, r.y + r.height + 40);
    }
    scroll_x_ = std::clamp(scroll_x_, 0.0, std::max(0.0, right - l.canvas.width));
    scroll_y_ = std::clamp(scroll_y_, 0.0, std::max(0.0, bottom - l.canvas.height));
}

void Patcher::scroll_by(double dx, double dy)
{
    double x = scroll_x_, y = scroll_y_;
    scroll_x_ += dx;
    scroll_y_ += dy;
    clamp_scroll();
    if (x != scroll_x_ || y != scroll_y_) {
        frame_dirty_ = true;
        update_hover_port(pointer_x_, pointer_y_);
    }
}

// Ends a gesture the user cannot finish (the window closes or loses the
// mouse): the box gets its release where the pointer was last seen.
void Patcher::end_gesture()
{
    if (edit_.kind != EditKind::none)
        edit_release(pointer_x_, pointer_y_);
    if (!pressed_)
        return;
    app::PatchBox *box = pressed_;
    deliver(box, MouseRoutine::up, box_point(box, pointer_x_, pointer_y_), 0);
    pressed_ = nullptr;
    if (platform_)
        platform_->capture_pointer(false);
    edit_commit(box->name + ": mouse edit");
}

void Patcher::apply_cursor(long shape)
{
    if (shape == cursor_shape_)
        return;
    cursor_shape_ = shape;
    if (platform_)
        platform_->set_cursor(shape);
}

void Patcher::handle_leave()
{
    if (!pressed_ && hovered_) {
        deliver(hovered_, MouseRoutine::leave, box_point(hovered_, pointer_x_, pointer_y_), 0);
        hovered_ = nullptr;
        apply_cursor(JMOUSE_CURSOR_ARROW);
    }
    if (hover_port_.box) {
        hover_port_ = Port{};
        frame_dirty_ = true;
    }
}

} // namespace hostra::tool

#endif
