// The window's life, painting and event loop. Boxes are painted by their
// own paint routine into a Picture, only when the host reported a redraw or
// an invalidated layer for them, and kept as one texture each.
#ifdef HOSTRA_WINDOW

#include "window_frame.h"

#include "api/hostra_host.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace hostra::tool {
namespace {

constexpr int strip_height = 132;
// The patcher background, light grey with a warm tint.
constexpr Uint8 background_r = 236, background_g = 236, background_b = 231;

// Box pictures are premultiplied; laid over the patcher background here,
// they need no blending in the renderer (which the software one lacks for
// premultiplied colours).
void over_background(const Picture &picture, std::vector<Uint32> *out)
{
    out->resize(static_cast<size_t>(picture.width) * picture.height);
    const Uint32 bg[3] = {background_r, background_g, background_b};
    for (int y = 0; y < picture.height; y++) {
        const Uint32 *row =
            reinterpret_cast<const Uint32 *>(picture.pixels.data() + y * picture.stride);
        for (int x = 0; x < picture.width; x++) {
            Uint32 p = row[x];
            Uint32 keep = 255 - (p >> 24);
            Uint32 r = ((p >> 16) & 0xff) + (bg[0] * keep + 127) / 255;
            Uint32 g = ((p >> 8) & 0xff) + (bg[1] * keep + 127) / 255;
            Uint32 b = (p & 0xff) + (bg[2] * keep + 127) / 255;
            (*out)[static_cast<size_t>(y) * picture.width + x] =
                0xff000000u | std::min<Uint32>(r, 255) << 16 | std::min<Uint32>(g, 255) << 8 |
                std::min<Uint32>(b, 255);
        }
    }
}

} // namespace

Window::Window(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
               const WindowOptions &options)
    : host_(host), runner_(runner), log_(log), notes_(notes), options_(options),
      printing_(runner.printing_observer())
{
}

Window::~Window()
{
    // From here on the runner prints as before and nothing points at us.
    host_set_observer(host_, printing_);
    for (auto &[box, entry] : textures_)
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    if (strip_texture_)
        SDL_DestroyTexture(strip_texture_);
    for (auto &[shape, cursor] : cursors_)
        SDL_FreeCursor(cursor);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdl_started_)
        SDL_Quit();
}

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
        if ((pressed_ && pressed_->object == box) || (hovered_ && hovered_->object == box))
            apply_cursor(shape);
    };
    return obs;
}

void Window::mark_dirty(t_object *box)
{
    if (painting_)
        return;
    textures_[box].dirty = true;
    frame_dirty_ = true;
}

bool Window::open(std::string *error)
{
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (options_.replay)
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software"); // reads back what it drew
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    sdl_started_ = true;

    double right = 0, bottom = 0;
    for (const auto &box : runner_.patch().boxes()) {
        t_rect r = box_get_rect(box->object);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    int w = std::clamp(static_cast<int>(std::ceil(right)) + 20, 480, 1600);
    int h = std::clamp(static_cast<int>(std::ceil(bottom)) + 20, 160, 1000) + strip_height;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                               SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_RESIZABLE);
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
    for (const auto &box : boxes)
        textures_[box->object].dirty = true;
    host_set_observer(host_, make_observer(printing_));
    SDL_StartTextInput();
    return true;
}

int Window::content_height() const
{
    return std::max(0, height_ - strip_height);
}

void Window::paint_box(app::PatchBox *box, BoxTexture &entry)
{
    entry.dirty = false;
    Picture picture;
    painting_ = true;
    bool painted = box->view && view_paint(box->view, &picture);
    painting_ = false;
    if (!painted || picture.width <= 0 || picture.height <= 0)
        return;
    if (!entry.texture || entry.width != picture.width || entry.height != picture.height) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, picture.width,
                                          picture.height);
        entry.width = entry.texture ? picture.width : 0;
        entry.height = entry.texture ? picture.height : 0;
        if (!entry.texture)
            return;
    }
    std::vector<Uint32> pixels;
    over_background(picture, &pixels);
    SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), picture.width * 4);
}

void Window::draw_strip(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (!strip_texture_ || strip_texture_w_ != width || strip_texture_h_ != height) {
        if (strip_texture_)
            SDL_DestroyTexture(strip_texture_);
        strip_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
        strip_texture_w_ = strip_texture_ ? width : 0;
        strip_texture_h_ = strip_texture_ ? height : 0;
        if (!strip_texture_)
            return;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    console_strip_draw(pixels.data(), width, height, width * 4, log_,
                       selected_ ? selected_->name : "", entry_);
    SDL_UpdateTexture(strip_texture_, nullptr, pixels.data(), width * 4);
    SDL_Rect where{0, height_ - height, width, height};
    SDL_RenderCopy(renderer_, strip_texture_, nullptr, &where);
}

void Window::render(Picture *capture)
{
    frame_dirty_ = false;
    log_.take_changed();
    int actual_w = 0, actual_h = 0;
    SDL_GetRendererOutputSize(renderer_, &actual_w, &actual_h);
    int w = std::min(width_, actual_w), h = std::min(height_, actual_h);
    if (w <= 0 || h <= 0)
        return; // nothing to show (minimised, or shrunk to nothing)

    SDL_SetRenderDrawColor(renderer_, background_r, background_g, background_b, 255);
    SDL_RenderClear(renderer_);
    for (const auto &box : runner_.patch().boxes()) {
        t_rect r = box_get_rect(box->object);
        if (!(r.width >= 1 && r.height >= 1))
            continue;
        BoxTexture &entry = textures_[box->object];
        if (entry.dirty)
            paint_box(box.get(), entry);
        if (!entry.texture)
            continue;
        SDL_Rect where{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                       entry.width, entry.height};
        SDL_RenderCopy(renderer_, entry.texture, nullptr, &where);
        if (box.get() == selected_) {
            SDL_SetRenderDrawColor(renderer_, 64, 128, 230, 255);
            SDL_Rect outline{where.x - 1, where.y - 1, where.w + 2, where.h + 2};
            SDL_RenderDrawRect(renderer_, &outline);
        }
    }
    draw_strip(w, std::min(strip_height, h));

    if (capture) {
        capture->width = w;
        capture->height = h;
        capture->stride = w * 4;
        capture->pixels.assign(static_cast<size_t>(w) * h * 4, 0);
        SDL_Rect all{0, 0, w, h};
        if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888,
                                 capture->pixels.data(), capture->stride) != 0) {
            capture->width = capture->height = 0;
        } else {
            // The window has no transparency: make every pixel opaque.
            for (size_t i = 3; i < capture->pixels.size(); i += 4)
                capture->pixels[i] = 0xff;
        }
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
    std::cerr << "hostra: cannot write the screenshot " << options_.screenshot_path << ": "
              << error << '\n';
    return false;
}

void Window::drain_events()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    if (log_.take_changed())
        frame_dirty_ = true;
    if (frame_dirty_)
        render(nullptr);
}

int Window::run()
{
    if (options_.replay) {
        replaying_ = true;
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
        end_gesture();
        drain_events();
        if (!options_.screenshot_path.empty())
            return write_screenshot() ? 0 : 1;
        return 0;
    }
    while (!quit_) {
        SDL_Event e;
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
