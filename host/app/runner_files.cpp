// Runner commands that save and load the whole patch.
#include "runner.h"

#include "patch_file.h"

#include <ostream>

namespace hostra::app {

// Prints each warning of a load or save as "warning TEXT" where errors go.
static void print_warnings(std::ostream &out, std::ostream &err,
                           const std::vector<std::string> &warnings)
{
    // Flushing out before writing to err keeps earlier script output ahead of the warnings when
    // both streams end in the same terminal or log.
    out.flush();
    for (const std::string &w : warnings)
        err << "warning " << w << '\n';
    err.flush();
}

void Runner::cmd_save(const ScriptLine &line)
{
    need(line, 2, 2, "save FILE.json");
    std::string error;
    std::vector<std::string> warnings;
    // The warnings are printed before the result is tested, so a save that fails still shows what
    // it had collected before the error is thrown.
    bool saved = patch_save(patch_, line.words[1].text, &error, &presets_, &warnings);
    print_warnings(out_, err_, warnings);
    if (!saved)
        throw CommandError{run_failed, error};
}

void Runner::cmd_load(const ScriptLine &line)
{
    need(line, 2, 2, "load FILE.json");
    std::string error;
    std::vector<std::string> warnings;
    bool loaded = patch_load(patch_, line.words[1].text, &error, &presets_, &warnings);
    print_warnings(out_, err_, warnings);
    if (!loaded)
        throw CommandError{run_failed, error};
}

// Does the same load as cmd_load but throws no CommandError: it writes the "error TEXT" line
// itself and returns run_ok or run_failed, so the caller must check the result.
int Runner::load_patch(const std::string &path)
{
    std::string error;
    std::vector<std::string> warnings;
    bool loaded = patch_load(patch_, path, &error, &presets_, &warnings);
    print_warnings(out_, err_, warnings);
    if (loaded)
        return run_ok;
    out_.flush();
    err_ << "error " << error << '\n';
    err_.flush();
    return run_failed;
}

} // namespace hostra::app
