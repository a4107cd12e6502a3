// Mouse and keyboard in the window. The mouse goes to the box under the
// pointer in box coordinates, with the host's modifier bits; a pressed box
// keeps the mouse until the release, in drag-delta mode with relative
// motion. Keys: Ctrl+S save, Ctrl+Z / Ctrl+Shift+Z undo / redo, Tab next
// box, Return sends the entry line to the selected box, Esc quits.
#ifdef HOSTRA_WINDOW

#include "window_frame.h"

#include "app/patch_file.h"

#include <sstream>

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

bool shortcut_key(Uint16 mods) { return (mods & (KMOD_CTRL | KMOD_GUI)) != 0; }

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

// A box name as one quoted script word, so that no name reads as a command.
std::string quoted(const std::string &name)
{
    std::string word = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\')
            word += '\\';
        word += c;
    }
    return word + '"';
}

// Backspace takes one whole UTF-8 character.
void erase_last_character(std::string *text)
{
    while (!text->empty()) {
        unsigned char c = static_cast<unsigned char>(text->back());
        text->pop_back();
        if ((c & 0xc0) != 0x80)
            break;
    }
}

} // namespace

void Window::note(const std::string &text)
{
    notes_ << "window: " << text << '\n';
    notes_.flush();
    frame_dirty_ = true;
}

void Window::handle(const SDL_Event &e)
{
    switch (e.type) {
    case SDL_QUIT:
        end_gesture();
        quit_ = true;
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

// The topmost box (the last drawn) whose rectangle holds the point; none in
// the console strip.
app::PatchBox *Window::box_at(double x, double y) const
{
    if (y >= content_height())
        return nullptr;
    const auto &boxes = runner_.patch().boxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        t_rect r = box_get_rect((*it)->object);
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
            return it->get();
    }
    return nullptr;
}

t_pt Window::box_point(app::PatchBox *box, double x, double y) const
{
    t_rect r = box_get_rect(box->object);
    return t_pt{x - r.x, y - r.y};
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
        if (!pressed_)
            return;
        app::PatchBox *box = pressed_;
        deliver(box, "mouseup", box_point(box, pointer_x_, pointer_y_), mods);
        pressed_ = nullptr;
        update_relative_mode();
        SDL_CaptureMouse(SDL_FALSE);
        history_.commit(box->object);
        // The release may leave the pointer over another box.
        hover(box_at(pointer_x_, pointer_y_), pointer_x_, pointer_y_, mods);
        return;
    }
    if (pressed_)
        return; // a second press while one is held
    app::PatchBox *box = box_at(e.x, e.y);
    if (!box)
        return;
    if (box != selected_) {
        selected_ = box;
        frame_dirty_ = true;
    }
    if (box != hovered_)
        hover(box, e.x, e.y, mods);
    history_.begin(box->object);
    pressed_ = box;
    SDL_CaptureMouse(SDL_TRUE);
    t_pt pt = box_point(box, e.x, e.y);
    deliver(box, "mousedown", pt, mods);
    if (e.clicks >= 2 && pressed_ == box)
        deliver(box, "mousedoubleclick", pt, mods);
    update_relative_mode();
}

// Ends a gesture the user cannot finish (the window closes or loses the
// mouse): the box gets its release where the pointer was last seen.
void Window::end_gesture()
{
    if (!pressed_)
        return;
    app::PatchBox *box = pressed_;
    deliver(box, "mouseup", box_point(box, pointer_x_, pointer_y_), 0);
    pressed_ = nullptr;
    update_relative_mode();
    SDL_CaptureMouse(SDL_FALSE);
    history_.commit(box->object);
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
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!replaying_)
            end_gesture();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        end_gesture();
        quit_ = true;
        break;
    default:
        break;
    }
}

// ---- keyboard --------------------------------------------------------------

void Window::handle_key(const SDL_KeyboardEvent &e)
{
    Uint16 mods = e.keysym.mod;
    SDL_Keycode key = e.keysym.sym;
    if (key == SDLK_ESCAPE) {
        end_gesture();
        quit_ = true;
    } else if (shortcut_key(mods) && key == SDLK_s) {
        save();
    } else if (shortcut_key(mods) && key == SDLK_z) {
        undo_redo((mods & KMOD_SHIFT) != 0);
    } else if (shortcut_key(mods) && key == SDLK_y) {
        undo_redo(true);
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        send_entry();
    } else if (key == SDLK_BACKSPACE) {
        erase_last_character(&entry_);
        frame_dirty_ = true;
    } else if (key == SDLK_TAB) {
        const auto &boxes = runner_.patch().boxes();
        for (size_t i = 0; i < boxes.size(); i++)
            if (boxes[i].get() == selected_ || !selected_) {
                selected_ = boxes[selected_ ? (i + 1) % boxes.size() : 0].get();
                break;
            }
        frame_dirty_ = true;
    }
}

void Window::handle_text(const char *text)
{
    // Shortcuts are not text, though some systems also report them as such.
    if (!replaying_ && shortcut_key(SDL_GetModState()))
        return;
    entry_ += text;
    frame_dirty_ = true;
}

// The entry line goes to the selected box as a script line would: the
// runner dispatches it by name and prints what the box does.
void Window::send_entry()
{
    std::string text = entry_;
    entry_.clear();
    frame_dirty_ = true;
    if (text.find_first_not_of(" \t") == std::string::npos)
        return;
    if (!selected_) {
        note("no box selected: click a box first");
        return;
    }
    if (pressed_) {
        note("finish the mouse gesture first");
        entry_ = text;
        return;
    }
    note("> " + selected_->name + " " + text);
    history_.begin(selected_->object);
    std::istringstream line(quoted(selected_->name) + ' ' + text);
    runner_.run(line, "entry");
    history_.commit(selected_->object);
}

void Window::undo_redo(bool redo)
{
    if (pressed_)
        return;
    if (!selected_) {
        note("no box selected");
        return;
    }
    bool done = redo ? history_.redo(selected_->object) : history_.undo(selected_->object);
    std::string verb = redo ? "redo" : "undo";
    note(done ? verb + ' ' + selected_->name : "nothing to " + verb + " for " + selected_->name);
}

void Window::save()
{
    if (options_.save_path.empty()) {
        note("no patch file to save to");
        return;
    }
    std::string error;
    if (app::patch_save(runner_.patch(), options_.save_path, &error, &runner_.presets()))
        note("saved " + options_.save_path);
    else
        note("cannot save: " + error);
}

} // namespace hostra::tool

#endif
