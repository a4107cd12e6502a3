// One patch of the window (a tab of patcher_window.h): the box pictures,
// the patcher state (mode, selection, gesture, overlays) and the console,
// drawn through the host's drawing interface and driven by Events, with no
// system in it: a platform layer (platform.h) brings the events and shows
// the frames. patcher.cpp owns its life, patcher_draw.cpp the frame,
// patcher_input.cpp the mouse on boxes, patcher_edit.cpp the edit mode's
// gestures and selection, patcher_clipboard.cpp copy and paste,
// patcher_keys.cpp the keyboard and the entry, patcher_prompt.cpp quitting
// and saving, patcher_replay.cpp replay files. Only those files and
// patcher_window.cpp include this. Main thread only.
#pragma once

#include "window.h"
#include "layout.h"
#include "undo.h"

#include "event.h"
#include "platform.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

namespace hostra::tool {

// An inlet or outlet of a box (box NULL: none).
struct Port {
    app::PatchBox *box = nullptr;
    long index = -1;
    bool outlet = false;
};

class Patcher {
public:
    // One patch of the window (a tab). `platform` is the window's, shared by
    // every tab (NULL offscreen); the caller keeps it and the runner.
    Patcher(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
            const WindowOptions &options, PlatformWindow *platform, int width, int height);
    Patcher(const Patcher &) = delete;
    Patcher &operator=(const Patcher &) = delete;
    ~Patcher();

    // Fonts, the title, the first box selected. Before any other call.
    void start();
    // The window's input, for the shown tab.
    void handle(const Event &e);
    bool play(const ReplayEvent &event, std::string *error);
    // Composes the frame and shows it (and, when not NULL, copies it).
    void render(Picture *capture);
    bool write_screenshot(const std::string &path);
    // After a round of events: the title, and whether a frame is due.
    bool refresh();
    void end_gesture();
    void request_quit();
    void mark_all_dirty();
    void set_replaying(bool on) { replaying_ = on; }
    // The tab asked to close (its save prompt answered, or nothing to save).
    bool closed() const { return quit_; }
    // The save prompt shows, or a Save As answers it.
    bool asking_to_close() const
    {
        return overlay_ == Overlay::save_prompt || (quit_after_save_ && !quit_);
    }
    bool modified() const { return history_.modified(); }
    const std::string &title() const { return title_; }
    std::string patch_label() const;
    // What the strip shows of the tabs, and the platform title's ending.
    void set_tabs(const std::string &strip_text, const std::string &title_suffix);
    // The window's clipboard, shared by its tabs.
    void share_clipboard(std::string *clipboard) { clipboard_ = clipboard; }
    // Asked to open a help patch (a tab of the window); false with *error.
    std::function<bool(const std::string &path, std::string *error)> open_help_tab;
    app::Runner &runner() { return runner_; }
    Observer make_observer(const Observer &printing);
    const Observer &printing_observer() const { return printing_; }

    // Bytes of saved text the undo history holds.
    size_t undo_bytes() const { return history_.held_bytes(); }

private:
    struct BoxPicture {
        Canvas *canvas = nullptr; // the box's last picture; NULL when it painted nothing
        bool dirty = true;
        t_rect painted_rect{0, 0, 0, 0}; // the rectangle it was painted for
    };
    enum class Mode { run, edit };
    // The mouse routines a box may have, in the order of MouseRoutines.
    enum class MouseRoutine { down, drag, up, move, enter, leave, double_click, drag_delta, count };
    using MouseRoutines = std::array<method, static_cast<size_t>(MouseRoutine::count)>;
    enum class Overlay { none, shortcuts, save_prompt, menu };
    enum class EditKind { none, move, resize, cord, band };
    struct EditGesture {
        EditKind kind = EditKind::none;
        app::PatchBox *box = nullptr;
        long outlet = 0; // cord: its outlet; band: 1 when it adds to the selection (Shift)
        double start_x = 0, start_y = 0; // canvas position of the press
        t_rect start_rect{0, 0, 0, 0};
        bool moved = false;
        // move: every selected box with its rectangle at the press;
        // band: the selection the band adds to (Shift held)
        std::vector<std::pair<app::PatchBox *, t_rect>> group;
    };
    // What Return does with the entry line.
    enum class EntryPurpose { message, save_as };

    // patcher.cpp
    void mark_dirty(t_object *box);
    void forget_missing_boxes();
    app::PatchBox *box_of(t_object *object) const;

    // patcher_draw.cpp
    void draw_frame(t_jgraphics *g, int width, int height);
    void draw_boxes(t_jgraphics *g);
    void paint_box(app::PatchBox *box, BoxPicture &entry);
    void draw_ports(t_jgraphics *g, app::PatchBox *box);
    void draw_cords(t_jgraphics *g);
    void draw_new_box_field(t_jgraphics *g);
    void draw_tooltip(t_jgraphics *g);
    void draw_box_tooltip(t_jgraphics *g);
    void draw_band(t_jgraphics *g);
    void draw_menu(t_jgraphics *g);
    void draw_overlay(t_jgraphics *g, int width, int height);
    void draw_inspector(t_jgraphics *g, const Rect &area);

    // patcher_input.cpp
    void handle_motion(const Event &e);
    void handle_button(const Event &e, bool down);
    void handle_release(const Event &e);
    void handle_press(const Event &e);
    void overlay_press(double x, double y);
    void press_box(const Event &e);
    void handle_wheel(const Event &e);
    void handle_leave();
    app::PatchBox *box_at(double x, double y) const;
    t_pt box_point(app::PatchBox *box, double x, double y) const;
    void deliver(app::PatchBox *box, MouseRoutine routine, t_pt pt, long mods);
    const MouseRoutines &mouse_routines(t_class *c);
    method key_routine_of(app::PatchBox *box);
    bool deliver_key(long code, long mods);
    void hover(app::PatchBox *box, double x, double y, long mods);
    void update_hover_port(double x, double y);
    void apply_cursor(long shape);
    void scroll_by(double dx, double dy);
    void clamp_scroll();

    // patcher_edit.cpp
    bool edit_press(double x, double y, bool twice, long mods);
    void edit_drag(double x, double y);
    void edit_release(double x, double y);
    void cancel_edit_gesture();
    void open_new_box_field(double x, double y);
    void create_typed_box();
    void delete_selection();
    void select(app::PatchBox *box);
    bool is_selected(const app::PatchBox *box) const;
    void toggle_selected(app::PatchBox *box);
    void select_all();
    void update_band(double x, double y);
    std::vector<app::PatchBox *> selection_in_order() const;
    void open_box_text(app::PatchBox *box);
    void remake_box();

    // patcher_clipboard.cpp
    void copy_selection(bool cut);
    void paste(const std::string &text, const std::string &verb);
    void paste_clipboard();
    void duplicate_selection();

    // patcher_keys.cpp
    void handle_key(const Event &e);
    void handle_text(const Event &e);
    bool handle_overlay_key(long key);
    void send_entry();
    void run_entry_command(const std::string &text);
    void history_step(int direction);
    void undo_redo(bool redo);
    void escape();
    void toggle_edit_mode();
    void open_help();
    void inspector_click(double x, double y);
    void note(const std::string &text);
    void set_entry(const std::string &text);
    void edit_begin();
    void edit_commit(const std::string &label);

    // patcher_prompt.cpp
    bool save();
    void begin_save_as(bool then_quit);
    void finish_save_as();
    void cancel_save_as();
    void update_title();

    Layout layout() const;
    // The part of the canvas the window shows, in canvas coordinates.
    Rect visible_canvas() const;
    double inspector_side() const;

    Host *host_;
    app::Runner &runner_;
    ConsoleLog &log_;
    std::ostream &notes_;
    const WindowOptions &options_;
    Observer printing_;

    PlatformWindow *platform_; // the window's; NULL offscreen
    Canvas *frame_ = nullptr;  // the last frame drawn, kept for the next
    t_jfont *font_ = nullptr, *bold_font_ = nullptr;
    std::map<app::PatchBox *, BoxPicture> pictures_;
    std::map<t_class *, MouseRoutines> mouse_routines_;
    std::map<t_class *, method> key_routines_;
    app::PatchBox *keyboard_box_ = nullptr; // takes typed keys (locked mode)
    std::string tabs_text_, title_suffix_;

    int width_ = 0, height_ = 0; // the size the window last reported
    bool frame_dirty_ = true;
    bool painting_ = false; // a box's own paint may ask for redraws: ignored
    bool quit_ = false;
    bool replaying_ = false;
    std::string title_;

    Mode mode_ = Mode::run;
    Overlay overlay_ = Overlay::none;
    bool inspector_shown_ = false;
    size_t shortcuts_scroll_ = 0;        // lines of the shortcut list scrolled off
    size_t inspector_scroll_ = 0;        // lines (headers and rows) scrolled off the top
    size_t inspector_most_scroll_ = 0;   // the last row at the bottom, as last drawn
    double scroll_x_ = 0, scroll_y_ = 0; // canvas position at the window's top left

    std::string save_path_;           // where Ctrl+S writes ("" = untitled: it asks for a path)
    bool prompt_save_failed_ = false; // the prompt's save failed: it offers Save As
    bool quit_after_save_ = false;    // a Save As answered the prompt's S
    long swallow_key_ = 0; // the prompt took this printable key: its text event is dropped too

    app::PatchBox *selected_ = nullptr;      // the entry's and the inspector's box
    std::vector<app::PatchBox *> selection_; // every selected box, selected_ among them
    std::string own_clipboard_;
    std::string *clipboard_ = &own_clipboard_; // boxes copied in this window
    long paste_count_ = 0;                     // pastes since the last copy: each lies further
    app::PatchBox *text_box_ = nullptr;        // the box whose text the field edits (NULL: new)
    std::string text_box_shown_;               // that text as the field opened with it
    long selected_cord_ = -1;                  // index into the patch's connections
    app::PatchBox *hovered_ = nullptr;
    app::PatchBox *pressed_ = nullptr;
    Port hover_port_; // inlet or outlet under the pointer
    EditGesture edit_;
    double pointer_x_ = 0, pointer_y_ = 0; // last window position seen
    long cursor_shape_ = JMOUSE_CURSOR_ARROW;

    bool new_box_open_ = false;
    double new_box_x_ = 0, new_box_y_ = 0; // canvas position of the field
    std::string new_box_text_;

    std::string entry_;
    EntryPurpose entry_purpose_ = EntryPurpose::message;
    std::string stashed_entry_; // the message typed before Save As took the entry
    std::vector<std::string> entry_history_;
    size_t history_pos_ = 0;    // == size(): the line being typed
    std::string typed_line_;    // kept while walking the history
    size_t console_scroll_ = 0; // lines scrolled back from the newest

    struct InspectorHit {
        Rect rect;
        std::string attr, value, style;  // the row's attribute, its value text and style
        std::vector<std::string> items;  // an enum's item names
        double value_x = 0, value_y = 0; // where the value starts, and its line ends
    };
    std::vector<InspectorHit> inspector_hits_;
    // The menu of an enum row, opened by a click on it.
    struct Menu {
        std::string attr;
        std::vector<std::string> items;
        std::vector<std::string> values; // what each item sets
        long current = -1;
        double x = 0, y = 0;
        std::vector<Rect> rects;
    };
    Menu menu_;
    void set_attribute_from_inspector(const std::string &attr, const std::string &value);
    std::vector<std::pair<Rect, long>> prompt_hits_; // save prompt answers

    UndoHistory history_;
};

} // namespace hostra::tool
