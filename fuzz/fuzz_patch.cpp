// Fuzz target: the bytes are a patch file handed to the runner's patch
// loader. A patch that loads is checked, saved and loaded once more.
#include "fuzz_support.h"

#include "app/patch_file.h"

#include <unistd.h>

namespace {

std::string temp_path(const char *what)
{
    return "/tmp/envel_fuzz_" + std::to_string(getpid()) + "_" + what + ".json";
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
    std::string error;
    if (hostra::app::patch_load(patch, path, &error)) {
        if (!error.empty())
            fuzz::violation("a patch loaded with an error text");
        track(patch);
        fuzz::check_all();
        for (auto &b : patch.boxes())
            if (b->view)
                fuzz::paint(b.get());
        std::string again = temp_path("again");
        if (!hostra::app::patch_save(patch, again, &error))
            fuzz::violation("a loaded patch could not be saved");
        hostra::app::Patch reloaded;
        fuzz::state().boxes.clear();
        if (!hostra::app::patch_load(reloaded, again, &error))
            fuzz::violation("a saved patch does not load back");
        track(reloaded);
        fuzz::check_all();
        fuzz::state().boxes.clear();
        unlink(again.c_str());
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
