// One frame of the window, drawn with cairo: the patcher canvas (boxes by
// their own paint routine, their inlets and outlets, the cords, the
// selection, the new box field, the assist text under the pointer), the
// inspector, the console strip and the overlays (shortcut list, save
// prompt).
#ifdef HOSTRA_WINDOW

#include "window_frame.h"
#include "window_shortcuts.h"

#include "app/inspector_rows.h"

#include <algorithm>
#include <cmath>

namespace hostra::tool {
namespace {

// The patcher background, light grey with a warm tint.
constexpr unsigned background = 0xececE7;
constexpr unsigned edit_background = 0xe4e6ea;
constexpr unsigned selection = 0x4080e6;

// colour is 0xRRGGBB: 0x4080e6 gives red 0x40 / 255, about 0.25. Without an alpha the colour is
// opaque.
void set_rgb(cairo_t *cr, unsigned colour, double alpha = 1)
{
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0,
                          (colour & 0xff) / 255.0, alpha);
}

// The font stays set on the context until the next call or a cairo_restore, so text must be
// measured with the same font it is drawn in.
void use_font(cairo_t *cr, double size = console_font_size, bool bold = false)
{
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Expects text that has been through printable, and the font already chosen. The advance, unlike
// the ink width, counts trailing spaces, so a field grows when a space is typed.
double text_width(cairo_t *cr, const std::string &text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// Takes raw text and cleans it here. The current point is left at the end of the text, which
// draw_new_box_field uses to place its caret.
void show_text(cairo_t *cr, double x, double y, const std::string &text)
{
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, printable(text).c_str());
}

Rect box_rect(const app::PatchBox *box)
{
    t_rect r = box_get_rect(box->object);
    return Rect{r.x, r.y, r.width, r.height};
}

// A panel of text lines in the middle of the window; returns each line's
// rectangle.
std::vector<Rect> draw_panel(cairo_t *cr, int width, int height,
                             const std::vector<std::string> &lines)
{
    use_font(cr);
    double w = 0;
    for (const std::string &line : lines)
        w = std::max(w, text_width(cr, printable(line)));
    w += 32;
    double h = lines.size() * console_line_height + 24;
    // Centres the panel; one larger than the window is pinned to the left or top edge so that its
    // start stays visible. A window 300 wide and a panel 400 wide give x = 0, not -50.
    double x = std::max(0.0, (width - w) / 2), y = std::max(0.0, (height - h) / 2);
    // Dims everything drawn so far, so this must come before the panel itself.
    set_rgb(cr, 0x000000, 0.25);
    cairo_paint(cr);
    set_rgb(cr, 0x2f3238);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    set_rgb(cr, selection);
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    std::vector<Rect> rects;
    for (size_t i = 0; i < lines.size(); i++) {
        double baseline = y + 12 + (i + 1) * console_line_height - 3;
        set_rgb(cr, i == 0 ? 0xffffff : 0xdcdcdc);
        show_text(cr, x + 16, baseline, lines[i]);
        // The rectangle covers the full panel width and starts at y + 12 + i *
        // console_line_height, so neighbouring rows touch without a gap.
        rects.push_back(Rect{x, baseline - console_line_height + 3, w, console_line_height});
    }
    return rects;
}

} // namespace

// Repaints one box into its cached picture. The flag and size are recorded before painting, so a
// box that fails to paint is not tried again on each frame, but waits until it is marked dirty or
// resized.
void Window::paint_box(app::PatchBox *box, BoxPicture &entry)
{
    entry.dirty = false;
    t_rect r = box_get_rect(box->object);
    entry.painted_rect = r;
    Picture picture;
    // Redraw requests the box makes from inside its own paint are ignored while this is set;
    // otherwise painting could keep asking for another frame.
    painting_ = true;
    bool painted = box->view && view_paint(box->view, &picture);
    painting_ = false;
    // The old surface points into the old picture's pixels, so it has to go before that picture is
    // replaced. After a failed paint it stays null and draw_boxes shows no image.
    if (entry.surface) {
        cairo_surface_destroy(entry.surface);
        entry.surface = nullptr;
    }
    if (!painted || picture.width <= 0 || picture.height <= 0)
        return;
    entry.picture = std::move(picture);
    // The surface borrows these pixels without copying them, so it is made after the move, from
    // entry.picture, which must keep its buffer for as long as the surface lives.
    entry.surface = cairo_image_surface_create_for_data(entry.picture.pixels.data(),
                                                        CAIRO_FORMAT_ARGB32, entry.picture.width,
                                                        entry.picture.height, entry.picture.stride);
}

void Window::draw_frame(cairo_t *cr, int width, int height)
{
    Layout l = layout_for(width, height, inspector_shown_);
    set_rgb(cr, mode_ == Mode::edit ? edit_background : background);
    cairo_paint(cr);

    // Up to the matching restore, drawing is clipped to the canvas and uses patch coordinates; the
    // inspector, strip and overlay that follow use window coordinates.
    cairo_save(cr);
    cairo_rectangle(cr, l.canvas.x, l.canvas.y, l.canvas.width, l.canvas.height);
    cairo_clip(cr);
    cairo_translate(cr, -scroll_x_, -scroll_y_);
    if (mode_ == Mode::edit) {
        // The edit grid, as patchers show it.
        set_rgb(cr, 0xc8ccd4);
        // Starts at the multiple of 15 at or before the visible edge, so the dots move with the
        // patch: a scroll of 40 starts at 30.
        double x0 = std::floor(scroll_x_ / 15) * 15, y0 = std::floor(scroll_y_ / 15) * 15;
        for (double y = y0; y < scroll_y_ + l.canvas.height; y += 15)
            for (double x = x0; x < scroll_x_ + l.canvas.width; x += 15)
                cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
    }
    // Later calls draw on top: cords cross over boxes, and the new box field and the tooltip cover
    // both.
    draw_boxes(cr);
    draw_cords(cr);
    draw_new_box_field(cr);
    draw_tooltip(cr);
    cairo_restore(cr);

    if (inspector_shown_)
        draw_inspector(cr, l.inspector);
    StripText strip;
    strip.status =
        title_ + (mode_ == Mode::edit ? "  [edit mode: Ctrl+E to lock]" : "") + "  F1 shortcuts";
    strip.target = selected_ ? selected_->name : "";
    strip.entry = entry_;
    strip.scroll = console_scroll_;
    // The wheel handler raises console_scroll_ with no upper limit; the value the strip returns
    // replaces it for the next frame.
    console_scroll_ = console_strip_draw(cr, l.strip, log_, strip);
    draw_overlay(cr, width, height);
}

void Window::draw_boxes(cairo_t *cr)
{
    for (const auto &box : runner_.patch().boxes()) {
        t_rect r = box_get_rect(box->object);
        // Written as a negated test so that a NaN size is skipped too, along with boxes under one
        // pixel.
        if (!(r.width >= 1 && r.height >= 1))
            continue;
        BoxPicture &entry = pictures_[box.get()];
        // A box is painted again when asked, and when its size changed: the
        // module paints for the size it has.
        if (entry.dirty || entry.painted_rect.width != r.width ||
            entry.painted_rect.height != r.height)
            paint_box(box.get(), entry);
        // Whole positions keep the picture's pixels on the pixel grid when the scroll is whole as
        // well: 10.4 draws at 10, 10.5 at 11.
        double x = std::lround(r.x), y = std::lround(r.y);
        if (entry.surface) {
            cairo_set_source_surface(cr, entry.surface, x, y);
            cairo_paint(cr);
        }
        draw_ports(cr, box.get());
        if (box.get() == selected_) {
            set_rgb(cr, selection);
            cairo_set_line_width(cr, 1);
            // A line one pixel wide centred 1.5 outside the picture fills the second pixel out,
            // leaving a one pixel gap between box and outline.
            cairo_rectangle(cr, x - 1.5, y - 1.5, entry.picture.width + 3,
                            entry.picture.height + 3);
            cairo_stroke(cr);
            if (mode_ == Mode::edit) {
                // The resize grip at the bottom right corner.
                double gx = x + r.width, gy = y + r.height;
                cairo_move_to(cr, gx, gy - resize_grip);
                cairo_line_to(cr, gx, gy);
                cairo_line_to(cr, gx - resize_grip, gy);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
    }
}

void Window::draw_ports(cairo_t *cr, app::PatchBox *box)
{
    Rect r = box_rect(box);
    long outlets = hostra::object_outlet_count(box->object);
    for (int side = 0; side < 2; side++) {
        bool outlet = side == 1;
        // Each box gets a single inlet, while outlets follow the object's count and may be none.
        // update_hover_port and draw_cords use the same counts; they must agree, or hits and cord
        // ends would miss the drawn ports.
        long count = outlet ? outlets : 1;
        for (long i = 0; i < count; i++) {
            Rect p = port_rect(r, i, count, outlet);
            bool hot =
                hover_port_.box == box && hover_port_.outlet == outlet && hover_port_.index == i;
            set_rgb(cr, hot ? selection : 0x3c3f45);
            cairo_rectangle(cr, p.x, p.y, p.width, p.height);
            cairo_fill(cr);
        }
    }
}

void Window::draw_cords(cairo_t *cr)
{
    const auto &connections = runner_.patch().connections();
    cairo_set_line_width(cr, 1.5);
    for (size_t i = 0; i < connections.size(); i++) {
        const app::PatchConnection &c = connections[i];
        long outlets = hostra::object_outlet_count(c.from->object);
        Rect from = port_rect(box_rect(c.from), c.outlet, outlets, true);
        Rect to = port_rect(box_rect(c.to), 0, 1, false);
        // The selection is an index into the connection list, compared as signed, so a negative
        // value matches no cord.
        set_rgb(cr, static_cast<long>(i) == selected_cord_ ? selection : 0x30333a);
        cairo_move_to(cr, from.x + from.width / 2, from.y + from.height);
        cairo_line_to(cr, to.x + to.width / 2, to.y);
        cairo_stroke(cr);
    }
    // A cord still being dragged out runs from its outlet to the pointer. The pointer is in window
    // coordinates, so the scroll is added: pointer 100 with scroll 40 is patch position 140.
    if (edit_.kind == EditKind::cord && edit_.box) {
        long outlets = hostra::object_outlet_count(edit_.box->object);
        Rect from = port_rect(box_rect(edit_.box), edit_.outlet, outlets, true);
        set_rgb(cr, selection);
        cairo_move_to(cr, from.x + from.width / 2, from.y + from.height);
        cairo_line_to(cr, pointer_x_ + scroll_x_, pointer_y_ + scroll_y_);
        cairo_stroke(cr);
    }
}

void Window::draw_new_box_field(cairo_t *cr)
{
    if (!new_box_open_)
        return;
    use_font(cr);
    // Measures the cleaned text because that is what show_text draws; the field is at least 120
    // wide and grows with longer text.
    double w = std::max(120.0, text_width(cr, printable(new_box_text_)) + 12);
    double h = console_line_height + 8;
    set_rgb(cr, 0xffffff);
    cairo_rectangle(cr, new_box_x_, new_box_y_, w, h);
    cairo_fill(cr);
    set_rgb(cr, selection);
    cairo_set_line_width(cr, 1);
    // Half pixel offsets centre the one pixel line on a pixel, which keeps the border sharp and
    // inside the white field.
    cairo_rectangle(cr, new_box_x_ + 0.5, new_box_y_ + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    set_rgb(cr, 0x1a1a1a);
    show_text(cr, new_box_x_ + 5, new_box_y_ + h - 6, new_box_text_);
    double cx = 0, cy = 0;
    cairo_get_current_point(cr, &cx, &cy);
    cairo_rectangle(cr, cx + 1, new_box_y_ + 4, 1.5, h - 8);
    cairo_fill(cr);
}

using assist_routine = void (*)(void *x, void *box, long kind, long index, char *text);

void Window::draw_tooltip(cairo_t *cr)
{
    // Nothing is shown while a box holds the mouse or an edit gesture runs, even if a port is
    // still recorded as hovered.
    if (!hover_port_.box || edit_.kind != EditKind::none || pressed_)
        return;
    // Starts zeroed, so a class without an assist routine, or a routine that writes nothing,
    // leaves an empty text and no tooltip.
    char text[ASSIST_STRING_MAXSIZE] = {0};
    t_object *object = hover_port_.box->object;
    if (auto assist =
            app::routine_cast<assist_routine>(app::class_routine(object_class(object), "assist")))
        assist(object, object, hover_port_.outlet ? ASSIST_OUTLET : ASSIST_INLET, hover_port_.index,
               text);
    // Ends the text at the buffer's last byte in case the routine filled it without a terminator.
    text[sizeof text - 1] = 0;
    if (!text[0])
        return;
    use_font(cr);
    std::string shown = printable(text);
    double w = text_width(cr, shown) + 10, h = console_line_height + 6;
    Rect r = box_rect(hover_port_.box);
    Rect p =
        port_rect(r, hover_port_.index,
                  hover_port_.outlet ? hostra::object_outlet_count(object) : 1, hover_port_.outlet);
    // An outlet's text goes below its port and an inlet's above, four pixels away, so the text
    // does not cover the port.
    double x = p.x, y = hover_port_.outlet ? p.y + p.height + 4 : p.y - h - 4;
    set_rgb(cr, 0xfff6c8);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    set_rgb(cr, 0x6b5d20);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    set_rgb(cr, 0x1a1a1a);
    show_text(cr, x + 5, y + h - 5, shown);
}

void Window::draw_inspector(cairo_t *cr, const Rect &area)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    // The click areas are rebuilt on each draw, so they match the rows now shown; with no box
    // selected the list stays empty.
    inspector_hits_.clear();
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    set_rgb(cr, 0xf7f7f8);
    cairo_paint(cr);
    set_rgb(cr, 0xb8bcc4);
    cairo_rectangle(cr, area.x, area.y, 1, area.height);
    cairo_fill(cr);
    use_font(cr, console_font_size, true);
    set_rgb(cr, 0x1a1a1a);
    double x = area.x + 8, y = area.y + console_line_height;
    if (!selected_) {
        show_text(cr, x, y, "Inspector: no box selected");
        cairo_restore(cr);
        return;
    }
    show_text(cr, x, y,
              "Inspector: " + selected_->name + " (" + selected_->class_name->s_name + ")");
    // The rows below the title scroll (the wheel over the panel).
    double rows_top = y + 4;
    // This clip narrows the first one, so rows scrolled upwards disappear under the title instead
    // of drawing over it.
    cairo_rectangle(cr, area.x, rows_top, area.width, area.height - (rows_top - area.y));
    cairo_clip(cr);
    y -= inspector_scroll_;
    std::vector<app::InspectorRow> rows = app::inspector_rows(selected_->object);
    std::string category;
    double label_width = 0;
    use_font(cr);
    for (const app::InspectorRow &row : rows)
        label_width = std::max(label_width, text_width(cr, printable(row.label)));
    // Caps the label column so that long labels leave room for values: in a panel 200 wide it
    // takes at most 110.
    label_width = std::min(label_width + 8, area.width * 0.55);
    y += 4;
    for (const app::InspectorRow &row : rows) {
        // A heading appears when the category differs from the row before, so rows are expected
        // grouped. As category starts empty, leading rows without one get no heading; "(no
        // category)" appears when they follow a named group.
        if (row.category != category) {
            category = row.category;
            y += console_line_height + 2;
            use_font(cr, console_font_size, true);
            set_rgb(cr, 0x4a5160);
            show_text(cr, x, y, category.empty() ? "(no category)" : category);
            use_font(cr);
        }
        y += console_line_height;
        // The clip hides drawing but not click areas, so a row whose top is above rows_top is left
        // out, as are disabled rows. The command is "attr NAME VALUE", without the trailing space
        // when the value is empty.
        if (!row.disabled && y - console_line_height + 3 >= rows_top)
            inspector_hits_.emplace_back(
                Rect{area.x, y - console_line_height + 3, area.width, console_line_height},
                "attr " + row.name + (row.value.empty() ? "" : " " + row.value));
        set_rgb(cr, row.disabled ? 0xa8abb2 : 0x2a2d33);
        // A clip for this label alone stops a long one from running into its value; the restore
        // lifts it before the value is drawn.
        cairo_save(cr);
        cairo_rectangle(cr, x, y - console_line_height, label_width, console_line_height + 4);
        cairo_clip(cr);
        show_text(cr, x + 6, y, row.label.empty() ? row.name : row.label);
        cairo_restore(cr);
        set_rgb(cr, row.disabled ? 0xa8abb2 : 0x10305f);
        show_text(cr, x + 6 + label_width, y, row.value);
    }
    // Adding the scroll back gives the full height of the rows wherever they are scrolled to: y =
    // 260 at scroll 40 counts the same as y = 300 at scroll 0. handle_wheel takes its scroll limit
    // from this.
    inspector_height_ = y + inspector_scroll_ + 6 - rows_top;
    cairo_restore(cr);
}

void Window::draw_overlay(cairo_t *cr, int width, int height)
{
    if (overlay_ == Overlay::shortcuts) {
        std::vector<std::string> lines = {"Shortcuts (Esc closes this list)"};
        for (const Shortcut &s : window_shortcuts())
            lines.push_back(std::string(s.keys) +
                            std::string(std::max<size_t>(1, 22 - std::string(s.keys).size()), ' ') +
                            s.action);
        // The row rectangles are not kept, because a left press anywhere closes this list.
        draw_panel(cr, width, height, lines);
    } else if (overlay_ == Overlay::save_prompt) {
        // The indexes used below depend on the order of these lines: 0 is the question, 1 the
        // blank line, and 2 to 4 the answers. handle_button looks a press up in prompt_hits_ and
        // handles it as the matching key.
        std::vector<Rect> rows = draw_panel(
            cr, width, height,
            {"Save the changes to " + patch_label() + " before closing?", "", "S  save and close",
             "D  discard the changes and close", "Esc or C  cancel: keep working"});
        // The answers take a click as well as their key.
        prompt_hits_ = {{rows[2], SDLK_s}, {rows[3], SDLK_d}, {rows[4], SDLK_ESCAPE}};
    }
}

} // namespace hostra::tool

#endif
