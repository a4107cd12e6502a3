// The window's life and event loop. Boxes are painted by their own paint
// routine into a Picture, only when the host reported a redraw or an
// invalidated layer for them or their rectangle changed; each frame is
// composed with cairo (window_draw.cpp) and shown as one texture.
#ifdef HOSTRA_WINDOW

#include "window_frame.h"

#include "api/hostra_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace hostra::tool {

// The printing observer is read here, before `open` installs the window's own, so `printing_`
// holds what the destructor must put back.
Window::Window(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
               const WindowOptions &options)
    : host_(host), runner_(runner), log_(log), notes_(notes), options_(options),
      printing_(runner.printing_observer())
{
}

// Also runs after an `open` that failed part way, so each handle is tested before it is released.
// The order matters: textures belong to the renderer and the renderer to the window, and SDL_Quit
// must come after every other SDL call.
Window::~Window()
{
    // From here on the runner prints as before and nothing points at us.
    host_set_observer(host_, printing_);
    for (auto &[box, entry] : pictures_)
        if (entry.surface)
            cairo_surface_destroy(entry.surface);
    if (frame_texture_)
        SDL_DestroyTexture(frame_texture_);
    for (auto &[shape, cursor] : cursors_)
        SDL_FreeCursor(cursor);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdl_started_)
        SDL_Quit();
}

// Null when the patch has no box for the object; `mark_dirty` relies on that.
app::PatchBox *Window::box_of(t_object *object) const
{
    return runner_.patch().find_object(object);
}

// Builds the window's observer on top of the printing one: callbacks not replaced here stay as
// they were, and the three replaced ones call the printing version first, then do the window's
// part. The lambdas hold `this`, so the observer must be taken off the host before the Window
// dies.
Observer Window::make_observer(const Observer &printing)
{
    Observer obs = printing;
    obs.redraw = [this, printing](t_object *box) {
        if (printing.redraw)
            printing.redraw(box);
        mark_dirty(box);
    };
    obs.invalidate = [this, printing](t_object *box, t_symbol *layer) {
        if (printing.invalidate)
            printing.invalidate(box, layer);
        mark_dirty(box);
    };
    obs.cursor = [this, printing](t_object *box, long shape) {
        if (printing.cursor)
            printing.cursor(box, shape);
        // A cursor request counts only in run mode and only from the box being pressed or hovered;
        // otherwise a box elsewhere in the patch could change the pointer.
        if (mode_ == Mode::run &&
            ((pressed_ && pressed_->object == box) || (hovered_ && hovered_->object == box)))
            apply_cursor(shape);
    };
    return obs;
}

void Window::mark_dirty(t_object *object)
{
    // A redraw or invalidate reported while `painting_` is set is dropped; otherwise a paint
    // routine that reports one would make its own box dirty again and the window would repaint
    // without end.
    if (painting_)
        return;
    // The index operator creates the picture entry when the box has none yet. An object without a
    // box still leads to a new frame, but no picture is marked.
    if (app::PatchBox *box = box_of(object))
        pictures_[box].dirty = true;
    frame_dirty_ = true;
}

void Window::mark_all_dirty()
{
    for (auto &[box, entry] : pictures_)
        entry.dirty = true;
    frame_dirty_ = true;
}

// After boxes went away (undo, delete, a rebuilt box): nothing may point at
// a record the patch no longer holds.
void Window::forget_missing_boxes()
{
    const app::Patch &patch = runner_.patch();
    // `index_of` gives the number of boxes for one it does not find. Null is not "gone", so empty
    // fields are left alone.
    auto gone = [&patch](app::PatchBox *b) {
        return b && patch.index_of(b) == patch.boxes().size();
    };
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (gone(it->first)) {
            if (it->second.surface)
                cairo_surface_destroy(it->second.surface);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    if (gone(selected_))
        selected_ = nullptr;
    if (gone(hovered_))
        hovered_ = nullptr;
    if (gone(pressed_))
        pressed_ = nullptr;
    if (gone(edit_.box))
        edit_ = EditGesture{};
    if (gone(hover_port_.box))
        hover_port_ = Port{};
    // The cord selection is an index, not a pointer: with 3 connections left, 3 or more falls back
    // to -1 (no selection) while 2 stays.
    if (selected_cord_ >= static_cast<long>(patch.connections().size()))
        selected_cord_ = -1;
    mark_all_dirty();
}

bool Window::open(std::string *error)
{
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Only a screenshot may be made without a display; SDL would otherwise
    // fall back to its offscreen driver and run a window nobody sees.
    const char *display = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, the same as an unset one.
    bool no_display = !(display && *display) && !(wayland && *wayland);
#if defined(__APPLE__) || defined(_WIN32)
    no_display = false;
#endif
    const char *forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && (std::string(forced) == "offscreen" || std::string(forced) == "dummy"))
        no_display = true;
    if (no_display) {
        if (options_.screenshot_path.empty()) {
            *error = "cannot open a window: no display (DISPLAY is not set); "
                     "only --screenshot works without one";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        offscreen_ = true;
    }
    if (options_.replay || offscreen_)
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software"); // the same pixels everywhere
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Set before the driver check below, so that a return from there still lets the destructor
    // call SDL_Quit.
    sdl_started_ = true;
    const char *driver = SDL_GetCurrentVideoDriver();
    // SDL can start without an error and still have picked a driver that shows nothing, so the
    // driver it chose is checked as well.
    if (!offscreen_ && driver &&
        (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        *error = "cannot open a window: no display";
        return false;
    }

    double right = 0, bottom = 0;
    for (const auto &box : runner_.patch().boxes()) {
        t_rect r = box_get_rect(box->object);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    // Fits the window to the boxes plus a 20 pixel margin, within limits. A right edge at 700.2
    // gives 701 + 20 = 721; an empty patch gives 20, raised to 480. The height of the strip is
    // added after the clamp, so it never takes room from the patch area.
    int w = std::clamp(static_cast<int>(std::ceil(right)) + 20, 480, 1600);
    int h = std::clamp(static_cast<int>(std::ceil(bottom)) + 20, 160, 1000) +
            static_cast<int>(strip_height);
    update_title();
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                               h, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        *error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    width_ = w;
    height_ = h;
    const auto &boxes = runner_.patch().boxes();
    selected_ = boxes.empty() ? nullptr : boxes.front().get();
    // Installed only once the window and renderer exist; every earlier return leaves the host with
    // the printing observer.
    host_set_observer(host_, make_observer(printing_));
    SDL_StartTextInput();
    return true;
}

Layout Window::layout() const { return layout_for(width_, height_, inspector_shown_); }

// Composes one frame in memory, shows it, and moves it into `capture` if given. With nothing to
// show it returns early and leaves `capture` untouched, which `write_screenshot` detects by the
// zero size.
void Window::render(Picture *capture)
{
    // Cleared before drawing, not after, so that a request made while the frame is drawn is kept
    // for the next one.
    frame_dirty_ = false;
    log_.take_changed();
    int actual_w = 0, actual_h = 0;
    SDL_GetRendererOutputSize(renderer_, &actual_w, &actual_h);
    int w = std::min(width_, actual_w), h = std::min(height_, actual_h);
    if (w <= 0 || h <= 0)
        return; // nothing to show (minimised, or shrunk to nothing)

    Picture frame;
    frame.width = w;
    frame.height = h;
    frame.stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    frame.pixels.assign(static_cast<size_t>(frame.stride) * h, 0);
    cairo_surface_t *surface = cairo_image_surface_create_for_data(
        frame.pixels.data(), CAIRO_FORMAT_ARGB32, w, h, frame.stride);
    cairo_t *cr = cairo_create(surface);
    draw_frame(cr, w, h);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // The window has no transparency: every pixel is opaque.
    for (size_t i = 3; i < frame.pixels.size(); i += 4)
        frame.pixels[i] = 0xff;
    present(frame);
    if (capture)
        *capture = std::move(frame);
}

void Window::present(const Picture &frame)
{
    // The texture is kept between frames and replaced only when the frame size changes. If
    // creation fails, the sizes go to 0, the window is shown black, and the next frame tries
    // again.
    if (!frame_texture_ || frame_texture_w_ != frame.width || frame_texture_h_ != frame.height) {
        if (frame_texture_)
            SDL_DestroyTexture(frame_texture_);
        frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
        frame_texture_w_ = frame_texture_ ? frame.width : 0;
        frame_texture_h_ = frame_texture_ ? frame.height : 0;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (frame_texture_) {
        SDL_UpdateTexture(frame_texture_, nullptr, frame.pixels.data(), frame.stride);
        SDL_Rect where{0, 0, frame.width, frame.height};
        SDL_RenderCopy(renderer_, frame_texture_, nullptr, &where);
    }
    SDL_RenderPresent(renderer_);
}

bool Window::write_screenshot()
{
    Picture shot;
    render(&shot);
    std::string error;
    if (shot.width <= 0 || shot.height <= 0)
        error = "the window shows nothing";
    else if (picture_write_png(shot, options_.screenshot_path, &error))
        return true;
    std::cerr << "hostra: cannot write the screenshot " << options_.screenshot_path << ": " << error
              << '\n';
    return false;
}

// Help patch windows run on their own; the ones that closed are waited for
// so that they leave nothing behind.
void Window::reap_help_windows()
{
#ifndef _WIN32
    // With WNOHANG, waitpid gives 0 while the child still runs, so only those stay in the list. A
    // finished child gives its pid and an unknown one -1; both are removed.
    std::erase_if(help_windows_,
                  [](long pid) { return waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) != 0; });
#endif
}

// Handles all waiting events before drawing, so a burst of input costs at most one frame.
void Window::drain_events()
{
    reap_help_windows();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    if (log_.take_changed())
        frame_dirty_ = true;
    update_title();
    if (frame_dirty_)
        render(nullptr);
}

int Window::run()
{
    // Offscreen without a replay also comes here: the event list is empty, so the loop is skipped
    // and the screenshot follows at once.
    if (options_.replay || offscreen_) {
        // A replay is a test or a demonstration: it closes at its end
        // without asking, unsaved edits or not.
        replaying_ = true;
        // Deals with the events of the window's opening and draws a first frame before the first
        // replayed event.
        drain_events();
        for (const ReplayEvent &event : options_.events) {
            if (quit_)
                break;
            std::string error;
            if (!play(event, &error)) {
                std::cerr << "hostra: replay line " << event.line << ": " << error << '\n';
                end_gesture();
                return 2;
            }
            drain_events();
        }
        replaying_ = false;
        // A replay may stop in the middle of a drag; the gesture is ended and its result drawn
        // before the picture is taken.
        end_gesture();
        drain_events();
        if (!options_.screenshot_path.empty())
            return write_screenshot() ? 0 : 1;
        return 0;
    }
    while (!quit_) {
        SDL_Event e;
        // The wait ends after 100 ms even without input, so console output and closed help windows
        // are noticed about ten times a second.
        if (SDL_WaitEventTimeout(&e, 100))
            handle(e);
        drain_events();
    }
    end_gesture();
    if (!options_.screenshot_path.empty())
        return write_screenshot() ? 0 : 1;
    return 0;
}

int window_run(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
               const WindowOptions &options)
{
    // The Window is local, so on both returns its destructor restores the printing observer before
    // the caller clears the runner and frees the host.
    Window window(host, runner, log, notes, options);
    std::string error;
    if (!window.open(&error)) {
        std::cerr << "hostra: " << error << '\n';
        return 1;
    }
    return window.run();
}

} // namespace hostra::tool

#endif
