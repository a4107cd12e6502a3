// Copy, cut, paste and duplicate of the selected boxes with the cords among
// them. The clipboard is the window's own, mirrored to the system's where the
// platform has one (so text copied elsewhere can be pasted). A paste is one
// undo step; one that cannot be made leaves the patch and the selection as
// they were.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include "box_clipboard.h"

#include "app/patch_file.h"

#include <map>

namespace hostra::tool {
namespace {

// Pasted boxes lie this much right of and below what was copied, and each
// further paste of the same copy that much further.
constexpr double paste_offset = 20;

std::string names_of(const std::vector<app::PatchBox *> &boxes)
{
    std::string text;
    for (const app::PatchBox *b : boxes)
        text += (text.empty() ? "" : ", ") + b->name;
    return text;
}

} // namespace

void Patcher::copy_selection(bool cut)
{
    std::vector<app::PatchBox *> boxes = selection_in_order();
    if (boxes.empty()) {
        note(std::string("nothing selected to ") + (cut ? "cut" : "copy"));
        return;
    }
    *clipboard_ = clipboard_text(runner_.patch(), boxes);
    paste_count_ = 0;
    if (platform_)
        platform_->set_clipboard(*clipboard_);
    if (!cut) {
        note("copied " + names_of(boxes));
        return;
    }
    std::string label = "cut " + names_of(boxes);
    edit_begin();
    for (app::PatchBox *b : boxes) {
        if (hovered_ == b)
            hovered_ = nullptr;
        runner_.patch().free_box(b);
    }
    selection_.clear();
    selected_ = nullptr;
    forget_missing_boxes();
    edit_commit(label);
}

void Patcher::paste_clipboard()
{
    std::string text = *clipboard_;
    if (platform_) {
        std::string system;
        if (platform_->clipboard(&system) && !system.empty() && system != *clipboard_) {
            text = system; // copied elsewhere since
            paste_count_ = 0;
            *clipboard_ = system;
        }
    }
    if (text.empty()) {
        note("error: cannot paste: the clipboard is empty");
        return;
    }
    paste_count_++;
    paste(text, "paste");
}

void Patcher::duplicate_selection()
{
    std::vector<app::PatchBox *> boxes = selection_in_order();
    if (boxes.empty()) {
        note("nothing selected to duplicate");
        return;
    }
    long kept = paste_count_;
    paste_count_ = 1;
    paste(clipboard_text(runner_.patch(), boxes), "duplicate");
    paste_count_ = kept;
}

// Makes the boxes of a clipboard text under free names, moved by the offset,
// and the cords among them; selects them.
void Patcher::paste(const std::string &text, const std::string &verb)
{
    if (pressed_ || edit_.kind != EditKind::none)
        return;
    ClipboardBoxes boxes;
    std::string error;
    if (!clipboard_parse(text, &boxes, &error)) {
        note("error: cannot " + verb + ": " + error);
        return;
    }
    app::Patch &patch = runner_.patch();
    edit_begin();
    std::map<std::string, app::PatchBox *> made;
    std::vector<app::PatchBox *> order;
    auto fail = [&](const std::string &why) {
        history_.cancel(patch, nullptr);
        forget_missing_boxes();
        note("error: cannot " + verb + ": " + why);
    };
    for (const ClipboardBox &b : boxes.boxes) {
        std::string why;
        t_dictionary *d = app::box_state_dictionary(b.state, &why);
        if (!d)
            return fail("box " + b.name + ": " + why);
        std::string name = unique_name(
            b.name, [&patch](const std::string &n) { return patch.find(n) != nullptr; });
        app::PatchBox *box = nullptr;
        app::CreateResult result =
            patch.create_from_dictionary(name, gensym(b.class_name.c_str()), d, &box);
        object_free(d);
        if (result == app::CreateResult::unknown_class)
            return fail("no class " + b.class_name + " (box " + b.name + ")");
        if (result != app::CreateResult::ok)
            return fail("the " + b.class_name + " box " + b.name + " refused its state");
        t_rect r = box_get_rect(box->object);
        double shift = paste_offset * static_cast<double>(paste_count_);
        t_atom rect[4];
        atom_setfloat(&rect[0], r.x + shift);
        atom_setfloat(&rect[1], r.y + shift);
        atom_setfloat(&rect[2], r.width);
        atom_setfloat(&rect[3], r.height);
        object_attr_setvalueof(box->object, gensym("patching_rect"), 4, rect);
        made[b.name] = box;
        order.push_back(box);
    }
    for (const ClipboardWire &w : boxes.wires)
        if (!patch.connect(made[w.from], w.outlet, made[w.to]))
            note("error: " + verb + ": no cord " + w.from + " " + std::to_string(w.outlet) +
                 " -> " + w.to + " (no such outlet)");
    selection_ = order;
    selected_ = order.front();
    inspector_scroll_ = 0;
    selected_cord_ = -1;
    edit_commit(verb + " " + names_of(order));
    clamp_scroll();
}

} // namespace hostra::tool

#endif
