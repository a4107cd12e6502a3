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
#include <cstdlib>
#include <sstream>

namespace hostra::tool {
namespace {

// The patcher background, light grey with a warm tint.
constexpr unsigned background = 0xececE7;
constexpr unsigned edit_background = 0xe4e6ea;
// Besides selected boxes and cords, this colours the hovered port, the rubber band, a cord being
// drawn, the ticks in the inspector, the current menu item and the outlines of panels and the new
// box field, so a change here shows in all of those places.
constexpr unsigned selection = 0x4080e6;

// The result is in patch coordinates, before scrolling. Callers draw it inside the translated
// canvas or hand it to port_rect.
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
    // 16 units of margin on each side; the text below starts at x + 16.
    w += 32;
    double h = lines.size() * console_line_height + 24;
    // A panel larger than the window starts at 0 instead of a negative place, so its first line
    // and left edge stay in view.
    double x = std::max(0.0, (width - w) / 2), y = std::max(0.0, (height - h) / 2);
    // A quarter-opaque black over the whole window dims what is already drawn, so this has to come
    // before the panel itself.
    set_rgb(g, 0x000000, 0.25);
    paint_all(g);
    set_rgb(g, 0x2f3238);
    fill_rect(g, x, y, w, h);
    set_rgb(g, selection);
    outline_rect(g, x, y, w, h);
    std::vector<Rect> rects;
    for (size_t i = 0; i < lines.size(); i++) {
        // The baseline sits 3 above the bottom of its line. The rectangle pushed below undoes that
        // offset: line i covers y + 12 + i * console_line_height and one line height down, so
        // neighbouring rectangles meet without gaps and a caller can use them as click targets.
        double baseline = y + 12 + (i + 1) * console_line_height - 3;
        draw_text(g, font, x + 16, baseline, lines[i], i == 0 ? 0xffffff : 0xdcdcdc);
        rects.push_back(Rect{x, baseline - console_line_height + 3, w, console_line_height});
    }
    return rects;
}

} // namespace

// Renders the box's view into a Picture and keeps it as a canvas that later frames draw again. The
// dirty mark is cleared and the rectangle noted before the outcome is known, so a box that paints
// nothing is left with no canvas and is not tried again each frame, only once it is marked dirty
// or changes size.
void Patcher::paint_box(app::PatchBox *box, BoxPicture &entry)
{
    entry.dirty = false;
    t_rect r = box_get_rect(box->object);
    entry.painted_rect = r;
    Picture picture;
    // The flag is up just while the box's own paint routine runs, and must come down again before
    // either way out of this method.
    painting_ = true;
    bool painted = box->view && view_paint(box->view, &picture);
    painting_ = false;
    // The old canvas goes even when the new paint gave nothing, and the pointer is cleared at once
    // because the return below would otherwise leave the entry pointing at a freed canvas.
    canvas_free(entry.canvas);
    entry.canvas = nullptr;
    if (!painted || picture.width <= 0 || picture.height <= 0)
        return;
    entry.canvas = canvas_from_picture(picture);
}

// Draws back to front: the canvas layers, the inspector, the console strip and last the overlay,
// which covers them all. It also changes state: the steps it calls refresh pictures, click
// rectangles and scroll positions, so those match the frame last drawn.
void Patcher::draw_frame(t_jgraphics *g, int width, int height)
{
    // The inspector's wanted width is measured from its rows only while it is shown; a hidden one
    // passes the plain default and saves that work.
    Layout l = layout_for(width, height, inspector_shown_,
                          inspector_shown_ ? inspector_side() : inspector_width);
    set_rgb(g, mode_ == Mode::edit ? edit_background : background);
    paint_all(g);

    // From here to the restore, drawing is clipped to the canvas and shifted by the scroll, so the
    // layers use patch coordinates. The inspector, strip and overlay come after the restore
    // because they use window coordinates.
    jgraphics_save(g);
    clip_rect(g, l.canvas.x, l.canvas.y, l.canvas.width, l.canvas.height);
    jgraphics_translate(g, -scroll_x_, -scroll_y_);
    if (mode_ == Mode::edit) {
        // The edit grid, as patchers show it.
        set_rgb(g, 0xc8ccd4);
        // The first dot is the grid point at or before the view's corner, so the dots stay fixed
        // to the patch while it scrolls. With a scroll of 37 the division gives 2.47, floored to
        // 2, and the dots start at 30.
        double x0 = std::floor(scroll_x_ / 15) * 15, y0 = std::floor(scroll_y_ / 15) * 15;
        for (double y = y0; y < scroll_y_ + l.canvas.height; y += 15)
            for (double x = x0; x < scroll_x_ + l.canvas.width; x += 15)
                jgraphics_rectangle(g, x, y, 1, 1);
        // The loops only add rectangles to the path; this single fill draws all the dots at once.
        jgraphics_fill(g);
    }
    // The order decides what covers what: cords lie over boxes, and the new box field and the
    // tooltips lie over both.
    draw_boxes(g);
    draw_cords(g);
    draw_band(g);
    draw_new_box_field(g);
    draw_tooltip(g);
    draw_box_tooltip(g);
    jgraphics_restore(g);

    if (inspector_shown_)
        draw_inspector(g, l.inspector);
    StripText strip;
    strip.status = (tabs_text_.empty() ? title_ : tabs_text_) +
                   (mode_ == Mode::edit ? "  [edit mode: Ctrl+E to lock]" : "") + "  F1 shortcuts";
    // Naming a file to save takes precedence over the selected box; with neither, the target is
    // empty.
    strip.target = entry_purpose_ == EntryPurpose::save_as ? "save as"
                   : selected_                             ? selected_->name
                                                           : "";
    strip.entry = entry_;
    strip.scroll = console_scroll_;
    // The strip hands back a scroll position, which is kept as the starting point for the next
    // frame.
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
        // Written as a negated test so that a rectangle with a NaN size is skipped too, as well as
        // one under 1 unit wide or high. Such a box gets no picture, ports or outline.
        if (!(r.width >= 1 && r.height >= 1))
            continue;
        // The selection outline and the ports reach a few pixels outside.
        bool visible = r.x - port_grab < view.x + view.width && r.x + r.width + port_grab > view.x &&
                       r.y - port_grab < view.y + view.height &&
                       r.y + r.height + port_grab > view.y;
        if (!visible) {
            // A lookup with find, not [], so that a box that has not yet been in view gets no
            // entry here.
            auto kept = pictures_.find(box.get());
            if (kept != pictures_.end() && kept->second.canvas) {
                canvas_free(kept->second.canvas);
                kept->second.canvas = nullptr;
                // The box's size may be the same when it comes back, so the size test alone would
                // not repaint it; the dirty mark makes sure that it gets a new canvas.
                kept->second.dirty = true;
            }
            continue;
        }
        // This makes the entry when the box is first seen. Only width and height are compared
        // below, so a box that has merely moved keeps its picture and is drawn at the new place.
        BoxPicture &entry = pictures_[box.get()];
        // A box is painted again when asked, and when its size changed: the
        // module paints for the size it has.
        if (entry.dirty || entry.painted_rect.width != r.width ||
            entry.painted_rect.height != r.height)
            paint_box(box.get(), entry);
        // Whole coordinates keep the picture on the pixel grid instead of being smeared between
        // pixels; the tag and outline below use the same rounded corner and so stay aligned with
        // it.
        double x = std::lround(r.x), y = std::lround(r.y);
        if (entry.canvas)
            canvas_paint(g, entry.canvas, x, y);
        draw_ports(g, box.get());
        if (mode_ == Mode::edit) {
            // The box's name, small, on a tag at its top left below the inlet.
            double w = text_width(font_, box->name) + 6;
            set_rgb(g, 0xffffff, 0.8);
            fill_rect(g, x + 1, y + port_height + 1, w, console_line_height);
            draw_text(g, font_, x + 4, y + port_height + console_line_height - 2, box->name,
                      0x30333a);
        }
        if (is_selected(box.get())) {
            // The box that the inspector shows has a full-strength outline, the rest of a group a
            // fainter one.
            set_rgb(g, selection, box.get() == selected_ ? 1.0 : 0.6);
            jgraphics_set_line_width(g, 1);
            // The line is 1 wide and centred on its path, so a path 1.5 outside covers the strip
            // from 1 to 2 units outside and leaves a gap of 1 around the picture. The 3 added to
            // each size is 1.5 for both sides.
            jgraphics_rectangle(g, x - 1.5, y - 1.5, canvas_width(entry.canvas) + 3,
                                canvas_height(entry.canvas) + 3);
            jgraphics_stroke(g);
            // Only the main selected box has a grip. The triangle takes the source colour set for
            // the outline, which is at full strength for this box.
            if (mode_ == Mode::edit && box.get() == selected_) {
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

// Runs twice over the same loop, first for the single inlet, then for the outlets. The places come
// from port_rect, which the cords and the press handling also use, so a change of port layout
// belongs there and not here.
void Patcher::draw_ports(t_jgraphics *g, app::PatchBox *box)
{
    Rect r = box_rect(box);
    long outlets = hostra::object_outlet_count(box->object);
    for (int side = 0; side < 2; side++) {
        bool outlet = side == 1;
        long count = outlet ? outlets : 1;
        for (long i = 0; i < count; i++) {
            Rect p = port_rect(r, i, count, outlet);
            // Side and index must match as well as the box: inlet 0 and outlet 0 share an index,
            // and without the side test both would light up.
            bool hot =
                hover_port_.box == box && hover_port_.outlet == outlet && hover_port_.index == i;
            set_rgb(g, hot ? selection : 0x3c3f45);
            fill_rect(g, p.x, p.y, p.width, p.height);
        }
    }
}

// A cord runs from the bottom centre of its outlet to the top centre of its target's inlet.
// edit_press measures its distance to the same line, so both must change together for a cord to be
// picked where it is drawn.
void Patcher::draw_cords(t_jgraphics *g)
{
    const auto &connections = runner_.patch().connections();
    Rect view = visible_canvas();
    // A cord 1.5 wide reaches 0.75 to each side of its line. The 2 units of margin keep one whose
    // centre lies just outside the view from losing the edge that still shows.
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
        // The index counts the whole connection list, skipped cords included, since selected_cord_
        // is an index into that list. Its value of -1 for no selection matches none.
        set_rgb(g, static_cast<long>(i) == selected_cord_ ? selection : 0x30333a);
        jgraphics_move_to(g, from.x + from.width / 2, from.y + from.height);
        jgraphics_line_to(g, to.x + to.width / 2, to.y);
        jgraphics_stroke(g);
    }
    // The cord still being drawn is no connection yet, so it comes from the gesture: its outlet at
    // one end, the pointer at the other. The pointer is held unscrolled, so the scroll is added to
    // bring it into patch coordinates.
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
    // The field is at least 120 wide and then grows with its text. The extra 12 hold the 5 before
    // the text and the caret, which ends 2.5 after it.
    double w = std::max(120.0, text_width(font_, new_box_text_) + 12);
    double h = console_line_height + 8;
    set_rgb(g, 0xffffff);
    fill_rect(g, new_box_x_, new_box_y_, w, h);
    set_rgb(g, selection);
    outline_rect(g, new_box_x_, new_box_y_, w, h);
    // draw_text returns where the text ends, and the caret is placed from that.
    double end = draw_text(g, font_, new_box_x_ + 5, new_box_y_ + h - 6, new_box_text_, 0x1a1a1a);
    set_rgb(g, 0x1a1a1a);
    fill_rect(g, end + 1, new_box_y_ + 4, 1.5, h - 8);
}

using assist_routine = void (*)(void *x, void *box, long kind, long index, char *text);

// The rubber band while it is dragged.
void Patcher::draw_band(t_jgraphics *g)
{
    if (edit_.kind != EditKind::band)
        return;
    // The same corners that update_band tests the boxes against, so the band on the screen is the
    // one that selects.
    Rect band =
        band_rect(edit_.start_x, edit_.start_y, pointer_x_ + scroll_x_, pointer_y_ + scroll_y_);
    // The fill is nearly clear, so the boxes under the band can still be seen.
    set_rgb(g, selection, 0.12);
    fill_rect(g, band.x, band.y, band.width, band.height);
    set_rgb(g, selection);
    outline_rect(g, band.x, band.y, band.width, band.height);
}

// Over a box's body (no port under the pointer, no gesture): its name and
// class.
void Patcher::draw_box_tooltip(t_jgraphics *g)
{
    // A port under the pointer has its own text in draw_tooltip, so this one gives way to it; a
    // gesture, a held button, an open text field or an overlay also keeps it away.
    if (hover_port_.box || edit_.kind != EditKind::none || pressed_ || new_box_open_ ||
        overlay_ != Overlay::none)
        return;
    app::PatchBox *box = box_at(pointer_x_, pointer_y_);
    if (!box)
        return;
    std::string shown = printable(box->name + " (" + box->class_name->s_name + ")");
    double w = text_width(font_, shown) + 10, h = console_line_height + 6;
    Rect r = box_rect(box);
    double tx = r.x, ty = r.y + r.height + 6;
    set_rgb(g, 0xfff6c8);
    fill_rect(g, tx, ty, w, h);
    set_rgb(g, 0x6b5d20);
    outline_rect(g, tx, ty, w, h);
    draw_text(g, font_, tx + 5, ty + h - 5, shown, 0x1a1a1a);
}

// Asks the box's class, through its "assist" routine, to describe the port under the pointer, and
// shows the answer beside that port.
void Patcher::draw_tooltip(t_jgraphics *g)
{
    if (!hover_port_.box || edit_.kind != EditKind::none || pressed_)
        return;
    // Starts as all zeros, so a class without an assist routine leaves it empty and the method
    // returns without drawing a tooltip.
    char text[ASSIST_STRING_MAXSIZE] = {0};
    t_object *object = hover_port_.box->object;
    if (auto assist =
            app::routine_cast<assist_routine>(app::class_routine(object_class(object), "assist")))
        assist(object, object, hover_port_.outlet ? ASSIST_OUTLET : ASSIST_INLET, hover_port_.index,
               text);
    // The routine writes into a buffer of fixed size; ending it here keeps a text that fills it to
    // the last byte readable as a string.
    text[sizeof text - 1] = 0;
    if (!text[0])
        return;
    std::string shown = printable(text);
    double w = text_width(font_, shown) + 10, h = console_line_height + 6;
    Rect r = box_rect(hover_port_.box);
    Rect p =
        port_rect(r, hover_port_.index,
                  hover_port_.outlet ? hostra::object_outlet_count(object) : 1, hover_port_.outlet);
    // An outlet's text goes 4 below the port and an inlet's 4 above, so that it does not cover the
    // port itself.
    double x = p.x, y = hover_port_.outlet ? p.y + p.height + 4 : p.y - h - 4;
    set_rgb(g, 0xfff6c8);
    fill_rect(g, x, y, w, h);
    set_rgb(g, 0x6b5d20);
    outline_rect(g, x, y, w, h);
    draw_text(g, font_, x + 5, y + h - 5, shown, 0x1a1a1a);
}

// ---- the inspector -----------------------------------------------------

namespace {

// A row as the inspector shows it: "Label (name)", or the name alone.
std::string row_title(const app::InspectorRow &row)
{
    return row.label.empty() || row.label == row.name ? row.name
                                                      : row.label + " (" + row.name + ")";
}

// An enum's value as its item name: enumindex values count from 0, enum
// values are the item itself. -1 when it names none.
long item_index(const app::InspectorRow &row)
{
    // Rows without items have nothing to look up, whatever their style.
    if (row.items.empty())
        return -1;
    if (row.style == "enum") {
        for (size_t i = 0; i < row.items.size(); i++)
            if (row.items[i] == row.value)
                return static_cast<long>(i);
        return -1;
    }
    char *end = nullptr;
    // The number is cut to a whole index: with three items "2" and "2.7" both give item 2, while
    // "3", "-1" and a text with no leading number give -1.
    double v = std::strtod(row.value.c_str(), &end);
    if (end == row.value.c_str() || v < 0 || v >= static_cast<double>(row.items.size()))
        return -1;
    return static_cast<long>(v);
}

bool is_onoff(const app::InspectorRow &row) { return row.style == "onoff"; }
bool is_enum(const app::InspectorRow &row)
{
    // An enum style without items does not count as an enum, so such a row is shown as plain text
    // and gets no menu mark.
    return !row.items.empty() && (row.style == "enumindex" || row.style == "enum");
}
bool is_colour(const app::InspectorRow &row) { return row.style == "rgba" || row.style == "rgb"; }

// What the value column shows as text (a checkbox shows none).
std::string row_value_text(const app::InspectorRow &row)
{
    if (is_onoff(row))
        return "";
    if (is_enum(row)) {
        long i = item_index(row);
        // A value that names no item is shown as it stands, so it is not hidden from the user.
        return i < 0 ? row.value : row.items[static_cast<size_t>(i)];
    }
    return row.value;
}

constexpr double mark_size = 10; // checkbox and swatch

// Text cut into lines no wider than `width` as drawn in font: at spaces, or
// inside a word longer than a line.
std::vector<std::string> wrap_to_width(t_jfont *font, const std::string &text, double width)
{
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string &t) { return text_width(font, t) <= width; };
    // Reading word by word makes any run of spaces or line breaks a single space in the result.
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::string joined = line.empty() ? word : line + " " + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        // A word wider than a line goes in pieces.
        while (!fits(word) && word.size() > 1) {
            // The whole word is known not to fit, so the search starts one byte shorter and
            // shrinks until the piece fits. It stops at 1, so each round takes at least one byte
            // off the word and the outer loop ends.
            size_t n = word.size() - 1;
            while (n > 1 && !fits(word.substr(0, n)))
                n--;
            // A byte of the form 10xxxxxx continues a UTF-8 character. If the rest of the word
            // would start with one, the cut moves back towards that character's first byte; a cut
            // before the second byte of "é" thus moves one back and leaves the letter whole.
            while (n > 1 && (static_cast<unsigned char>(word[n]) & 0xc0) == 0x80)
                n--;
            lines.push_back(word.substr(0, n));
            word = word.substr(n);
        }
        // The last piece becomes the current line, so the next word can still join it.
        line = word;
    }
    // An empty text gives one empty line, so the result has at least one element; draw_inspector
    // relies on that when it reads values[0].
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}
constexpr double inspector_pad = 8;

} // namespace

// The inspector asks for room for its longest title and value; the layout
// gives it at most half the window, and what does not fit then wraps.
double Patcher::inspector_side() const
{
    if (!selected_ || !font_)
        return inspector_width;
    double titles = 0, values = 0;
    for (const app::InspectorRow &row : app::inspector_rows(selected_->object)) {
        titles = std::max(titles, text_width(font_, row_title(row)));
        double v = text_width(font_, row_value_text(row));
        if (is_onoff(row) || is_colour(row))
            v += mark_size + 6;
        values = std::max(values, v);
    }
    // The sum mirrors the column arithmetic in draw_inspector, and the two must change together.
    // Titles of 100 and values of 60 ask for 16 + 6 + 100 + 12 + 60 = 194; there the inner width
    // is 194 - 22 = 172, which just holds 100 + 12 + 60 side by side.
    return std::max(inspector_width, 2 * inspector_pad + 6 + titles + 12 + values);
}

// Works in passes: measure the columns, wrap the rows into items, find the furthest scroll, then
// draw from the scroll position down and note a click rectangle for each enabled row drawn.
void Patcher::draw_inspector(t_jgraphics *g, const Rect &area)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    // The click rectangles belong to the rows as last drawn, so they are built anew each time;
    // with no box selected the list stays empty.
    inspector_hits_.clear();
    jgraphics_save(g);
    clip_rect(g, area.x, area.y, area.width, area.height);
    set_rgb(g, 0xf7f7f8);
    paint_all(g);
    set_rgb(g, 0xb8bcc4);
    fill_rect(g, area.x, area.y, 1, area.height);
    double x = area.x + inspector_pad, y = area.y + console_line_height;
    if (!selected_) {
        draw_text(g, bold_font_, x, y, "Inspector: no box selected", 0x1a1a1a);
        jgraphics_restore(g);
        return;
    }
    draw_text(g, bold_font_, x, y,
              "Inspector: " + selected_->name + " (" + selected_->class_name->s_name + ")",
              0x1a1a1a);
    double rows_top = y + 4;
    // A second, smaller clip keeps the rows from being drawn over the heading.
    clip_rect(g, area.x, rows_top, area.width, area.height - (rows_top - area.y));
    // The items below hold pointers into this vector, so it must outlive them and must not grow or
    // be reordered after they are made.
    std::vector<app::InspectorRow> rows = app::inspector_rows(selected_->object);

    // Columns: titles as wide as the longest, values beside them; a panel
    // too narrow for both puts each value under its title, indented. Either
    // way what is still too long wraps.
    double title_width = 0;
    for (const app::InspectorRow &row : rows)
        title_width = std::max(title_width, text_width(font_, row_title(row)));
    double inner = area.width - 2 * inspector_pad - 6;
    double value_width = 0;
    for (const app::InspectorRow &row : rows)
        value_width =
            std::max(value_width, text_width(font_, row_value_text(row)) +
                                      (is_onoff(row) || is_colour(row) ? mark_size + 6 : 0));
    // The same extra room for marks is counted here as in inspector_side, so a panel that got the
    // width it asked for keeps its two columns. With an inner width of 150, titles of 100 and
    // values of 60 need 172 and are stacked.
    bool stacked = title_width + 12 + value_width > inner;
    if (stacked)
        title_width = inner;
    double value_x = stacked ? x + 22 : x + 6 + title_width + 12;
    // At least 40, so that wrapping has a usable width even in a very narrow panel.
    double value_room = std::max(40.0, area.x + area.width - inspector_pad - value_x);
    // Lines: a category header is one, a row as many as its wrapped texts;
    // the first inspector_scroll_ of them are scrolled off.
    struct Item {
        const app::InspectorRow *row = nullptr; // NULL: the header `header`
        std::string header;
        std::vector<std::string> titles, values;
    };
    std::vector<Item> items;
    std::string category;
    // Needed because `category` starts empty: if the first row's category is empty too, the
    // comparison alone would see no change and leave out its header.
    bool first = true;
    for (const app::InspectorRow &row : rows) {
        if (first || row.category != category) {
            first = false;
            category = row.category;
            items.push_back(Item{nullptr, category.empty() ? "(no category)" : category, {}, {}});
        }
        Item item;
        item.row = &row;
        item.titles = wrap_to_width(font_, row_title(row), title_width);
        std::string value = row_value_text(row);
        double marks = is_colour(row) ? mark_size + 6 : 0;
        item.values = wrap_to_width(font_, value, value_room - marks);
        items.push_back(std::move(item));
    }
    // Scrolled at most so far that the last row shows at the bottom.
    double room = area.y + area.height - rows_top, used = 0;
    // Walks back from the last item, adding heights while they fit; `most` ends as the topmost
    // item from which the rest can be shown. Five items of 20 in a room of 50 take the last two
    // (40), the third would make 60, so `most` is 3. If they all fit it is 0. The heights must
    // agree with those used in the drawing loop.
    size_t most = items.size();
    while (most > 0) {
        const Item &item = items[most - 1];
        double h = !item.row ? console_line_height + 2
                   : stacked
                       ? (item.titles.size() + item.values.size()) * console_line_height + 2
                       : std::max(item.titles.size(), item.values.size()) * console_line_height + 2;
        if (used + h > room)
            break;
        used += h;
        most--;
    }
    inspector_most_scroll_ = most;
    // The limit can shrink between frames, with another box or a taller window, so the kept
    // position is pulled back here before it is used.
    inspector_scroll_ = std::min(inspector_scroll_, most);
    y = rows_top;
    for (size_t i = inspector_scroll_; i < items.size() && y < area.y + area.height; i++) {
        const Item &item = items[i];
        if (!item.row) {
            y += console_line_height + 2;
            draw_text(g, bold_font_, x, y - 3, item.header, 0x4a5160);
            continue;
        }
        const app::InspectorRow &row = *item.row;
        // The taller column sets the row's height when side by side; stacked, both texts count.
        size_t lines = stacked ? item.titles.size() + item.values.size()
                               : std::max(item.titles.size(), item.values.size());
        double top = y + 2;
        unsigned ink = row.disabled ? 0xa8abb2 : 0x2a2d33;
        for (size_t k = 0; k < item.titles.size(); k++)
            draw_text(g, font_, x + 6, top + (k + 1) * console_line_height - 3, item.titles[k],
                      ink);
        double vx = value_x;
        double value_top = stacked ? top + item.titles.size() * console_line_height : top;
        double mark_y = value_top + (console_line_height - mark_size) / 2;
        if (is_onoff(row)) {
            // A checkbox, ticked when on.
            bool on = std::strtod(row.value.c_str(), nullptr) != 0;
            set_rgb(g, 0xffffff);
            fill_rect(g, vx, mark_y, mark_size, mark_size);
            set_rgb(g, row.disabled ? 0xa8abb2 : 0x4a5160);
            outline_rect(g, vx, mark_y, mark_size, mark_size);
            if (on) {
                set_rgb(g, row.disabled ? 0xa8abb2 : selection);
                jgraphics_set_line_width(g, 2);
                jgraphics_move_to(g, vx + 2, mark_y + 5);
                jgraphics_line_to(g, vx + 4.5, mark_y + 8);
                jgraphics_line_to(g, vx + 8.5, mark_y + 2);
                jgraphics_stroke(g);
            }
        } else if (is_colour(row)) {
            // A swatch of the colour over white, beside its numbers.
            std::istringstream in(row.value);
            // Black and opaque until the text says otherwise. A colour of three numbers, such as
            // "0.2 0.4 0.6", ends the loop at the fourth read and keeps the alpha of 1.
            double c[4] = {0, 0, 0, 1};
            for (double &v : c)
                if (!(in >> v))
                    break;
            t_jrgba colour{c[0], c[1], c[2], std::clamp(c[3], 0.0, 1.0)};
            // The white square comes first so that a translucent colour mixes with white and not
            // with the panel's grey.
            set_rgb(g, 0xffffff);
            fill_rect(g, vx, mark_y, mark_size, mark_size);
            jgraphics_set_source_jrgba(g, &colour);
            fill_rect(g, vx, mark_y, mark_size, mark_size);
            set_rgb(g, 0x4a5160);
            outline_rect(g, vx, mark_y, mark_size, mark_size);
            // Moves the numbers past the swatch by the same amount that was taken off their
            // wrapping width above.
            vx += mark_size + 6;
        }
        if (is_enum(row)) {
            // The menu's mark: a small triangle pointing down.
            double end = vx + text_width(font_, item.values[0]) + 5;
            set_rgb(g, row.disabled ? 0xa8abb2 : 0x4a5160);
            jgraphics_move_to(g, end, value_top + 5);
            jgraphics_line_to(g, end + 7, value_top + 5);
            jgraphics_line_to(g, end + 3.5, value_top + 9);
            jgraphics_close_path(g);
            jgraphics_fill(g);
        }
        for (size_t k = 0; k < item.values.size(); k++)
            draw_text(g, font_, vx, value_top + (k + 1) * console_line_height - 3, item.values[k],
                      row.disabled ? 0xa8abb2 : 0x10305f);
        double height = lines * console_line_height + 2;
        // A disabled row gets no click rectangle, so it is drawn greyed and a click finds nothing
        // there.
        if (!row.disabled) {
            InspectorHit hit;
            hit.rect = Rect{area.x, top - 1, area.width, height};
            hit.attr = row.name;
            hit.value = row.value;
            // Only checkboxes and enums pass on a style; other rows, colours included, carry an
            // empty one.
            hit.style = is_onoff(row) ? "onoff" : is_enum(row) ? row.style : "";
            hit.items = row.items;
            hit.value_x = value_x;
            hit.value_y = value_top + console_line_height;
            inspector_hits_.push_back(std::move(hit));
        }
        y += height;
    }
    jgraphics_restore(g);
}

void Patcher::draw_overlay(t_jgraphics *g, int width, int height)
{
    if (overlay_ == Overlay::shortcuts) {
        std::vector<std::string> lines = {"Shortcuts (Esc closes this list)"};
        // The keys' column is as wide as the longest key text plus two spaces. The padding is
        // counted in characters, so the actions line up only in a font of fixed width.
        size_t column = 0;
        for (const Shortcut &s : window_shortcuts())
            column = std::max(column, std::string(s.keys).size() + 2);
        std::vector<std::string> all;
        // An action too long for the window goes on under itself.
        size_t room = static_cast<size_t>(
            std::max(10.0, (width - 40.0) / console_char_width - static_cast<double>(column) - 1));
        for (const Shortcut &s : window_shortcuts()) {
            // Only the first part carries the keys; the following ones get a full column of
            // spaces, so the action continues under itself.
            std::vector<std::string> parts = wrap_line(s.action, room);
            for (size_t i = 0; i < parts.size(); i++)
                all.push_back((i == 0 ? std::string(s.keys) : std::string()) +
                              std::string(column - (i == 0 ? std::string(s.keys).size() : 0), ' ') +
                              parts[i]);
        }
        // What does not fit scrolls (Up, Down, PageUp, PageDown, the wheel).
        size_t fit = static_cast<size_t>(std::max(3.0, (height - 24) / console_line_height - 2));
        if (all.size() + 1 > fit) {
            shortcuts_scroll_ = std::min(shortcuts_scroll_, all.size() - (fit - 1));
            lines[0] = "Shortcuts (Up, Down scroll; Esc closes this list)";
            for (size_t i = shortcuts_scroll_; i < all.size() && lines.size() < fit; i++)
                lines.push_back(all[i]);
            lines.push_back(shortcuts_scroll_ + fit - 2 < all.size() ? "  ... more below" : "");
        } else {
            // Once the whole list fits, the position is reset, so a window made small again starts
            // at the top.
            shortcuts_scroll_ = 0;
            lines.insert(lines.end(), all.begin(), all.end());
        }
        draw_panel(g, font_, width, height, lines);
    } else if (overlay_ == Overlay::save_prompt) {
        std::string first = prompt_save_failed_
                                ? "Saving " + patch_label() + " failed (see the console)."
                                : "Save the changes to " + patch_label() + " before closing?";
        // The rectangles come back in the order of the lines: 0 is the question, 1 the blank line
        // and 2 to 5 the answers. The click list below picks them by these numbers, so a line
        // added or moved here must be followed there.
        std::vector<Rect> rows =
            draw_panel(g, font_, width, height,
                       {first, "", prompt_save_failed_ ? "S  try again" : "S  save and close",
                        "A  save as another file and close", "D  discard the changes and close",
                        "Esc or C  cancel: keep working"});
        // The answers take a click as well as their key.
        prompt_hits_ = {{rows[2], 's'}, {rows[3], 'a'}, {rows[4], 'd'}, {rows[5], key_escape}};
    } else if (overlay_ == Overlay::menu) {
        draw_menu(g);
    }
}

// An enum row's menu: its items below the row, the current one marked.
void Patcher::draw_menu(t_jgraphics *g)
{
    double w = 0;
    for (const std::string &item : menu_.items)
        w = std::max(w, text_width(font_, item));
    w += 28;
    double h = console_line_height + 4;
    // Pulled back from the right and bottom edges, but not past 0. In a window 400 wide, a menu of
    // 120 asked for at 350 is put at 278; the 2 left over hold its shadow.
    double x = std::min(menu_.x, std::max(0.0, width_ - w - 2));
    double y = std::min(menu_.y, std::max(0.0, height_ - h * menu_.items.size() - 2));
    set_rgb(g, 0x000000, 0.2);
    fill_rect(g, x + 2, y + 2, w, h * menu_.items.size());
    set_rgb(g, 0xffffff);
    fill_rect(g, x, y, w, h * menu_.items.size());
    set_rgb(g, 0x4a5160);
    outline_rect(g, x, y, w, h * menu_.items.size());
    // Built again with each draw, one rectangle per item in the same order, so that a rectangle's
    // index is also its item's.
    menu_.rects.clear();
    for (size_t i = 0; i < menu_.items.size(); i++) {
        Rect r{x, y + i * h, w, h};
        menu_.rects.push_back(r);
        bool current = static_cast<long>(i) == menu_.current;
        if (current) {
            set_rgb(g, selection);
            // Inset by 1 so that the highlight does not cover the menu's outline.
            fill_rect(g, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
        }
        draw_text(g, font_, r.x + 16, r.y + h - 5, menu_.items[i], current ? 0xffffff : 0x1a1a1a);
    }
}

} // namespace hostra::tool

#endif
