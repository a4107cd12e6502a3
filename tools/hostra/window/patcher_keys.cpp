// The keyboard and the entry line. Keys are listed in window_shortcuts.cpp
// (F1 shows them). Typed text goes to the new box field while it is open,
// else to the entry; Return sends the entry to the selected box as a
// message, or runs `attr`, `inspect` or `connect` for it as the runner
// would. Every edit is one undo step.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include "../module_loader.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

namespace hostra::tool {
namespace {

// Ctrl (the host's command key off macOS) or the command key makes a shortcut.
bool shortcut_key(long mods) { return (mods & (eCommandKey | eControlKey)) != 0; }

// A box name as one quoted script word, so that no name reads as a command.
std::string quoted(const std::string &name)
{
    std::string word = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\')
            word += '\\';
        word += c;
    }
    return word + '"';
}

// Backspace takes one whole UTF-8 character.
void erase_last_character(std::string *text)
{
    while (!text->empty()) {
        unsigned char c = static_cast<unsigned char>(text->back());
        text->pop_back();
        if ((c & 0xc0) != 0x80)
            break;
    }
}

std::string first_word(const std::string &text)
{
    std::istringstream in(text);
    std::string word;
    in >> word;
    return word;
}

bool is_file(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void Patcher::note(const std::string &text)
{
    notes_ << "window: " << text << '\n';
    notes_.flush();
    frame_dirty_ = true;
}

void Patcher::edit_begin() { history_.begin(runner_.patch()); }

void Patcher::edit_commit(const std::string &label)
{
    // The box the edit was aimed at may have changed without saying so.
    if (selected_)
        history_.aimed(selected_->name);
    history_.commit(runner_.patch(), label);
    update_title();
    frame_dirty_ = true;
}

void Patcher::handle_key(const Event &e)
{
    long mods = e.mods;
    long key = e.key;
    bool command = shortcut_key(mods);
    swallow_key_ = 0; // a text event belongs to the key just before it
    if (overlay_ != Overlay::none && handle_overlay_key(key))
        return;
    // The keys a box's typing needs beside its characters (which come as text).
    if (!command && overlay_ == Overlay::none) {
        long code = key == key_return      ? JKEY_RETURN
                    : key == key_escape    ? JKEY_ESC
                    : key == key_backspace ? JKEY_BACKSPACE
                    : key == key_tab       ? JKEY_TAB
                                           : 0;
        if (code && deliver_key(code, mods))
            return;
    }
    if (entry_purpose_ == EntryPurpose::save_as && !command) {
        if (key == key_escape) {
            cancel_save_as();
            return;
        }
        if (key == key_return) {
            finish_save_as();
            return;
        }
    }
    if (key == key_escape) {
        escape();
    } else if (key == key_f1) {
        overlay_ = Overlay::shortcuts;
        shortcuts_scroll_ = 0;
        frame_dirty_ = true;
    } else if (command && key == 'q') {
        request_quit();
    } else if (command && key == 's' && (mods & eShiftKey)) {
        begin_save_as(false);
    } else if (command && key == 's') {
        save();
    } else if (command && key == 'a') {
        select_all();
    } else if (command && (key == 'c' || key == 'x')) {
        if (!pressed_ && edit_.kind == EditKind::none)
            copy_selection(key == 'x');
    } else if (command && key == 'v') {
        paste_clipboard();
    } else if (command && key == 'd') {
        duplicate_selection();
    } else if (command && key == 'z') {
        undo_redo((mods & eShiftKey) != 0);
    } else if (command && key == 'y') {
        undo_redo(true);
    } else if (command && key == 'e') {
        toggle_edit_mode();
    } else if (command && key == 'n') {
        if (mode_ != Mode::edit)
            toggle_edit_mode();
        Layout l = layout();
        bool inside = l.canvas.contains(pointer_x_, pointer_y_);
        open_new_box_field((inside ? pointer_x_ : 20) + scroll_x_,
                           (inside ? pointer_y_ : 20) + scroll_y_);
    } else if (command && key == 'i') {
        inspector_shown_ = !inspector_shown_;
        clamp_scroll();
        frame_dirty_ = true;
    } else if (command && key == 'l') {
        log_.clear();
        console_scroll_ = 0;
    } else if (command && key == 'h') {
        open_help();
    } else if (new_box_open_ && (key == key_return)) {
        create_typed_box();
        frame_dirty_ = true;
    } else if (new_box_open_ && key == key_backspace) {
        erase_last_character(&new_box_text_);
        frame_dirty_ = true;
    } else if (key == key_return) {
        send_entry();
    } else if (key == key_backspace && !entry_.empty()) {
        erase_last_character(&entry_);
        frame_dirty_ = true;
    } else if ((key == key_backspace || key == key_delete) && mode_ == Mode::edit) {
        if (!pressed_ && edit_.kind == EditKind::none)
            delete_selection();
    } else if (key == key_up || key == key_down) {
        history_step(key == key_up ? -1 : 1);
    } else if (key == key_pageup || key == key_pagedown) {
        size_t page = 6;
        if (key == key_pageup)
            console_scroll_ += page;
        else
            console_scroll_ -= std::min(console_scroll_, page);
        frame_dirty_ = true;
    } else if (key == key_tab) {
        const auto &boxes = runner_.patch().boxes();
        for (size_t i = 0; i < boxes.size(); i++)
            if (boxes[i].get() == selected_ || !selected_) {
                select(boxes[selected_ ? (i + 1) % boxes.size() : 0].get());
                break;
            }
        frame_dirty_ = true;
    }
}

// The save prompt answers S (or Return), A (save as), D and C (or Esc); it
// takes every key, and the text the key types with it. The shortcut list
// closes on any key; a menu on Esc. True when the key was taken.
bool Patcher::handle_overlay_key(long key)
{
    frame_dirty_ = true;
    if (overlay_ == Overlay::shortcuts) {
        if (key == key_down || key == key_pagedown) {
            shortcuts_scroll_ += key == key_down ? 1 : 8;
            return true;
        }
        if (key == key_up || key == key_pageup) {
            shortcuts_scroll_ -= std::min<size_t>(shortcuts_scroll_, key == key_up ? 1 : 8);
            return true;
        }
        overlay_ = Overlay::none;
        return key == key_escape || key == key_f1;
    }
    if (overlay_ == Overlay::menu) {
        if (key == key_escape)
            overlay_ = Overlay::none;
        return true;
    }
    // A printable key also comes as text (on systems that type it), which
    // must not reach the entry.
    if (key > ' ' && key < 127)
        swallow_key_ = key;
    if (key == 's' || key == key_return) {
        if (save_path_.empty()) {
            overlay_ = Overlay::none;
            begin_save_as(true);
        } else if (save()) {
            overlay_ = Overlay::none;
            quit_ = true;
        } else {
            // The prompt stays, now offering Save As.
            prompt_save_failed_ = true;
        }
    } else if (key == 'a') {
        overlay_ = Overlay::none;
        begin_save_as(true);
    } else if (key == 'd') {
        overlay_ = Overlay::none;
        note("closed without saving");
        quit_ = true;
    } else if (key == 'c' || key == key_escape) {
        overlay_ = Overlay::none;
        note("close cancelled");
    }
    return true;
}

void Patcher::handle_text(const Event &e)
{
    // Shortcuts are not text, though some systems also report them as such.
    if (shortcut_key(e.mods))
        return;
    long swallowed = swallow_key_;
    swallow_key_ = 0;
    if (swallowed && e.text.size() == 1 &&
        std::tolower(static_cast<unsigned char>(e.text[0])) == swallowed)
        return;
    if (overlay_ != Overlay::none)
        return;
    if (keyboard_box_ && !new_box_open_ && mode_ == Mode::run) {
        // Typed characters go to the box that has the keyboard; what it does
        // not take goes on to the entry.
        std::string rest;
        for (unsigned char c : e.text)
            if (c >= 0x80 || !deliver_key(c, e.mods))
                rest += static_cast<char>(c);
        if (rest.empty())
            return;
        entry_ += rest;
        frame_dirty_ = true;
        return;
    }
    (new_box_open_ ? new_box_text_ : entry_) += e.text;
    frame_dirty_ = true;
}

// Esc takes back what is in progress, one thing at a time; it never quits.
void Patcher::escape()
{
    if (overlay_ == Overlay::menu) {
        overlay_ = Overlay::none;
        frame_dirty_ = true;
    } else if (new_box_open_) {
        new_box_open_ = false;
        text_box_ = nullptr;
        new_box_text_.clear();
        frame_dirty_ = true;
    } else if (edit_.kind != EditKind::none) {
        cancel_edit_gesture();
    } else if (pressed_) {
        // The box gets its release, then the patch goes back to before the
        // press.
        app::PatchBox *box = pressed_;
        deliver(box, MouseRoutine::up, box_point(box, pointer_x_, pointer_y_), 0);
        pressed_ = nullptr;
        if (platform_)
            platform_->capture_pointer(false);
        std::string error;
        if (!history_.cancel(runner_.patch(), &error))
            note("error: " + error);
        forget_missing_boxes();
        note("gesture cancelled");
    } else if (!entry_.empty()) {
        entry_.clear();
        history_pos_ = entry_history_.size();
        frame_dirty_ = true;
    } else {
        note("Esc cancels typing and gestures; Ctrl+Q quits");
    }
}

void Patcher::toggle_edit_mode()
{
    keyboard_box_ = nullptr;
    if (pressed_ || edit_.kind != EditKind::none)
        return;
    mode_ = mode_ == Mode::edit ? Mode::run : Mode::edit;
    if (mode_ == Mode::edit && hovered_) {
        deliver(hovered_, MouseRoutine::leave, box_point(hovered_, pointer_x_, pointer_y_), 0);
        hovered_ = nullptr;
        apply_cursor(JMOUSE_CURSOR_ARROW);
    }
    if (mode_ == Mode::run) {
        new_box_open_ = false;
        selected_cord_ = -1;
    }
    note(mode_ == Mode::edit ? "edit mode" : "locked: the mouse plays the boxes");
    frame_dirty_ = true;
}

void Patcher::history_step(int direction)
{
    if (entry_history_.empty())
        return;
    if (history_pos_ == entry_history_.size())
        typed_line_ = entry_;
    if (direction < 0 && history_pos_ > 0)
        history_pos_--;
    else if (direction > 0 && history_pos_ < entry_history_.size())
        history_pos_++;
    entry_ = history_pos_ == entry_history_.size() ? typed_line_ : entry_history_[history_pos_];
    frame_dirty_ = true;
}

// The entry line goes to the selected box as a script line would: the
// runner dispatches it by name and prints what the box does.
void Patcher::send_entry()
{
    std::string text = entry_;
    entry_.clear();
    frame_dirty_ = true;
    if (text.find_first_not_of(" \t") == std::string::npos)
        return;
    if (entry_history_.empty() || entry_history_.back() != text)
        entry_history_.push_back(text);
    history_pos_ = entry_history_.size();
    if (!selected_) {
        note("error: no box selected: click a box first");
        return;
    }
    if (pressed_ || edit_.kind != EditKind::none) {
        note("finish the mouse gesture first");
        entry_ = text;
        return;
    }
    std::string command = first_word(text);
    if (command == "attr" || command == "inspect" || command == "connect") {
        run_entry_command(text);
        return;
    }
    note("> " + selected_->name + " " + text);
    std::string name = selected_->name;
    edit_begin();
    std::istringstream line(quoted(name) + ' ' + text);
    runner_.run(line, "entry");
    forget_missing_boxes();
    edit_commit(name + ": " + text);
}

// `attr ATTR [VALUES]`, `inspect` and `connect OUTLET BOX` for the selected
// box: the runner's commands with the box's name put in after the command.
void Patcher::run_entry_command(const std::string &text)
{
    std::string command = first_word(text);
    std::string rest = text.substr(text.find(command) + command.size());
    std::string name = selected_->name;
    note("> " + command + " " + name + rest);
    edit_begin();
    std::istringstream line(command + ' ' + quoted(name) + rest);
    runner_.run(line, "entry");
    forget_missing_boxes();
    std::string label = command == "connect" ? "cord " + name + rest : name + ": " + text;
    edit_commit(label);
}

void Patcher::undo_redo(bool redo)
{
    if (pressed_ || edit_.kind != EditKind::none)
        return;
    std::string label, error;
    bool ok = redo ? history_.redo(runner_.patch(), &label, &error)
                   : history_.undo(runner_.patch(), &label, &error);
    forget_missing_boxes();
    std::string verb = redo ? "redo" : "undo";
    if (label.empty())
        note("nothing to " + verb);
    else
        note(verb + " " + label);
    if (!ok && !label.empty())
        note("error: " + verb + " incomplete: " + error);
    update_title();
}

// A click on an inspector row: an on/off row toggles, an enum row opens
// the menu of its items, any other row puts its attribute and value into
// the entry, to edit and send with Return.
void Patcher::inspector_click(double x, double y)
{
    for (const InspectorHit &hit : inspector_hits_) {
        if (!hit.rect.contains(x, y))
            continue;
        if (hit.style == "onoff") {
            bool on = std::strtod(hit.value.c_str(), nullptr) != 0;
            set_attribute_from_inspector(hit.attr, on ? "0" : "1");
            return;
        }
        if (!hit.items.empty() && (hit.style == "enumindex" || hit.style == "enum")) {
            menu_ = Menu{};
            menu_.attr = hit.attr;
            menu_.items = hit.items;
            for (size_t i = 0; i < hit.items.size(); i++) {
                menu_.values.push_back(hit.style == "enum" ? quoted(hit.items[i])
                                                           : std::to_string(i));
                if (hit.style == "enum" ? hit.items[i] == hit.value
                                        : std::to_string(i) == hit.value)
                    menu_.current = static_cast<long>(i);
            }
            menu_.x = hit.value_x;
            menu_.y = hit.value_y + 1;
            overlay_ = Overlay::menu;
            frame_dirty_ = true;
            return;
        }
        set_entry("attr " + hit.attr + (hit.value.empty() ? "" : " " + hit.value));
        return;
    }
}

// One undo step, as the entry's `attr ATTR VALUES` would make it.
void Patcher::set_attribute_from_inspector(const std::string &attr, const std::string &value)
{
    if (!selected_ || pressed_ || edit_.kind != EditKind::none)
        return;
    run_entry_command("attr " + attr + " " + value);
}

void Patcher::set_entry(const std::string &text)
{
    if (entry_purpose_ == EntryPurpose::save_as)
        return; // the entry holds a path being typed
    entry_ = text;
    history_pos_ = entry_history_.size();
    frame_dirty_ = true;
}

// The selected box's help patch, examples/CLASS-help.json, in a tab of
// the window.
void Patcher::open_help()
{
    if (!selected_) {
        note("error: no box selected: click a box first");
        return;
    }
    std::string file = std::string(selected_->class_name->s_name) + "-help.json";
    std::vector<std::string> places = {executable_dir() + "/../../examples/" + file,
                                       "examples/" + file};
#ifdef HOSTRA_EXAMPLES_DIR
    places.insert(places.begin(), std::string(HOSTRA_EXAMPLES_DIR) + "/" + file);
#endif
    std::string found;
    for (const std::string &p : places)
        if (found.empty() && is_file(p))
            found = p;
    if (found.empty()) {
        note("error: no help patch " + file + " for " + selected_->name);
        return;
    }
    std::string error;
    if (open_help_tab && open_help_tab(found, &error))
        return;
    note("error: cannot open the help patch " + found + ": " + error);
}

} // namespace hostra::tool

#endif
