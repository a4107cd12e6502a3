// The edit mode's gestures: select, move and resize boxes, draw a cord from
// an outlet to an inlet, select and delete boxes and cords, and put a new
// box by typing its class and @ATTR VALUES. Each is one undo step.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include "app/atom_text.h"
#include "app/box_text.h"

#include <algorithm>
#include <cmath>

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

// The first free name CLASS1, CLASS2, ... for a new box.
std::string fresh_name(const app::Patch &patch, const std::string &class_name)
{
    for (long n = 1;; n++) {
        std::string name = class_name + std::to_string(n);
        if (!patch.find(name))
            return name;
    }
}

} // namespace

void Patcher::select(app::PatchBox *box)
{
    if (box != selected_ || selected_cord_ >= 0)
        frame_dirty_ = true;
    if (box != selected_)
        inspector_scroll_ = 0;
    selected_ = box;
    selected_cord_ = -1;
}

bool Patcher::edit_press(double x, double y, bool twice)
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
            edit_ = EditGesture{EditKind::resize, selected_, 0, cx, cy, r, false};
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
                            false};
        frame_dirty_ = true;
        return true;
    }
    if (app::PatchBox *box = box_at(x, y)) {
        select(box);
        edit_begin();
        edit_ = EditGesture{EditKind::move, box, 0, cx, cy, box_get_rect(box->object), false};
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
            selected_ = nullptr;
            selected_cord_ = static_cast<long>(i);
            frame_dirty_ = true;
            return true;
        }
    }
    select(nullptr);
    if (twice)
        open_new_box_field(cx, cy);
    return false;
}

void Patcher::edit_drag(double x, double y)
{
    double dx = x + scroll_x_ - edit_.start_x, dy = y + scroll_y_ - edit_.start_y;
    if (dx != 0 || dy != 0)
        edit_.moved = true;
    frame_dirty_ = true;
    switch (edit_.kind) {
    case EditKind::move:
        move_box(edit_.box, std::max(0.0, std::round(edit_.start_rect.x + dx)),
                 std::max(0.0, std::round(edit_.start_rect.y + dy)));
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
    if (g.kind == EditKind::move || g.kind == EditKind::resize) {
        edit_commit(g.box->name + (g.kind == EditKind::move ? ": move" : ": resize"));
        return;
    }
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
    note(g.kind == EditKind::cord ? "cord cancelled" : "gesture cancelled");
}

void Patcher::open_new_box_field(double cx, double cy)
{
    new_box_open_ = true;
    new_box_x_ = std::max(0.0, std::round(cx));
    new_box_y_ = std::max(0.0, std::round(cy));
    new_box_text_.clear();
    frame_dirty_ = true;
}

// The field's text makes a box at the field's place, named CLASS1, CLASS2...
// A text that does not make a box stays in the field with the reason on the
// console.
void Patcher::create_typed_box()
{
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
    if (!selected_) {
        note("nothing selected to delete");
        return;
    }
    std::string name = selected_->name;
    edit_begin();
    if (hovered_ == selected_)
        hovered_ = nullptr;
    patch.free_box(selected_);
    forget_missing_boxes();
    edit_commit("delete " + name);
}

} // namespace hostra::tool

#endif
