// Quitting and saving: the title with the patch name and its modified mark,
// the save prompt that closing with unsaved changes raises, and Ctrl+S.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include "app/patch_file.h"

namespace hostra::tool {

std::string Patcher::patch_label() const
{
    const std::string &path = options_.save_path;
    if (path.empty())
        return "untitled";
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "demo.json * - hostra" while there are unsaved changes.
void Patcher::update_title()
{
    std::string title = patch_label() + (history_.modified() ? " *" : "") + " - hostra";
    if (title == title_)
        return;
    title_ = title;
    frame_dirty_ = true;
    if (platform_)
        platform_->set_title(title_);
    if (replaying_)
        note("title " + title_); // what a test can see of the title bar
}

// Closing the window, Ctrl+Q: at once when everything is saved, otherwise
// through the save prompt.
void Patcher::request_quit()
{
    end_gesture();
    if (!history_.modified()) {
        quit_ = true;
        return;
    }
    overlay_ = Overlay::save_prompt;
    new_box_open_ = false;
    frame_dirty_ = true;
    note("unsaved changes: S saves, D discards, Esc cancels");
}

bool Patcher::save()
{
    if (options_.save_path.empty()) {
        note("error: no patch file to save to");
        return false;
    }
    std::string error;
    if (!app::patch_save(runner_.patch(), options_.save_path, &error, &runner_.presets())) {
        note("error: " + error); // "FILE: cannot save: WHY"
        return false;
    }
    history_.mark_saved();
    note("saved " + options_.save_path);
    update_title();
    return true;
}

} // namespace hostra::tool

#endif
