// The mouse in the window. In the locked (run) mode it goes to the box under
// the pointer in box coordinates, with the host's modifier bits; a pressed
// box keeps the mouse until the release, in drag-delta mode with relative
// motion; each press to release is one undo step. In edit mode presses go
// to window_edit.cpp. The wheel scrolls the canvas; the inspector takes
// clicks on its rows.
#ifdef HOSTRA_WINDOW

#include "window_frame.h"

#include <algorithm>
#include <cmath>

namespace hostra::tool {
namespace {

using mouse_routine = void (*)(void *x, t_object *view, t_pt pt, long modifiers);

// The host's modifier bits: shift 2, alt (option) 8, and the command key 1,
// which is Ctrl except on macOS, where Ctrl is the host's control key 4.
long host_modifiers(Uint16 mods)
{
    long bits = 0;
    if (mods & KMOD_SHIFT)
        bits |= eShiftKey;
#ifdef __APPLE__
    if (mods & KMOD_GUI)
        bits |= eCommandKey;
    if (mods & KMOD_CTRL)
        bits |= eControlKey;
#else
    if (mods & KMOD_CTRL)
        bits |= eCommandKey;
#endif
    if (mods & KMOD_ALT)
        bits |= eAltKey;
    return bits;
}

SDL_SystemCursor system_cursor(long shape)
{
    switch (shape) {
    case JMOUSE_CURSOR_IBEAM:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case JMOUSE_CURSOR_CROSSHAIR:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case JMOUSE_CURSOR_POINTINGHAND:
        return SDL_SYSTEM_CURSOR_HAND;
    case JMOUSE_CURSOR_RESIZE_UPDOWN:
        return SDL_SYSTEM_CURSOR_SIZENS;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

void Window::handle(const SDL_Event &e)
{
    switch (e.type) {
    case SDL_QUIT:
        request_quit();
        break;
    case SDL_MOUSEMOTION:
        if (!replaying_ || e.motion.which == replay_mouse_id)
            handle_motion(e.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!replaying_ || e.button.which == replay_mouse_id)
            handle_button(e.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        if (!replaying_ || e.wheel.which == replay_mouse_id)
            handle_wheel(e.wheel);
        break;
    case SDL_WINDOWEVENT:
        handle_window(e.window);
        break;
    case SDL_KEYDOWN:
        handle_key(e.key);
        break;
    case SDL_TEXTINPUT:
        handle_text(e.text.text);
        break;
    default:
        break;
    }
}

// ---- mouse -------------------------------------------------------------

// The topmost box (the last drawn) whose rectangle holds the window point;
// none outside the canvas.
app::PatchBox *Window::box_at(double x, double y) const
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

t_pt Window::box_point(app::PatchBox *box, double x, double y) const
{
    t_rect r = box_get_rect(box->object);
    return t_pt{x + scroll_x_ - r.x, y + scroll_y_ - r.y};
}

// A box without a routine for the event ignores it.
void Window::deliver(app::PatchBox *box, const char *routine, t_pt pt, long mods)
{
    if (std::string(routine) != "mousedragdelta")
        box->last_mouse = pt;
    if (auto m = app::routine_cast<mouse_routine>(
            app::class_routine(object_class(box->object), routine)))
        m(box->object, box->view, pt, mods);
}

void Window::hover(app::PatchBox *box, double x, double y, long mods)
{
    if (mode_ == Mode::edit)
        box = nullptr; // boxes do not see the mouse while they are edited
    if (box != hovered_) {
        if (hovered_)
            deliver(hovered_, "mouseleave", box_point(hovered_, x, y), mods);
        hovered_ = box;
        if (box)
            deliver(box, "mouseenter", box_point(box, x, y), mods);
        else
            apply_cursor(JMOUSE_CURSOR_ARROW);
    }
    if (box)
        deliver(box, "mousemove", box_point(box, x, y), mods);
}

// The inlet or outlet under the window point, shown with its assist text.
void Window::update_hover_port(double x, double y)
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

void Window::handle_motion(const SDL_MouseMotionEvent &e)
{
    long mods = e.which == replay_mouse_id ? replay_mods_ : host_modifiers(SDL_GetModState());
    if (pressed_ && box_mousedragdelta(pressed_->object)) {
        // In relative mode the pointer stays put and only the movement counts.
        pointer_x_ += e.xrel;
        pointer_y_ += e.yrel;
        deliver(pressed_, "mousedragdelta", t_pt{double(e.xrel), double(e.yrel)}, mods);
        update_relative_mode();
        return;
    }
    pointer_x_ = e.x;
    pointer_y_ = e.y;
    if (pressed_) {
        deliver(pressed_, "mousedrag", box_point(pressed_, e.x, e.y), mods);
        update_relative_mode();
        return;
    }
    if (edit_.kind != EditKind::none) {
        edit_drag(e.x, e.y);
        return;
    }
    update_hover_port(e.x, e.y);
    hover(box_at(e.x, e.y), e.x, e.y, mods);
}

void Window::handle_button(const SDL_MouseButtonEvent &e, bool down)
{
    if (e.button != SDL_BUTTON_LEFT)
        return;
    long mods = e.which == replay_mouse_id ? replay_mods_ : host_modifiers(SDL_GetModState());
    if (!relative_) {
        pointer_x_ = e.x;
        pointer_y_ = e.y;
    }
    if (!down) {
        if (edit_.kind != EditKind::none) {
            edit_release(e.x, e.y);
            return;
        }
        if (!pressed_)
            return;
        app::PatchBox *box = pressed_;
        deliver(box, "mouseup", box_point(box, pointer_x_, pointer_y_), mods);
        pressed_ = nullptr;
        update_relative_mode();
        SDL_CaptureMouse(SDL_FALSE);
        edit_commit(box->name + ": mouse edit");
        // The release may leave the pointer over another box.
        hover(box_at(pointer_x_, pointer_y_), pointer_x_, pointer_y_, mods);
        return;
    }
    if (pressed_ || edit_.kind != EditKind::none)
        return; // a second press while one is held
    if (overlay_ == Overlay::save_prompt) {
        for (const auto &[rect, key] : prompt_hits_)
            if (rect.contains(e.x, e.y)) {
                handle_overlay_key(key);
                return;
            }
        return; // elsewhere the prompt keeps the window
    }
    if (overlay_ == Overlay::shortcuts) {
        overlay_ = Overlay::none;
        frame_dirty_ = true;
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
        edit_press(e.x, e.y, e.clicks >= 2);
        return;
    }
    app::PatchBox *box = box_at(e.x, e.y);
    if (!box)
        return;
    select(box);
    if (box != hovered_)
        hover(box, e.x, e.y, mods);
    edit_begin();
    pressed_ = box;
    SDL_CaptureMouse(SDL_TRUE);
    t_pt pt = box_point(box, e.x, e.y);
    deliver(box, "mousedown", pt, mods);
    if (e.clicks >= 2 && pressed_ == box)
        deliver(box, "mousedoubleclick", pt, mods);
    update_relative_mode();
}

// The wheel scrolls the canvas (Shift: sideways), the console over the
// strip, the inspector's rows over the inspector.
void Window::handle_wheel(const SDL_MouseWheelEvent &e)
{
    int x = 0, y = 0;
    if (replaying_) {
        x = static_cast<int>(pointer_x_);
        y = static_cast<int>(pointer_y_);
    } else {
        SDL_GetMouseState(&x, &y);
    }
    int dx = e.x, dy = e.y;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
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
        double most = std::max(0.0, inspector_height_ - (panel.height - console_line_height - 4));
        inspector_scroll_ = std::clamp(inspector_scroll_ - dy * 3 * console_line_height, 0.0, most);
        frame_dirty_ = true;
        return;
    }
    bool sideways = (SDL_GetModState() & KMOD_SHIFT) || (replaying_ && (replay_mods_ & eShiftKey));
    if (sideways && dx == 0) {
        dx = dy;
        dy = 0;
    }
    scroll_by(-dx * 40.0, -dy * 40.0);
}

// The canvas reaches from the origin to the farthest box plus a margin (or
// to where it is scrolled to now, whichever is larger on each side).
void Window::clamp_scroll()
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

void Window::scroll_by(double dx, double dy)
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
void Window::end_gesture()
{
    if (edit_.kind != EditKind::none)
        edit_release(pointer_x_, pointer_y_);
    if (!pressed_)
        return;
    app::PatchBox *box = pressed_;
    deliver(box, "mouseup", box_point(box, pointer_x_, pointer_y_), 0);
    pressed_ = nullptr;
    update_relative_mode();
    SDL_CaptureMouse(SDL_FALSE);
    edit_commit(box->name + ": mouse edit");
}

void Window::update_relative_mode()
{
    bool wanted = pressed_ && box_mousedragdelta(pressed_->object);
    if (wanted == relative_)
        return;
    // Where relative mode is not available the positions still give the
    // movements, so a failure changes nothing else.
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
    relative_ = wanted;
}

void Window::apply_cursor(long shape)
{
    if (shape == cursor_shape_)
        return;
    cursor_shape_ = shape;
    if (shape == JMOUSE_CURSOR_NONE) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Cursor *&cursor = cursors_[shape];
    if (!cursor)
        cursor = SDL_CreateSystemCursor(system_cursor(shape));
    if (cursor)
        SDL_SetCursor(cursor);
}

// ---- window --------------------------------------------------------------

void Window::handle_window(const SDL_WindowEvent &e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        width_ = e.data1 > 0 ? e.data1 : 0;
        height_ = e.data2 > 0 ? e.data2 : 0;
        clamp_scroll();
        frame_dirty_ = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        frame_dirty_ = true;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        if (!pressed_ && hovered_) {
            deliver(hovered_, "mouseleave", box_point(hovered_, pointer_x_, pointer_y_), 0);
            hovered_ = nullptr;
            apply_cursor(JMOUSE_CURSOR_ARROW);
        }
        if (hover_port_.box) {
            hover_port_ = Port{};
            frame_dirty_ = true;
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!replaying_)
            end_gesture();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        request_quit();
        break;
    default:
        break;
    }
}

} // namespace hostra::tool

#endif
