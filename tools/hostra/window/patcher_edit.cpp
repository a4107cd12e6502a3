// The edit mode's gestures: select, move and resize boxes, draw a cord from
// an outlet to an inlet, select and delete boxes and cords, and put a new
// box by typing its class and @ATTR VALUES. Each is one undo step.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include "box_clipboard.h"

#include "app/atom_text.h"
#include "app/box_text.h"
#include "app/inspector_rows.h"
#include "app/patch_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace hostra::tool {
namespace {

Rect rect_of(const app::PatchBox *box)
{
    t_rect r = box_get_rect(box->object);
    return Rect{r.x, r.y, r.width, r.height};
}

// Moves a box through its patching_rect attribute, as a patch would.
void move_box(app::PatchBox *box, double x, double y)
{
    t_rect r = box_get_rect(box->object);
    t_atom rect[4];
    atom_setfloat(&rect[0], x);
    atom_setfloat(&rect[1], y);
    atom_setfloat(&rect[2], r.width);
    atom_setfloat(&rect[3], r.height);
    object_attr_setvalueof(box->object, gensym("patching_rect"), 4, rect);
}

std::string cord_text(const app::PatchConnection &c)
{
    return c.from->name + " " + std::to_string(c.outlet) + " -> " + c.to->name;
}

std::string unique_name_for(const app::Patch &patch, const std::string &name)
{
    return unique_name(name, [&patch](const std::string &n) { return patch.find(n) != nullptr; });
}

// The first free name CLASS1, CLASS2, ... for a new box.
std::string fresh_name(const app::Patch &patch, const std::string &class_name)
{
    for (long n = 1;; n++) {
        std::string name = class_name + std::to_string(n);
        if (!patch.find(name))
            return name;
    }
}

// Two value texts alike: word by word, numbers by their value (1000 and
// 1000.0 are one value).
bool same_values(const std::string &a, const std::string &b)
{
    std::istringstream in_a(a), in_b(b);
    std::string wa, wb;
    while (true) {
        bool more_a = static_cast<bool>(in_a >> wa), more_b = static_cast<bool>(in_b >> wb);
        if (more_a != more_b)
            return false;
        if (!more_a)
            return true;
        if (wa == wb)
            continue;
        char *end_a = nullptr, *end_b = nullptr;
        double va = std::strtod(wa.c_str(), &end_a), vb = std::strtod(wb.c_str(), &end_b);
        if (*end_a || *end_b || va != vb)
            return false;
    }
}

// A box as its text: "CLASS @ATTR VALUES..." with every saved attribute
// whose value is not its default (the rectangle is the box's place, not its
// text). *shown gets those attributes' names.
std::string box_text(const app::PatchBox *box, std::vector<std::string> *shown)
{
    std::string text = box->class_name->s_name;
    for (const app::InspectorRow &row : app::inspector_rows(box->object)) {
        if (!row.saved || row.name == "patching_rect" || row.value.empty() ||
            row.default_value.empty() || same_values(row.value, row.default_value))
            continue;
        text += " @" + row.name + " " + row.value;
        if (shown)
            shown->push_back(row.name);
    }
    return text;
}

std::vector<std::string> shown_attributes(const std::string &text)
{
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        if (word.size() > 1 && word[0] == '@')
            names.push_back(word.substr(1));
    return names;
}

} // namespace

void Patcher::select(app::PatchBox *box)
{
    if (box != selected_ || selected_cord_ >= 0 || selection_.size() != (box ? 1u : 0u))
        frame_dirty_ = true;
    if (box != selected_)
        inspector_scroll_ = 0;
    selected_ = box;
    selection_.clear();
    if (box)
        selection_.push_back(box);
    selected_cord_ = -1;
}

bool Patcher::is_selected(const app::PatchBox *box) const
{
    return std::find(selection_.begin(), selection_.end(), box) != selection_.end();
}

// Shift-click: the box joins the selection, or leaves it.
void Patcher::toggle_selected(app::PatchBox *box)
{
    frame_dirty_ = true;
    selected_cord_ = -1;
    auto it = std::find(selection_.begin(), selection_.end(), box);
    if (it == selection_.end()) {
        selection_.push_back(box);
        selected_ = box;
        inspector_scroll_ = 0;
        return;
    }
    selection_.erase(it);
    if (selected_ == box) {
        selected_ = selection_.empty() ? nullptr : selection_.back();
        inspector_scroll_ = 0;
    }
}

void Patcher::select_all()
{
    const auto &boxes = runner_.patch().boxes();
    selection_.clear();
    for (const auto &b : boxes)
        selection_.push_back(b.get());
    if (!selected_ && !boxes.empty())
        selected_ = boxes.front().get();
    selected_cord_ = -1;
    frame_dirty_ = true;
    note("selected " + std::to_string(selection_.size()) + " boxes");
}

// The selected boxes in the patch's order (the order they save and paste in).
std::vector<app::PatchBox *> Patcher::selection_in_order() const
{
    std::vector<app::PatchBox *> boxes;
    for (const auto &b : runner_.patch().boxes())
        if (is_selected(b.get()))
            boxes.push_back(b.get());
    return boxes;
}

// The band selects every box it touches (with Shift, besides those it
// started with).
void Patcher::update_band(double x, double y)
{
    Rect band = band_rect(edit_.start_x, edit_.start_y, x + scroll_x_, y + scroll_y_);
    selection_.clear();
    if (edit_.outlet == 1)
        for (const auto &[box, rect] : edit_.group)
            selection_.push_back(box);
    for (const auto &b : runner_.patch().boxes())
        if (!is_selected(b.get()) && rects_touch(band, rect_of(b.get())))
            selection_.push_back(b.get());
    if (!is_selected(selected_))
        selected_ = selection_.empty() ? nullptr : selection_.back();
    frame_dirty_ = true;
}

bool Patcher::edit_press(double x, double y, bool twice, long mods)
{
    double cx = x + scroll_x_, cy = y + scroll_y_;
    if (new_box_open_) {
        // A press elsewhere makes the box typed so far, as patchers do.
        if (new_box_text_.find_first_not_of(' ') == std::string::npos)
            new_box_open_ = false;
        else
            create_typed_box();
        frame_dirty_ = true;
        if (new_box_open_)
            return true;
    }
    update_hover_port(x, y);
    if (selected_ && box_at(x, y) == selected_) {
        // The selected box's resize grip comes before the outlet under it.
        t_rect r = box_get_rect(selected_->object);
        if (cx >= r.x + r.width - resize_grip - 1 && cy >= r.y + r.height - resize_grip - 1) {
            edit_begin();
            edit_ = EditGesture{EditKind::resize, selected_, 0, cx, cy, r, false, {}};
            return true;
        }
    }
    if (hover_port_.box && hover_port_.outlet) {
        select(hover_port_.box);
        edit_ = EditGesture{EditKind::cord,
                            hover_port_.box,
                            hover_port_.index,
                            cx,
                            cy,
                            box_get_rect(hover_port_.box->object),
                            false,
                            {}};
        frame_dirty_ = true;
        return true;
    }
    if (app::PatchBox *box = box_at(x, y)) {
        if (twice) {
            select(box);
            open_box_text(box);
            return true;
        }
        if (mods & eShiftKey) {
            toggle_selected(box);
            return true;
        }
        // A press on a selected box moves the whole selection.
        if (!is_selected(box))
            select(box);
        else if (selected_ != box) {
            selected_ = box;
            inspector_scroll_ = 0;
        }
        edit_begin();
        edit_ = EditGesture{EditKind::move, box, 0, cx, cy, box_get_rect(box->object), false, {}};
        for (app::PatchBox *b : selection_in_order())
            edit_.group.emplace_back(b, box_get_rect(b->object));
        frame_dirty_ = true;
        return true;
    }
    const auto &connections = runner_.patch().connections();
    for (size_t i = connections.size(); i-- > 0;) {
        const app::PatchConnection &c = connections[i];
        Rect from =
            port_rect(rect_of(c.from), c.outlet, hostra::object_outlet_count(c.from->object), true);
        Rect to = port_rect(rect_of(c.to), 0, 1, false);
        if (distance_to_segment(cx, cy, from.x + from.width / 2, from.y + from.height,
                                to.x + to.width / 2, to.y) <= cord_grab) {
            select(nullptr);
            selected_cord_ = static_cast<long>(i);
            frame_dirty_ = true;
            return true;
        }
    }
    if (twice) {
        select(nullptr);
        open_new_box_field(cx, cy);
        return false;
    }
    // On the empty canvas a drag draws a rubber band; Shift adds to the
    // selection.
    // The band's group is the selection before it (Esc goes back to it);
    // with Shift the band adds to it.
    edit_ = EditGesture{
        EditKind::band, nullptr, (mods & eShiftKey) ? 1 : 0, cx, cy, t_rect{cx, cy, 0, 0},
        false,          {}};
    for (app::PatchBox *b : selection_in_order())
        edit_.group.emplace_back(b, box_get_rect(b->object));
    if (!(mods & eShiftKey)) {
        selection_.clear();
        selected_ = nullptr;
    }
    selected_cord_ = -1;
    frame_dirty_ = true;
    return true;
}

void Patcher::edit_drag(double x, double y)
{
    double dx = x + scroll_x_ - edit_.start_x, dy = y + scroll_y_ - edit_.start_y;
    if (dx != 0 || dy != 0)
        edit_.moved = true;
    frame_dirty_ = true;
    switch (edit_.kind) {
    case EditKind::move: {
        // The group moves as one and stops where its leftmost or topmost
        // box meets the canvas's edge.
        double left = edit_.start_rect.x, top = edit_.start_rect.y;
        for (const auto &[box, r] : edit_.group) {
            left = std::min(left, r.x);
            top = std::min(top, r.y);
        }
        dx = std::round(std::max(dx, -left));
        dy = std::round(std::max(dy, -top));
        for (const auto &[box, r] : edit_.group)
            move_box(box, r.x + dx, r.y + dy);
        break;
    }
    case EditKind::band:
        update_band(x, y);
        break;
    case EditKind::resize:
        // The box's own size rule ("oksize") has the last word.
        box_resize(edit_.box->object, std::max(1.0, std::round(edit_.start_rect.width + dx)),
                   std::max(1.0, std::round(edit_.start_rect.height + dy)));
        break;
    case EditKind::cord:
        update_hover_port(x, y);
        break;
    case EditKind::none:
        break;
    }
}

void Patcher::edit_release(double x, double y)
{
    EditGesture g = edit_;
    edit_ = EditGesture{};
    frame_dirty_ = true;
    if (g.kind == EditKind::move && g.group.size() > 1) {
        edit_commit("move " + std::to_string(g.group.size()) + " boxes");
        return;
    }
    if (g.kind == EditKind::move || g.kind == EditKind::resize) {
        edit_commit(g.box->name + (g.kind == EditKind::move ? ": move" : ": resize"));
        return;
    }
    if (g.kind == EditKind::band)
        return;
    if (g.kind != EditKind::cord)
        return;
    update_hover_port(x, y);
    Port target = hover_port_;
    if (!target.box || target.outlet) {
        // Released over a box: its inlet, as patchers take it.
        if (app::PatchBox *box = box_at(x, y))
            target = Port{box, 0, false};
    }
    if (!target.box || target.outlet) {
        if (g.moved || target.box)
            note("error: no inlet under the pointer: no cord made");
        return;
    }
    if (target.box == g.box) {
        note("error: a cord from " + g.box->name + " to itself is not made");
        return;
    }
    for (const app::PatchConnection &c : runner_.patch().connections())
        if (c.from == g.box && c.outlet == g.outlet && c.to == target.box) {
            note("error: " + cord_text(c) + " is there already");
            return;
        }
    edit_begin();
    if (!runner_.patch().connect(g.box, g.outlet, target.box)) {
        history_.cancel(runner_.patch(), nullptr);
        note("error: the host refused to connect " + g.box->name + " " + std::to_string(g.outlet) +
             " to " + target.box->name);
        return;
    }
    edit_commit("cord " + cord_text(runner_.patch().connections().back()));
}

void Patcher::cancel_edit_gesture()
{
    EditGesture g = edit_;
    edit_ = EditGesture{};
    frame_dirty_ = true;
    if (g.kind == EditKind::move || g.kind == EditKind::resize) {
        std::string error;
        if (!history_.cancel(runner_.patch(), &error))
            note("error: " + error);
        forget_missing_boxes();
    }
    if (g.kind == EditKind::band) {
        selection_.clear();
        for (const auto &[box, rect] : g.group)
            selection_.push_back(box);
        if (!is_selected(selected_))
            selected_ = selection_.empty() ? nullptr : selection_.back();
    }
    note(g.kind == EditKind::cord ? "cord cancelled" : "gesture cancelled");
}

void Patcher::open_new_box_field(double cx, double cy)
{
    text_box_ = nullptr;
    new_box_open_ = true;
    new_box_x_ = std::max(0.0, std::round(cx));
    new_box_y_ = std::max(0.0, std::round(cy));
    new_box_text_.clear();
    frame_dirty_ = true;
}

// A double-click on a box opens its text in the field, over the box, as
// "NAME: CLASS @ATTR VALUES..."; the name may be changed there too.
void Patcher::open_box_text(app::PatchBox *box)
{
    t_rect r = box_get_rect(box->object);
    new_box_open_ = true;
    text_box_ = box;
    new_box_x_ = r.x;
    new_box_y_ = r.y;
    text_box_shown_ = box_text(box, nullptr);
    new_box_text_ = box->name + ": " + text_box_shown_;
    frame_dirty_ = true;
}

// Return in a box's text: the box is made again from the new text at its
// place. The same class keeps the box's other saved state (its points) and
// sets the typed attributes, those taken out of the text going back to their
// defaults; another class makes a new box. Cords whose outlet is still there
// stay, the others are named. A text that makes no box stays in the field
// with the reason, and the box is as it was.
void Patcher::remake_box()
{
    app::PatchBox *box = text_box_;
    std::string text = new_box_text_;
    std::string name = box->name;
    size_t start = text.find_first_not_of(' ');
    size_t colon = text.find(':');
    if (start != std::string::npos && colon != std::string::npos && text.find(' ', start) > colon) {
        name = text.substr(start, colon - start);
        text = text.substr(colon + 1);
    }
    if (name.empty()) {
        note("error: box not changed: an empty name");
        return;
    }
    app::Patch &patch = runner_.patch();
    if (name != box->name && patch.find(name)) {
        note("error: box not changed: there is a box " + name + " already");
        return;
    }
    t_symbol *class_name = nullptr;
    app::BoxSetup setup;
    std::string error;
    if (!app::box_setup_from_text(text, &class_name, &setup, &error)) {
        note("error: box not changed: " + error);
        return;
    }
    if (!setup.args.empty()) {
        note("error: box not changed: give attributes as @ATTR VALUES");
        return;
    }
    std::string label = box->name + ": text " + text.substr(text.find_first_not_of(' '));
    t_rect rect = box_get_rect(box->object);
    edit_begin();
    auto fail = [&](const std::string &why) {
        history_.cancel(patch, nullptr);
        forget_missing_boxes();
        note("error: box not changed: " + why);
    };
    app::PatchBox *made = box;
    if (class_name == box->class_name) {
        // The box stays (with its points and what the patch file does not
        // keep: zoom, cursor, playback); attributes taken out of the text go
        // back to their defaults, then the typed ones are set, as the
        // inspector sets them.
        std::string defaults = class_name->s_name;
        for (const app::InspectorRow &row : app::inspector_rows(box->object)) {
            bool typed = false;
            for (const auto &entry : setup.entries)
                typed = typed || entry.first == row.attr;
            for (const std::string &attr : shown_attributes(text_box_shown_))
                if (!typed && attr == row.name && !row.default_value.empty())
                    defaults += " @" + row.name + " " + row.default_value;
        }
        t_symbol *ignored = nullptr;
        app::BoxSetup reset;
        if (!app::box_setup_from_text(defaults, &ignored, &reset, &error))
            return fail(error);
        for (const auto *entries : {&reset.entries, &setup.entries})
            for (const auto &[key, values] : *entries)
                object_attr_setvalueof(box->object, key, static_cast<long>(values.size()),
                                       const_cast<t_atom *>(values.data()));
    } else {
        std::string temporary = unique_name_for(patch, std::string(class_name->s_name) + "_new");
        if (patch.create(temporary, class_name, setup, &made) != app::CreateResult::ok)
            return fail("no " + std::string(class_name->s_name) + " box from " + text);
        move_box(made, rect.x, rect.y);
        std::vector<app::PatchConnection> cords = patch.connections();
        for (const app::PatchConnection &c : cords) {
            if (c.from != box && c.to != box)
                continue;
            app::PatchBox *from = c.from == box ? made : c.from;
            app::PatchBox *to = c.to == box ? made : c.to;
            if (c.outlet >= hostra::object_outlet_count(from->object) ||
                !patch.connect(from, c.outlet, to))
                note("cord " + cord_text(c) + " dropped: the new box has no such outlet");
        }
        size_t index = patch.index_of(box);
        if (hovered_ == box)
            hovered_ = nullptr;
        patch.free_box(box);
        patch.place(made, index);
        patch.rename(made, name);
        forget_missing_boxes();
    }
    if (made->name != name)
        patch.rename(made, name);
    // Cords from outlets the remade box no longer has go.
    std::vector<app::PatchConnection> cords = patch.connections();
    for (const app::PatchConnection &c : cords)
        if (c.from == made && c.outlet >= hostra::object_outlet_count(made->object)) {
            patch.disconnect(c.from, c.outlet, c.to);
            note("cord " + cord_text(c) + " dropped: the box has no such outlet");
        }
    new_box_open_ = false;
    text_box_ = nullptr;
    new_box_text_.clear();
    pictures_[made].dirty = true;
    edit_commit(label);
    select(made);
}

// The field's text makes a box at the field's place, named CLASS1, CLASS2...
// A text that does not make a box stays in the field with the reason on the
// console.
void Patcher::create_typed_box()
{
    if (text_box_) {
        remake_box();
        return;
    }
    t_symbol *class_name = nullptr;
    app::BoxSetup setup;
    std::string error;
    if (!app::box_setup_from_text(new_box_text_, &class_name, &setup, &error)) {
        note("error: no box made: " + error);
        return;
    }
    app::Patch &patch = runner_.patch();
    std::string name = fresh_name(patch, class_name->s_name);
    bool has_rect = false;
    for (const auto &entry : setup.entries)
        has_rect = has_rect || entry.first == gensym("patching_rect");
    edit_begin();
    app::PatchBox *box = nullptr;
    if (patch.create(name, class_name, setup, &box) != app::CreateResult::ok) {
        history_.cancel(patch, nullptr);
        note("error: no box made: the " + std::string(class_name->s_name) + " box refused " +
             new_box_text_);
        return;
    }
    if (!has_rect)
        move_box(box, new_box_x_, new_box_y_);
    new_box_open_ = false;
    edit_commit("new " + name + " (" + new_box_text_ + ")");
    new_box_text_.clear();
    select(box);
    clamp_scroll();
}

void Patcher::delete_selection()
{
    app::Patch &patch = runner_.patch();
    if (selected_cord_ >= 0 && selected_cord_ < static_cast<long>(patch.connections().size())) {
        app::PatchConnection c = patch.connections()[static_cast<size_t>(selected_cord_)];
        edit_begin();
        patch.disconnect(c.from, c.outlet, c.to);
        selected_cord_ = -1;
        edit_commit("delete cord " + cord_text(c));
        return;
    }
    std::vector<app::PatchBox *> boxes = selection_in_order();
    if (boxes.empty()) {
        note("nothing selected to delete");
        return;
    }
    std::string names;
    for (app::PatchBox *b : boxes)
        names += (names.empty() ? "" : ", ") + b->name;
    edit_begin();
    for (app::PatchBox *b : boxes) {
        if (hovered_ == b)
            hovered_ = nullptr;
        patch.free_box(b);
    }
    selection_.clear();
    selected_ = nullptr;
    forget_missing_boxes();
    edit_commit("delete " + names);
}

} // namespace hostra::tool

#endif
