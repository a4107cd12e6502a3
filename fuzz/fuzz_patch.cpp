// Fuzz target: the bytes are a patch file handed to the runner's patch
// loader, with a preset store for its "presets". A patch that loads is
// checked, saved and loaded once more, and its slots recalled; the second
// save must give the same text as the first (one load later where a restore
// left sustain marks outside the autosustain rule).
#include "fuzz_support.h"

#include "app/patch_file.h"
#include "app/presets.h"

#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

std::string temp_path(const char *what)
{
    return "/tmp/envel_fuzz_" + std::to_string(getpid()) + "_" + what + ".json";
}

std::string read_all(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Tracks the envel boxes of the patch for the invariant check.
void track(const hostra::app::Patch &patch)
{
    fuzz::state().boxes.clear();
    for (auto &b : patch.boxes()) {
        t_symbol *cls = object_classname(b->object);
        if (cls == gensym("envel") || cls == gensym("nx.envel"))
            fuzz::state().boxes.push_back((envel_box *)b->object);
    }
}

// With autosustain 1 a restore runs the rule as it adds each point and then
// gives the point its saved flags, so a list saved out of x order can come
// back with sustain marks where the rule puts none, or without the one it
// puts (the point read last keeps its own flags). That state is saved as it
// is, and only the next load brings the marks back to the rule: from then on
// every save gives the same text. True when a tracked box is in such a state.
bool marks_outside_the_rule()
{
    for (envel_box *x : fuzz::state().boxes) {
        if (x->autosustain != 1)
            continue;
        for (long ch = 0; ch < x->chans; ch++) {
            t_linklist *points = x->channels[ch].points;
            t_atom_long n = linklist_getsize(points);
            for (t_atom_long i = 0; i + 1 < n; i++) {
                bool marked = ((envelpair *)linklist_getindex(points, i))->flags & ENVEL_SUSTAIN;
                if (marked != (n >= 3 && i == n - 2))
                    return true;
            }
        }
    }
    return false;
}

void run_patch(const uint8_t *data, size_t size)
{
    fuzz::init();
    fuzz::state().disorder_allowed = true; // a saved list may be in any order
    std::string path = temp_path("in");
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    if (size)
        fwrite(data, 1, size, f);
    fclose(f);

    hostra::app::Patch patch;
    hostra::app::PresetStore presets;
    std::string error;
    std::vector<std::string> warnings;
    if (hostra::app::patch_load(patch, path, &error, &presets, &warnings)) {
        if (!error.empty())
            fuzz::violation("a patch loaded with an error text");
        track(patch);
        fuzz::check_all();
        bool settles_later = marks_outside_the_rule();
        for (auto &b : patch.boxes())
            if (b->view)
                fuzz::paint(b.get());
        std::string again = temp_path("again"), third = temp_path("third");
        if (!hostra::app::patch_save(patch, again, &error, &presets))
            fuzz::violation("a loaded patch could not be saved");
        hostra::app::Patch reloaded;
        hostra::app::PresetStore presets_back;
        fuzz::state().boxes.clear();
        if (!hostra::app::patch_load(reloaded, again, &error, &presets_back))
            fuzz::violation("a saved patch does not load back");
        if (presets_back.slots().size() != presets.slots().size())
            fuzz::violation("preset slots lost in a save");
        track(reloaded);
        fuzz::check_all();
        if (!hostra::app::patch_save(reloaded, third, &error, &presets_back))
            fuzz::violation("a reloaded patch could not be saved");
        if (read_all(again) != read_all(third)) {
            if (!settles_later)
                fuzz::violation("a save of a loaded save differs from it");
            hostra::app::Patch settled;
            hostra::app::PresetStore presets_settled;
            std::string fourth = temp_path("fourth");
            fuzz::state().boxes.clear();
            if (!hostra::app::patch_load(settled, third, &error, &presets_settled) ||
                !hostra::app::patch_save(settled, fourth, &error, &presets_settled))
                fuzz::violation("a reloaded patch could not be loaded and saved again");
            bool same = read_all(third) == read_all(fourth);
            unlink(fourth.c_str());
            if (!same)
                fuzz::violation("a save of a loaded save differs from it after the marks settled");
            track(reloaded);
        }
        for (const auto &[slot, preset] : presets_back.slots())
            presets_back.recall(reloaded, slot);
        fuzz::check_all();
        fuzz::state().boxes.clear();
        unlink(again.c_str());
        unlink(third.c_str());
    } else if (error.empty()) {
        fuzz::violation("a refused patch without an error text");
    }
    fuzz::state().boxes.clear();
    unlink(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    run_patch(data, size);
    return 0;
}
