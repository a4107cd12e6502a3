// Turning replay events into SDL events: each is pushed and handled before
// the next, so a replay runs the same code as a user's input.
#ifdef HOSTRA_WINDOW

#include "window_frame.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace hostra::tool {
namespace {

// Converts one replay event into SDL's form and queues it for the window. Most kinds fill in a
// single shared SDL_Event in the switch, then meet at the end, where the event's modifiers are
// stored in replay_mods_ and the event is pushed. Text leaves early because it may need several
// events, and an unknown key name leaves with an error before anything is stored or queued. Motion
// also depends on the pointer position the window holds at the time of the call.
Uint16 sdl_key_modifiers(long host_bits)
{
    Uint16 mods = KMOD_NONE;
    if (host_bits & eCommandKey)
        mods |= KMOD_LGUI;
    if (host_bits & eShiftKey)
        mods |= KMOD_LSHIFT;
    if (host_bits & eControlKey)
        mods |= KMOD_LCTRL;
    if (host_bits & eAltKey)
        mods |= KMOD_LALT;
    return mods;
}

// Aliases match exactly, and other names go to SDL unchanged: "esc" is looked up as "Escape",
// while "a" is looked up as itself. An unrecognised name yields SDLK_UNKNOWN, which play() turns
// into an error.
SDL_Keycode key_from_name(const std::string &name)
{
    static const std::map<std::string, const char *> aliases = {
        {"esc", "Escape"},   {"escape", "Escape"}, {"return", "Return"},
        {"enter", "Return"}, {"tab", "Tab"},       {"backspace", "Backspace"},
        {"space", "Space"},  {"delete", "Delete"}, {"up", "Up"},
        {"down", "Down"},    {"pageup", "PageUp"}, {"pagedown", "PageDown"}};
    auto it = aliases.find(name);
    return SDL_GetKeyFromName(it == aliases.end() ? name.c_str() : it->second);
}

} // namespace

bool Window::play(const ReplayEvent &event, std::string *error)
{
    SDL_Event e{};
    Uint32 window_id = SDL_GetWindowID(window_);
    // Far outside the window is as good as a little outside it.
    int x = static_cast<int>(std::lround(std::clamp(event.x, -1e6, 1e6)));
    // The clamp also keeps the rounded value within int. Halves round away from zero, so 2.5
    // becomes 3 and -2.5 becomes -3.
    int y = static_cast<int>(std::lround(std::clamp(event.y, -1e6, 1e6)));
    using Kind = ReplayEvent::Kind;
    switch (event.kind) {
    case Kind::down:
    case Kind::double_click:
    case Kind::up:
        e.type = event.kind == Kind::up ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window_id;
        e.button.which = replay_mouse_id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = event.kind == Kind::up ? SDL_RELEASED : SDL_PRESSED;
        // A double click is one press with a count of 2; no first click or release is generated
        // for it.
        e.button.clicks = event.kind == Kind::double_click ? 2 : 1;
        e.button.x = x;
        e.button.y = y;
        break;
    case Kind::drag:
    case Kind::move:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id;
        e.motion.which = replay_mouse_id;
        e.motion.state = event.kind == Kind::drag ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
        // Both positions are rounded before subtracting, so a pointer at 10.4 moving to 15 gives
        // 5.
        e.motion.xrel = x - static_cast<int>(std::lround(pointer_x_));
        e.motion.yrel = y - static_cast<int>(std::lround(pointer_y_));
        break;
    case Kind::wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window_id;
        e.wheel.which = replay_mouse_id;
        e.wheel.x = x;
        e.wheel.y = y;
        // Small scrolls survive only here: 0.4 rounds to 0 in the whole-number field.
        e.wheel.preciseX = static_cast<float>(event.x);
        e.wheel.preciseY = static_cast<float>(event.y);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
    case Kind::key: {
        SDL_Keycode key = key_from_name(event.text);
        if (key == SDLK_UNKNOWN) {
            *error = "unknown key " + event.text;
            return false;
        }
        e.type = SDL_KEYDOWN;
        e.key.windowID = window_id;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = sdl_key_modifiers(event.mods);
        break;
    }
    case Kind::text: {
        // Text events hold a short piece of text; longer texts go in pieces,
        // cut between UTF-8 characters.
        size_t start = 0;
        while (start < event.text.size()) {
            // One byte is kept for the terminating zero, which the zeroed piece supplies because
            // copy() adds none.
            size_t len = std::min(event.text.size() - start, sizeof e.text.text - 1);
            // Steps back while the next piece would begin with a continuation byte. With room for
            // 31 bytes, 40 two-byte characters go out as 30, 30 and 20 bytes. Stopping at 1 keeps
            // the outer loop advancing even on malformed UTF-8.
            while (len > 1 && start + len < event.text.size() &&
                   (static_cast<unsigned char>(event.text[start + len]) & 0xc0) == 0x80)
                len--;
            SDL_Event piece{};
            piece.type = SDL_TEXTINPUT;
            piece.text.windowID = window_id;
            event.text.copy(piece.text.text, len, start);
            SDL_PushEvent(&piece);
            start += len;
        }
        return true;
    }
    case Kind::resize:
        if (event.x >= 1 && event.y >= 1)
            SDL_SetWindowSize(window_, x, y);
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_id;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = x;
        e.window.data2 = y;
        break;
    case Kind::close:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_id;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    }
    // Stored before the push because SDL's mouse events have no modifier field of their own.
    replay_mods_ = event.mods;
    if (SDL_PushEvent(&e) < 0) {
        *error = std::string("cannot queue the event: ") + SDL_GetError();
        return false;
    }
    return true;
}

} // namespace hostra::tool

#endif
