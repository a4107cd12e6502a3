// Quitting and saving: the title with the patch name and its modified mark,
// the save prompt that closing with unsaved changes raises, Ctrl+S, and
// Save As, which takes a path in the entry line. An untitled patch (a
// script's, a help patch's) asks for a path; no save goes into the shipped
// examples folder or over a script.
#ifdef HOSTRA_WINDOW

#include "patcher.h"

#include "../module_loader.h"

#include "app/patch_file.h"

#include <filesystem>

namespace hostra::tool {
namespace {

namespace fs = std::filesystem;

// The folder of the shipped examples (help patches among them), "" when
// there is none.
fs::path examples_folder()
{
    std::error_code ec;
    std::vector<fs::path> places = {fs::path(executable_dir()) / ".." / ".." / "examples"};
#ifdef HOSTRA_EXAMPLES_DIR
    places.insert(places.begin(), fs::path(HOSTRA_EXAMPLES_DIR));
#endif
    for (const fs::path &p : places)
        if (fs::is_directory(p, ec))
            return fs::weakly_canonical(p, ec);
    return {};
}

// Why a path may not take the patch ("" when it may).
std::string refusal(const std::string &path)
{
    if (path.find_first_not_of(" \t") == std::string::npos)
        return "no file name given";
    std::error_code ec;
    fs::path p(path);
    if (path.back() == '/' || path.back() == '\\' || fs::is_directory(p, ec))
        return path + " is a folder";
    if (p.extension() == ".hostra")
        return path + " is a script: a patch is saved as a .json file";
    fs::path examples = examples_folder();
    if (!examples.empty()) {
        fs::path folder = fs::weakly_canonical(fs::absolute(p, ec).parent_path(), ec);
        if (!ec && folder == examples)
            return path + " is in the shipped examples folder: save it elsewhere";
    }
    return "";
}

} // namespace

namespace {

std::string file_name(const std::string &path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The file's name; an untitled patch says what it was opened from
// ("envel-help.json (untitled)").
std::string Patcher::patch_label() const
{
    if (!save_path_.empty())
        return file_name(save_path_);
    if (!options_.source.empty())
        return file_name(options_.source) + " (untitled)";
    return "untitled";
}

// "demo.json * - hostra" while there are unsaved changes.
void Patcher::update_title()
{
    std::string title =
        patch_label() + (history_.modified() ? " *" : "") + " - hostra" + title_suffix_;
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
// through the save prompt (once: a second close while it shows changes
// nothing).
void Patcher::request_quit()
{
    end_gesture();
    if (!history_.modified()) {
        quit_ = true;
        return;
    }
    if (overlay_ == Overlay::save_prompt)
        return;
    overlay_ = Overlay::save_prompt;
    prompt_save_failed_ = false;
    new_box_open_ = false;
    text_box_ = nullptr;
    frame_dirty_ = true;
    note("unsaved changes: S saves, A saves as, D discards, Esc cancels");
}

bool Patcher::save()
{
    if (save_path_.empty()) {
        begin_save_as(false);
        return false;
    }
    if (std::string why = refusal(save_path_); !why.empty()) {
        note("error: not saved: " + why);
        begin_save_as(false);
        return false;
    }
    std::string error;
    if (!app::patch_save(runner_.patch(), save_path_, &error, &runner_.presets())) {
        note("error: " + error); // "FILE: cannot save: WHY"
        return false;
    }
    history_.mark_saved();
    note("saved " + save_path_);
    update_title();
    return true;
}

// Save As borrows the entry line: what was typed there is kept aside and
// comes back when the save is done or cancelled.
void Patcher::begin_save_as(bool then_quit)
{
    quit_after_save_ = then_quit;
    if (entry_purpose_ != EntryPurpose::save_as) {
        stashed_entry_ = entry_;
        entry_purpose_ = EntryPurpose::save_as;
    }
    entry_.clear();
    history_pos_ = entry_history_.size();
    frame_dirty_ = true;
    note("save as: type the file's path and press Return (Esc cancels)" +
         (save_path_.empty() ? std::string() : "; now " + save_path_));
}

void Patcher::finish_save_as()
{
    std::string path = entry_;
    size_t end = path.find_last_not_of(" \t");
    if (end == std::string::npos)
        path.clear();
    else
        path = path.substr(path.find_first_not_of(" \t"), end + 1 - path.find_first_not_of(" \t"));
    std::string why = refusal(path);
    if (!why.empty()) {
        note("error: not saved: " + why);
        return; // the path stays in the entry, to be mended
    }
    std::string error;
    if (!app::patch_save(runner_.patch(), path, &error, &runner_.presets())) {
        note("error: " + error);
        return;
    }
    save_path_ = path;
    history_.mark_saved();
    note("saved " + path);
    entry_purpose_ = EntryPurpose::message;
    entry_ = stashed_entry_;
    stashed_entry_.clear();
    update_title();
    frame_dirty_ = true;
    if (quit_after_save_)
        quit_ = true;
}

void Patcher::cancel_save_as()
{
    entry_purpose_ = EntryPurpose::message;
    entry_ = stashed_entry_;
    stashed_entry_.clear();
    quit_after_save_ = false;
    frame_dirty_ = true;
    note("save cancelled");
}

} // namespace hostra::tool

#endif
