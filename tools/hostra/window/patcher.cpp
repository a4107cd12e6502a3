// The window's life and event loop. Boxes are painted by their own paint
// routine into a canvas, only when the host reported a redraw or an
// invalidated layer for them or their rectangle changed; each frame is
// composed on a canvas of the window's size (patcher_draw.cpp) and handed
// to the platform layer to show.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include "draw_kit.h"

#include "api/hostra_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace hostra::tool {

Patcher::Patcher(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
                 const WindowOptions &options, PlatformWindow *platform, int width, int height)
    : host_(host), runner_(runner), log_(log), notes_(notes), options_(options),
      printing_(runner.printing_observer()), platform_(platform), width_(width), height_(height),
      save_path_(options.save_path)
{
}

// The window (patcher_window.cpp) puts the host's observer back for the
// tabs that stay.
Patcher::~Patcher()
{
    for (auto &[box, entry] : pictures_)
        canvas_free(entry.canvas);
    canvas_free(frame_);
    jfont_destroy(font_);
    jfont_destroy(bold_font_);
}

app::PatchBox *Patcher::box_of(t_object *object) const
{
    return runner_.patch().find_object(object);
}

Observer Patcher::make_observer(const Observer &printing)
{
    Observer obs = printing;
    // What may change a box's saved state, for the undo history: the box
    // says it changed, an attribute was set, or a message reached it
    // through a cord.
    obs.modified = [this, printing](t_object *box) {
        if (printing.modified)
            printing.modified(box);
        if (app::PatchBox *b = box_of(box))
            history_.reported(b->name, b->class_name);
    };
    obs.touch = [this, printing](t_object *box, t_symbol *attr) {
        if (printing.touch)
            printing.touch(box, attr);
        if (app::PatchBox *b = box_of(box))
            history_.touched(b->name);
    };
    obs.outlet = [this, printing](t_object *box, long outlet, t_symbol *sel, long argc,
                                  const t_atom *argv) {
        for (const app::PatchConnection &c : runner_.patch().connections())
            if (c.from->object == box && c.outlet == outlet)
                history_.touched(c.to->name);
        if (printing.outlet)
            printing.outlet(box, outlet, sel, argc, argv);
    };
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
        if (mode_ == Mode::run &&
            ((pressed_ && pressed_->object == box) || (hovered_ && hovered_->object == box)))
            apply_cursor(shape);
    };
    return obs;
}

void Patcher::mark_dirty(t_object *object)
{
    if (painting_)
        return;
    if (app::PatchBox *box = box_of(object))
        pictures_[box].dirty = true;
    frame_dirty_ = true;
}

void Patcher::mark_all_dirty()
{
    for (auto &[box, entry] : pictures_)
        entry.dirty = true;
    frame_dirty_ = true;
}

// After boxes went away (undo, delete, a rebuilt box): nothing may point at
// a record the patch no longer holds.
void Patcher::forget_missing_boxes()
{
    const app::Patch &patch = runner_.patch();
    auto gone = [&patch](app::PatchBox *b) {
        return b && patch.index_of(b) == patch.boxes().size();
    };
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (gone(it->first)) {
            canvas_free(it->second.canvas);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    if (gone(selected_))
        selected_ = nullptr;
    std::erase_if(selection_, gone);
    if (gone(text_box_)) {
        text_box_ = nullptr;
        new_box_open_ = false;
    }
    if (gone(hovered_))
        hovered_ = nullptr;
    if (gone(pressed_))
        pressed_ = nullptr;
    if (gone(keyboard_box_))
        keyboard_box_ = nullptr;
    if (gone(edit_.box))
        edit_ = EditGesture{};
    if (gone(hover_port_.box))
        hover_port_ = Port{};
    if (selected_cord_ >= static_cast<long>(patch.connections().size()))
        selected_cord_ = -1;
    mark_all_dirty();
}

void Patcher::start()
{
    font_ = jfont_create(window_font_family, 0, 0, console_font_size);
    bold_font_ = jfont_create(window_font_family, 0, 1, console_font_size);
    update_title();
    const auto &boxes = runner_.patch().boxes();
    select(boxes.empty() ? nullptr : boxes.front().get());
}

void Patcher::set_tabs(const std::string &strip_text, const std::string &title_suffix)
{
    if (strip_text == tabs_text_ && title_suffix == title_suffix_)
        return;
    tabs_text_ = strip_text;
    if (title_suffix != title_suffix_)
        title_.clear(); // shown again with the new ending
    title_suffix_ = title_suffix;
    frame_dirty_ = true;
}

bool Patcher::refresh()
{
    if (log_.take_changed())
        frame_dirty_ = true;
    update_title();
    return frame_dirty_;
}

Layout Patcher::layout() const
{
    return layout_for(width_, height_, inspector_shown_,
                      inspector_shown_ ? inspector_side() : inspector_width);
}

Rect Patcher::visible_canvas() const
{
    Rect c = layout().canvas;
    return Rect{scroll_x_, scroll_y_, c.width, c.height};
}

void Patcher::render(Picture *capture)
{
    frame_dirty_ = false;
    log_.take_changed();
    int w = width_, h = height_;
    if (platform_) {
        int actual_w = 0, actual_h = 0;
        platform_->drawable_size(&actual_w, &actual_h);
        w = std::min(w, actual_w);
        h = std::min(h, actual_h);
    }
    if (w <= 0 || h <= 0)
        return; // nothing to show (minimised, or shrunk to nothing)
    if (!frame_ || canvas_width(frame_) != w || canvas_height(frame_) != h) {
        canvas_free(frame_);
        frame_ = canvas_new(w, h);
    } else {
        canvas_clear(frame_);
    }
    t_jgraphics *g = canvas_context(frame_);
    if (!g)
        return;
    jgraphics_save(g);
    draw_frame(g, w, h);
    jgraphics_restore(g);
    Picture frame;
    if (!canvas_picture(frame_, &frame))
        return;
    // The window has no transparency: every pixel is opaque.
    for (size_t i = 3; i < frame.pixels.size(); i += 4)
        frame.pixels[i] = 0xff;
    if (platform_)
        platform_->present(frame);
    if (capture)
        *capture = std::move(frame);
}

bool Patcher::write_screenshot(const std::string &path)
{
    Picture shot;
    render(&shot);
    std::string error;
    if (shot.width <= 0 || shot.height <= 0)
        error = "the window shows nothing";
    else if (picture_write_png(shot, path, &error))
        return true;
    std::cerr << "hostra: cannot write the screenshot " << path << ": " << error << '\n';
    return false;
}

} // namespace hostra::tool

#endif
