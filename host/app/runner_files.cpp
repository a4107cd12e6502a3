// Runner commands that save and load the whole patch.
#include "runner.h"

#include "patch_file.h"

namespace hostra::app {

void Runner::cmd_save(const ScriptLine &line)
{
    need(line, 2, 2, "save FILE.json");
    std::string error;
    if (!patch_save(patch_, line.words[1].text, &error, &presets_))
        throw CommandError{run_failed, error};
}

void Runner::cmd_load(const ScriptLine &line)
{
    need(line, 2, 2, "load FILE.json");
    std::string error;
    if (!patch_load(patch_, line.words[1].text, &error, &presets_))
        throw CommandError{run_failed, error};
}

int Runner::load_patch(const std::string &path)
{
    std::string error;
    if (patch_load(patch_, path, &error, &presets_))
        return run_ok;
    out_.flush();
    err_ << "error " << error << '\n';
    err_.flush();
    return run_failed;
}

} // namespace hostra::app
