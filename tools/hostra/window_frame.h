// The window object behind window_run: its SDL resources, the per-box
// textures and the input state. window_app.cpp owns its life, painting and
// the event loop; window_input.cpp routes mouse and keyboard events to the
// boxes. Only those two files include this. Main thread only.
#pragma once

#include "window_app.h"
#include "window_undo.h"

#include <SDL.h>

#include <map>

namespace hostra::tool {

// Synthetic mouse events of a replay carry this "which", so that the
// real pointer (under a virtual display, wherever it is) cannot interfere.
constexpr Uint32 replay_mouse_id = 0x7e57;

class Window {
public:
    Window(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
           const WindowOptions &options);
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;
    ~Window();

    bool open(std::string *error);
    // The event loop; returns the exit status.
    int run();

private:
    struct BoxTexture {
        SDL_Texture *texture = nullptr;
        int width = 0, height = 0;
        bool dirty = true;
    };

    // window_app.cpp
    Observer make_observer(const Observer &printing);
    void mark_dirty(t_object *box);
    void render(Picture *capture);
    void paint_box(app::PatchBox *box, BoxTexture &entry);
    void draw_strip(int width, int height);
    bool play(const ReplayEvent &event, std::string *error);
    void drain_events();
    bool write_screenshot();

    // window_input.cpp
    void handle(const SDL_Event &e);
    void handle_motion(const SDL_MouseMotionEvent &e);
    void handle_button(const SDL_MouseButtonEvent &e, bool down);
    void handle_window(const SDL_WindowEvent &e);
    void handle_key(const SDL_KeyboardEvent &e);
    void handle_text(const char *text);
    app::PatchBox *box_at(double x, double y) const;
    t_pt box_point(app::PatchBox *box, double x, double y) const;
    void deliver(app::PatchBox *box, const char *routine, t_pt pt, long mods);
    void hover(app::PatchBox *box, double x, double y, long mods);
    void end_gesture();
    void update_relative_mode();
    void apply_cursor(long shape);
    void send_entry();
    void undo_redo(bool redo);
    void save();
    void note(const std::string &text);
    int content_height() const;

    Host *host_;
    app::Runner &runner_;
    ConsoleLog &log_;
    std::ostream &notes_;
    const WindowOptions &options_;
    Observer printing_;

    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *strip_texture_ = nullptr;
    int strip_texture_w_ = 0, strip_texture_h_ = 0;
    std::map<t_object *, BoxTexture> textures_;
    std::map<long, SDL_Cursor *> cursors_;
    bool sdl_started_ = false;

    int width_ = 0, height_ = 0; // the size the window last reported
    bool frame_dirty_ = true;
    bool painting_ = false;      // a box's own paint may ask for redraws: ignored
    bool quit_ = false;
    bool replaying_ = false;
    long replay_mods_ = 0;       // host modifier bits of the replayed mouse event

    app::PatchBox *selected_ = nullptr;
    app::PatchBox *hovered_ = nullptr;
    app::PatchBox *pressed_ = nullptr;
    double pointer_x_ = 0, pointer_y_ = 0; // last window position seen
    bool relative_ = false;
    long cursor_shape_ = JMOUSE_CURSOR_ARROW;
    std::string entry_;
    UndoHistory history_;
};

} // namespace hostra::tool
