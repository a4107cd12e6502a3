// One frame of the window, drawn through the host's drawing interface: the patcher canvas (boxes by
// their own paint routine, their inlets and outlets, the cords, the
// selection, the new box field, the assist text under the pointer), the
// inspector, the console strip and the overlays (shortcut list, save
// prompt).
#ifdef HOSTRA_WINDOW

#include "draw_kit.h"
#include "patcher.h"
#include "shortcuts.h"

#include "app/inspector_rows.h"

#include <algorithm>
#include <cmath>

namespace hostra::tool {
namespace {

// The patcher background, light grey with a warm tint.
constexpr unsigned background = 0xececE7;
constexpr unsigned edit_background = 0xe4e6ea;
constexpr unsigned selection = 0x4080e6;

Rect box_rect(const app::PatchBox *box)
{
    t_rect r = box_get_rect(box->object);
    return Rect{r.x, r.y, r.width, r.height};
}

// A panel of text lines in the middle of the window; returns each line's
// rectangle.
std::vector<Rect> draw_panel(t_jgraphics *g, t_jfont *font, int width, int height,
                             const std::vector<std::string> &lines)
{
    double w = 0;
    for (const std::string &line : lines)
        w = std::max(w, text_width(font, line));
    w += 32;
    double h = lines.size() * console_line_height + 24;
    double x = std::max(0.0, (width - w) / 2), y = std::max(0.0, (height - h) / 2);
    set_rgb(g, 0x000000, 0.25);
    paint_all(g);
    set_rgb(g, 0x2f3238);
    fill_rect(g, x, y, w, h);
    set_rgb(g, selection);
    outline_rect(g, x, y, w, h);
    std::vector<Rect> rects;
    for (size_t i = 0; i < lines.size(); i++) {
        double baseline = y + 12 + (i + 1) * console_line_height - 3;
        draw_text(g, font, x + 16, baseline, lines[i], i == 0 ? 0xffffff : 0xdcdcdc);
        rects.push_back(Rect{x, baseline - console_line_height + 3, w, console_line_height});
    }
    return rects;
}

} // namespace

void Patcher::paint_box(app::PatchBox *box, BoxPicture &entry)
{
    entry.dirty = false;
    t_rect r = box_get_rect(box->object);
    entry.painted_rect = r;
    Picture picture;
    painting_ = true;
    bool painted = box->view && view_paint(box->view, &picture);
    painting_ = false;
    canvas_free(entry.canvas);
    entry.canvas = nullptr;
    if (!painted || picture.width <= 0 || picture.height <= 0)
        return;
    entry.canvas = canvas_from_picture(picture);
}

void Patcher::draw_frame(t_jgraphics *g, int width, int height)
{
    Layout l = layout_for(width, height, inspector_shown_);
    set_rgb(g, mode_ == Mode::edit ? edit_background : background);
    paint_all(g);

    jgraphics_save(g);
    clip_rect(g, l.canvas.x, l.canvas.y, l.canvas.width, l.canvas.height);
    jgraphics_translate(g, -scroll_x_, -scroll_y_);
    if (mode_ == Mode::edit) {
        // The edit grid, as patchers show it.
        set_rgb(g, 0xc8ccd4);
        double x0 = std::floor(scroll_x_ / 15) * 15, y0 = std::floor(scroll_y_ / 15) * 15;
        for (double y = y0; y < scroll_y_ + l.canvas.height; y += 15)
            for (double x = x0; x < scroll_x_ + l.canvas.width; x += 15)
                jgraphics_rectangle(g, x, y, 1, 1);
        jgraphics_fill(g);
    }
    draw_boxes(g);
    draw_cords(g);
    draw_new_box_field(g);
    draw_tooltip(g);
    jgraphics_restore(g);

    if (inspector_shown_)
        draw_inspector(g, l.inspector);
    StripText strip;
    strip.status =
        title_ + (mode_ == Mode::edit ? "  [edit mode: Ctrl+E to lock]" : "") + "  F1 shortcuts";
    strip.target = selected_ ? selected_->name : "";
    strip.entry = entry_;
    strip.scroll = console_scroll_;
    console_scroll_ = console_strip_draw(g, font_, l.strip, log_, strip);
    draw_overlay(g, width, height);
}

// Only the boxes inside the visible canvas are painted and drawn: a box is
// painted when it first comes into view, and its picture is dropped while
// it is out of view (it is painted again when it comes back), so a large
// patch costs what the window shows.
void Patcher::draw_boxes(t_jgraphics *g)
{
    Rect view = visible_canvas();
    for (const auto &box : runner_.patch().boxes()) {
        t_rect r = box_get_rect(box->object);
        if (!(r.width >= 1 && r.height >= 1))
            continue;
        // The selection outline and the ports reach a few pixels outside.
        bool visible = r.x - port_grab < view.x + view.width && r.x + r.width + port_grab > view.x &&
                       r.y - port_grab < view.y + view.height &&
                       r.y + r.height + port_grab > view.y;
        if (!visible) {
            auto kept = pictures_.find(box.get());
            if (kept != pictures_.end() && kept->second.canvas) {
                canvas_free(kept->second.canvas);
                kept->second.canvas = nullptr;
                kept->second.dirty = true;
            }
            continue;
        }
        BoxPicture &entry = pictures_[box.get()];
        // A box is painted again when asked, and when its size changed: the
        // module paints for the size it has.
        if (entry.dirty || entry.painted_rect.width != r.width ||
            entry.painted_rect.height != r.height)
            paint_box(box.get(), entry);
        double x = std::lround(r.x), y = std::lround(r.y);
        if (entry.canvas)
            canvas_paint(g, entry.canvas, x, y);
        draw_ports(g, box.get());
        if (box.get() == selected_) {
            set_rgb(g, selection);
            jgraphics_set_line_width(g, 1);
            jgraphics_rectangle(g, x - 1.5, y - 1.5, canvas_width(entry.canvas) + 3,
                                canvas_height(entry.canvas) + 3);
            jgraphics_stroke(g);
            if (mode_ == Mode::edit) {
                // The resize grip at the bottom right corner.
                double gx = x + r.width, gy = y + r.height;
                jgraphics_move_to(g, gx, gy - resize_grip);
                jgraphics_line_to(g, gx, gy);
                jgraphics_line_to(g, gx - resize_grip, gy);
                jgraphics_close_path(g);
                jgraphics_fill(g);
            }
        }
    }
}

void Patcher::draw_ports(t_jgraphics *g, app::PatchBox *box)
{
    Rect r = box_rect(box);
    long outlets = hostra::object_outlet_count(box->object);
    for (int side = 0; side < 2; side++) {
        bool outlet = side == 1;
        long count = outlet ? outlets : 1;
        for (long i = 0; i < count; i++) {
            Rect p = port_rect(r, i, count, outlet);
            bool hot =
                hover_port_.box == box && hover_port_.outlet == outlet && hover_port_.index == i;
            set_rgb(g, hot ? selection : 0x3c3f45);
            fill_rect(g, p.x, p.y, p.width, p.height);
        }
    }
}

void Patcher::draw_cords(t_jgraphics *g)
{
    const auto &connections = runner_.patch().connections();
    Rect view = visible_canvas();
    t_rect shown{view.x - 2, view.y - 2, view.width + 4, view.height + 4};
    jgraphics_set_line_width(g, 1.5);
    for (size_t i = 0; i < connections.size(); i++) {
        const app::PatchConnection &c = connections[i];
        long outlets = hostra::object_outlet_count(c.from->object);
        Rect from = port_rect(box_rect(c.from), c.outlet, outlets, true);
        Rect to = port_rect(box_rect(c.to), 0, 1, false);
        if (!jgraphics_line_intersects_rect(from.x + from.width / 2, from.y + from.height,
                                            to.x + to.width / 2, to.y, shown))
            continue;
        set_rgb(g, static_cast<long>(i) == selected_cord_ ? selection : 0x30333a);
        jgraphics_move_to(g, from.x + from.width / 2, from.y + from.height);
        jgraphics_line_to(g, to.x + to.width / 2, to.y);
        jgraphics_stroke(g);
    }
    if (edit_.kind == EditKind::cord && edit_.box) {
        long outlets = hostra::object_outlet_count(edit_.box->object);
        Rect from = port_rect(box_rect(edit_.box), edit_.outlet, outlets, true);
        set_rgb(g, selection);
        jgraphics_move_to(g, from.x + from.width / 2, from.y + from.height);
        jgraphics_line_to(g, pointer_x_ + scroll_x_, pointer_y_ + scroll_y_);
        jgraphics_stroke(g);
    }
}

void Patcher::draw_new_box_field(t_jgraphics *g)
{
    if (!new_box_open_)
        return;
    double w = std::max(120.0, text_width(font_, new_box_text_) + 12);
    double h = console_line_height + 8;
    set_rgb(g, 0xffffff);
    fill_rect(g, new_box_x_, new_box_y_, w, h);
    set_rgb(g, selection);
    outline_rect(g, new_box_x_, new_box_y_, w, h);
    double end = draw_text(g, font_, new_box_x_ + 5, new_box_y_ + h - 6, new_box_text_, 0x1a1a1a);
    set_rgb(g, 0x1a1a1a);
    fill_rect(g, end + 1, new_box_y_ + 4, 1.5, h - 8);
}

using assist_routine = void (*)(void *x, void *box, long kind, long index, char *text);

void Patcher::draw_tooltip(t_jgraphics *g)
{
    if (!hover_port_.box || edit_.kind != EditKind::none || pressed_)
        return;
    char text[ASSIST_STRING_MAXSIZE] = {0};
    t_object *object = hover_port_.box->object;
    if (auto assist =
            app::routine_cast<assist_routine>(app::class_routine(object_class(object), "assist")))
        assist(object, object, hover_port_.outlet ? ASSIST_OUTLET : ASSIST_INLET, hover_port_.index,
               text);
    text[sizeof text - 1] = 0;
    if (!text[0])
        return;
    std::string shown = printable(text);
    double w = text_width(font_, shown) + 10, h = console_line_height + 6;
    Rect r = box_rect(hover_port_.box);
    Rect p =
        port_rect(r, hover_port_.index,
                  hover_port_.outlet ? hostra::object_outlet_count(object) : 1, hover_port_.outlet);
    double x = p.x, y = hover_port_.outlet ? p.y + p.height + 4 : p.y - h - 4;
    set_rgb(g, 0xfff6c8);
    fill_rect(g, x, y, w, h);
    set_rgb(g, 0x6b5d20);
    outline_rect(g, x, y, w, h);
    draw_text(g, font_, x + 5, y + h - 5, shown, 0x1a1a1a);
}

void Patcher::draw_inspector(t_jgraphics *g, const Rect &area)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    inspector_hits_.clear();
    jgraphics_save(g);
    clip_rect(g, area.x, area.y, area.width, area.height);
    set_rgb(g, 0xf7f7f8);
    paint_all(g);
    set_rgb(g, 0xb8bcc4);
    fill_rect(g, area.x, area.y, 1, area.height);
    double x = area.x + 8, y = area.y + console_line_height;
    if (!selected_) {
        draw_text(g, bold_font_, x, y, "Inspector: no box selected", 0x1a1a1a);
        jgraphics_restore(g);
        return;
    }
    draw_text(g, bold_font_, x, y,
              "Inspector: " + selected_->name + " (" + selected_->class_name->s_name + ")",
              0x1a1a1a);
    // The rows below the title scroll (the wheel over the panel).
    double rows_top = y + 4;
    clip_rect(g, area.x, rows_top, area.width, area.height - (rows_top - area.y));
    y -= inspector_scroll_;
    std::vector<app::InspectorRow> rows = app::inspector_rows(selected_->object);
    std::string category;
    double label_width = 0;
    for (const app::InspectorRow &row : rows)
        label_width = std::max(label_width, text_width(font_, row.label));
    label_width = std::min(label_width + 8, area.width * 0.55);
    y += 4;
    for (const app::InspectorRow &row : rows) {
        if (row.category != category) {
            category = row.category;
            y += console_line_height + 2;
            draw_text(g, bold_font_, x, y, category.empty() ? "(no category)" : category,
                      0x4a5160);
        }
        y += console_line_height;
        if (!row.disabled && y - console_line_height + 3 >= rows_top)
            inspector_hits_.emplace_back(
                Rect{area.x, y - console_line_height + 3, area.width, console_line_height},
                "attr " + row.name + (row.value.empty() ? "" : " " + row.value));
        jgraphics_save(g);
        clip_rect(g, x, y - console_line_height, label_width, console_line_height + 4);
        draw_text(g, font_, x + 6, y, row.label.empty() ? row.name : row.label,
                  row.disabled ? 0xa8abb2 : 0x2a2d33);
        jgraphics_restore(g);
        draw_text(g, font_, x + 6 + label_width, y, row.value, row.disabled ? 0xa8abb2 : 0x10305f);
    }
    inspector_height_ = y + inspector_scroll_ + 6 - rows_top;
    jgraphics_restore(g);
}

void Patcher::draw_overlay(t_jgraphics *g, int width, int height)
{
    if (overlay_ == Overlay::shortcuts) {
        std::vector<std::string> lines = {"Shortcuts (Esc closes this list)"};
        for (const Shortcut &s : window_shortcuts())
            lines.push_back(std::string(s.keys) +
                            std::string(std::max<size_t>(1, 22 - std::string(s.keys).size()), ' ') +
                            s.action);
        draw_panel(g, font_, width, height, lines);
    } else if (overlay_ == Overlay::save_prompt) {
        std::vector<Rect> rows = draw_panel(
            g, font_, width, height,
            {"Save the changes to " + patch_label() + " before closing?", "", "S  save and close",
             "D  discard the changes and close", "Esc or C  cancel: keep working"});
        // The answers take a click as well as their key.
        prompt_hits_ = {{rows[2], 's'}, {rows[3], 'd'}, {rows[4], key_escape}};
    }
}

} // namespace hostra::tool

#endif
