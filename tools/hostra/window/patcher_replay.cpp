// Turning replay events into the core's events: each is handled before the
// next, through the same code as a user's input, so a replay runs the same
// on every platform.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include <algorithm>
#include <cmath>

namespace hostra::tool {

bool Patcher::play(const ReplayEvent &event, std::string *error)
{
    Event e;
    // Far outside the window is as good as a little outside it; positions
    // are whole pixels, as a pointer reports them.
    e.x = std::lround(std::clamp(event.x, -1e6, 1e6));
    e.y = std::lround(std::clamp(event.y, -1e6, 1e6));
    e.mods = event.mods;
    using Kind = ReplayEvent::Kind;
    switch (event.kind) {
    case Kind::down:
    case Kind::double_click:
        e.kind = Event::Kind::pointer_down;
        e.clicks = event.kind == Kind::double_click ? 2 : 1;
        break;
    case Kind::up:
        e.kind = Event::Kind::pointer_up;
        break;
    case Kind::drag:
    case Kind::move:
        e.kind = Event::Kind::pointer_move;
        break;
    case Kind::wheel:
        // The wheel turns where the pointer last was.
        e.kind = Event::Kind::wheel;
        e.dx = event.x;
        e.dy = event.y;
        e.x = pointer_x_;
        e.y = pointer_y_;
        break;
    case Kind::key:
        e.kind = Event::Kind::key;
        e.key = key_from_name(event.text);
        if (e.key == key_none) {
            *error = "unknown key " + event.text;
            return false;
        }
        break;
    case Kind::text:
        e.kind = Event::Kind::text;
        e.text = event.text;
        e.mods = 0;
        break;
    case Kind::clipboard:
        // As if copied in another program: the system's clipboard where
        // there is one, else the window's own.
        if (platform_)
            platform_->set_clipboard(event.text);
        *clipboard_ = event.text;
        paste_count_ = 0;
        return true;
    case Kind::resize:
        if (platform_ && event.x >= 1 && event.y >= 1)
            platform_->set_size(static_cast<int>(e.x), static_cast<int>(e.y));
        e.kind = Event::Kind::resize;
        break;
    case Kind::wait:
        hostra::host_clock_advance(host_, event.x);
        return true;
    case Kind::close:
        e.kind = Event::Kind::close;
        break;
    }
    handle(e);
    return true;
}

} // namespace hostra::tool

#endif
