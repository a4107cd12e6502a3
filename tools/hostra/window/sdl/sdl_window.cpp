// The window core on SDL2 (Linux and other systems with SDL): one SDL
// window with a streaming texture the frames are copied into, SDL's events
// turned into the core's, system cursors, pointer capture, and help
// windows as processes of their own. Main thread only.
#include "../platform.h"

#include "../../module_loader.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

// posix_spawn takes the child's environment as an argument; passing this one hands ours on.
extern char **environ;

namespace hostra::tool {
namespace {

// The host's modifier bits: shift 2, alt (option) 8, and the command key 1,
// which is Ctrl except on macOS, where Ctrl is the host's control key 4.
long host_modifiers(Uint16 mods)
{
    long bits = 0;
    // The KMOD_ masks cover the left and right key together, so either one sets the bit.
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

// Turns a keycode into the core's, or key_none for a key the core has no code for, which makes
// translate drop the press.
long core_key(SDL_Keycode key)
{
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return key_return;
    case SDLK_ESCAPE:
        return key_escape;
    case SDLK_TAB:
        return key_tab;
    case SDLK_BACKSPACE:
        return key_backspace;
    case SDLK_DELETE:
        return key_delete;
    case SDLK_UP:
        return key_up;
    case SDLK_DOWN:
        return key_down;
    case SDLK_LEFT:
        return key_left;
    case SDLK_RIGHT:
        return key_right;
    case SDLK_PAGEUP:
        return key_pageup;
    case SDLK_PAGEDOWN:
        return key_pagedown;
    case SDLK_HOME:
        return key_home;
    case SDLK_END:
        return key_end;
    case SDLK_INSERT:
        return key_insert;
    default:
        break;
    }
    // SDL numbers F1 to F12 in a row, and this relies on the core's codes doing the same: F3
    // becomes key_f1 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return key_f1 + (key - SDLK_F1);
    // Printable ASCII keeps its own code, with letters in lower case; Shift shows only in the
    // modifiers. Space is left out here because it has a code of its own below.
    if (key > ' ' && key < 127)
        return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
    if (key == SDLK_SPACE)
        return key_space;
    return key_none;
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

// open must succeed before the other methods are used, as they pass window_ and renderer_ on
// unchecked. The destructor also copes with an open that stopped halfway.
class SdlWindow : public PlatformWindow {
public:
    bool clipboard(std::string *text) override
    {
        // An empty clipboard counts as no text here, so the caller gets false and *text stays as
        // it was.
        if (!SDL_HasClipboardText())
            return false;
        char *got = SDL_GetClipboardText();
        if (!got)
            return false;
        *text = got;
        // The string belongs to SDL's allocator and must go back through SDL_free.
        SDL_free(got);
        return true;
    }
    void set_clipboard(const std::string &text) override { SDL_SetClipboardText(text.c_str()); }

    ~SdlWindow() override
    {
        // The order matters: destroying the renderer also frees its textures, so the texture goes
        // first, then the renderer before its window. SDL_Quit comes last and ends SDL for the
        // whole process, so two of these windows cannot overlap in one process.
        if (texture_)
            SDL_DestroyTexture(texture_);
        for (auto &[shape, cursor] : cursors_)
            SDL_FreeCursor(cursor);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool open(const std::string &title, int width, int height, bool replay, std::string *error)
    {
        // The click that brings the window to the front then also arrives as a press, instead of
        // being used up by the focus change.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (replay)
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software"); // the same pixels everywhere
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            *error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // SDL_Init can succeed with a driver that shows nothing, so the driver it chose is checked
        // as well.
        const char *driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
            *error = "cannot open a window: no display";
            return false;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            *error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            *error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        // SDL_TEXTINPUT events arrive only while text input is on.
        SDL_StartTextInput();
        return true;
    }

    void poll(int timeout_ms, const std::function<void(const Event &)> &sink) override
    {
        SDL_Event e;
        // The wait takes the event it returns off the queue, so it is translated here; the loop
        // below then empties the rest without waiting. After a timeout the loop simply finds what
        // is there, often nothing.
        if (timeout_ms > 0 && SDL_WaitEventTimeout(&e, timeout_ms))
            translate(e, sink);
        while (SDL_PollEvent(&e))
            translate(e, sink);
    }

    void present(const Picture &frame) override
    {
        // The texture is kept from frame to frame and remade only when the frame's size changes.
        // If SDL cannot make one, the next frame tries again.
        if (!texture_ || texture_w_ != frame.width || texture_h_ != frame.height) {
            if (texture_)
                SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
            texture_w_ = texture_ ? frame.width : 0;
            texture_h_ = texture_ ? frame.height : 0;
        }
        // The frame is drawn unscaled, so while the window is larger than the frame, the part it
        // does not cover stays black.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (texture_) {
            SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.stride);
            SDL_Rect where{0, 0, frame.width, frame.height};
            SDL_RenderCopy(renderer_, texture_, nullptr, &where);
        }
        SDL_RenderPresent(renderer_);
    }

    void drawable_size(int *width, int *height) override
    {
        if (SDL_GetRendererOutputSize(renderer_, width, height) != 0)
            SDL_GetWindowSize(window_, width, height);
    }

    void set_size(int width, int height) override { SDL_SetWindowSize(window_, width, height); }

    void set_title(const std::string &title) override
    {
        SDL_SetWindowTitle(window_, title.c_str());
    }

    void set_cursor(long shape) override
    {
        if (shape == JMOUSE_CURSOR_NONE) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_ShowCursor(SDL_ENABLE);
        // Each shape's cursor is made once and kept until the destructor, because SDL goes on
        // using the one that was set. A failed creation leaves NULL in the map: the previous
        // cursor stays and the next call tries again.
        SDL_Cursor *&cursor = cursors_[shape];
        if (!cursor)
            cursor = SDL_CreateSystemCursor(system_cursor(shape));
        if (cursor)
            SDL_SetCursor(cursor);
    }

    void capture_pointer(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

private:
    // Cases that break out of the switch get the current modifiers and are sent at the end. Cases
    // that return have either dropped the event or sent it themselves.
    void translate(const SDL_Event &e, const std::function<void(const Event &)> &sink)
    {
        Event out;
        using Kind = Event::Kind;
        switch (e.type) {
        // SDL follows the close of its last window with SDL_QUIT, so one click on the close button
        // can give sink two close events.
        case SDL_QUIT:
            out.kind = Kind::close;
            break;
        case SDL_MOUSEMOTION:
            out.kind = Kind::pointer_move;
            out.x = e.motion.x;
            out.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT)
                return;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::pointer_down : Kind::pointer_up;
            out.x = e.button.x;
            out.y = e.button.y;
            // SDL goes on counting, so a triple click reports 3; the core sees 2 for it.
            out.clicks = e.button.clicks >= 2 ? 2 : 1;
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The wheel event's own x and y are the movement, so the pointer's place is asked for
            // separately.
            SDL_GetMouseState(&x, &y);
            out.kind = Kind::wheel;
            out.x = x;
            out.y = y;
            // With reversed ("natural") scrolling SDL gives the opposite sign and marks it as
            // flipped. Undoing that keeps dy > 0 as away from the user: a flipped y of -1 becomes
            // 1.
            double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            out.dx = flip * e.wheel.x;
            out.dy = flip * e.wheel.y;
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // SDL sends this one for sizes set by the program too, so set_size also comes back as
            // a resize event.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.kind = Kind::resize;
                out.x = e.window.data1;
                out.y = e.window.data2;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                out.kind = Kind::expose;
                break;
            case SDL_WINDOWEVENT_LEAVE:
                out.kind = Kind::pointer_leave;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.kind = Kind::focus_lost;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                out.kind = Kind::close;
                break;
            default:
                return;
            }
            break;
        case SDL_KEYDOWN:
            out.kind = Kind::key;
            out.key = core_key(e.key.keysym.sym);
            // These are the modifiers stored with the press, which may differ from the keyboard's
            // state by the time the event is read. Repeats of a held key pass through like first
            // presses.
            out.mods = host_modifiers(e.key.keysym.mod);
            if (out.key == key_none)
                return;
            sink(out);
            return;
        case SDL_TEXTINPUT:
            // Shortcuts are not text, though some systems also report them as such.
            if (SDL_GetModState() & (KMOD_CTRL | KMOD_GUI))
                return;
            // Typing a letter gives two events, a key and then this text.
            out.kind = Kind::text;
            out.text = e.text.text;
            sink(out);
            return;
        default:
            return;
        }
        out.mods = host_modifiers(SDL_GetModState());
        sink(out);
    }

    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    std::map<long, SDL_Cursor *> cursors_;
};

// The children started by platform_spawn_self that platform_reap has not yet collected.
std::vector<pid_t> &help_processes()
{
    static std::vector<pid_t> pids;
    return pids;
}

} // namespace

bool platform_has_display(std::string *why)
{
    const char *forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && (std::string(forced) == "offscreen" || std::string(forced) == "dummy")) {
        *why = std::string("no display (SDL_VIDEODRIVER is ") + forced + ")";
        return false;
    }
#if defined(__APPLE__)
    return true;
#else
    // SDL would otherwise fall back to its offscreen driver and run a
    // window nobody sees.
    const char *display = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set.
    if ((display && *display) || (wayland && *wayland))
        return true;
    *why = "no display (DISPLAY is not set)";
    return false;
#endif
}

std::unique_ptr<PlatformWindow> platform_open(const std::string &title, int width, int height,
                                              bool replay, std::string *error)
{
    auto window = std::make_unique<SdlWindow>();
    // On failure the unique_ptr destroys the half-open window, which releases whatever open had
    // made.
    if (!window->open(title, width, height, replay, error))
        return nullptr;
    return window;
}

bool platform_spawn_self(const std::vector<std::string> &args, std::string *error)
{
    std::string self = executable_dir() + "/hostra";
    std::vector<std::string> words{self};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // argv points into the strings of words, so words must not change or go away before the spawn.
    // The list has to end with a null pointer.
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so strerror gets that and not errno.
    if (failed != 0) {
        *error = std::strerror(failed);
        return false;
    }
    help_processes().push_back(pid);
    return true;
}

void platform_reap()
{
    // waitpid with WNOHANG gives 0 for a child still running, which stays listed. The pid
    // (finished) or -1 (no such child) removes it. Without this call finished children would
    // remain as zombies.
    std::erase_if(help_processes(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace hostra::tool
