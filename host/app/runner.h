// The script runner: reads script lines, drives the patch and prints every
// event a box makes (outlets, console, change events) as one output line.
// One runner per host record; main thread only. Output is written and
// flushed line by line, in the order things happen.
#pragma once

#include "patch.h"
#include "presets.h"
#include "script_lexer.h"

#include "api/hostra_host.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace hostra::app {

// Exit statuses of a run.
enum RunStatus { run_ok = 0, run_failed = 1, run_script_error = 2 };

// A failed command: its status (run_script_error for a bad script line,
// run_failed for anything else) and the text printed after "error FILE:LINE: ".
struct CommandError {
    int status;
    std::string text;
};

struct ScriptLine {
    std::vector<Word> words;
    long number = 0;
};

class Runner {
public:
    // Installs this runner's printing observer on h; h must be current.
    Runner(Host *h, std::ostream &out, std::ostream &err);
    Runner(const Runner &) = delete;
    Runner &operator=(const Runner &) = delete;
    // Frees the patch and receivers, then removes the observer.
    ~Runner();

    // Runs the script from `in` to its end, a `quit` or the first error.
    // `file` names the script in error lines. Returns a RunStatus.
    int run(std::istream &in, const std::string &file);
    // Replaces the patch by a saved patch file. Returns a RunStatus; the
    // error, if any, is printed as "error FILE: TEXT".
    int load_patch(const std::string &path);
    // Prints the host's classes with their messages and attributes.
    void print_info();
    // Frees every box and receiver (the observer stays).
    void clear();

    // For the interactive window: the patch the runner drives, and a copy
    // of its printing observer, which the window wraps to learn of repaints.
    Patch &patch() { return patch_; }
    PresetStore &presets() { return presets_; }
    Observer printing_observer() { return make_observer(); }
    // Names a message's arguments as a user writes them ("INDEX ON"), for
    // the console text of a message whose arguments do not fit; "" when
    // unknown. Unset: the text gives the kinds alone.
    using ArgumentNames = std::function<std::string(t_object *box, t_symbol *message)>;
    void set_argument_names(ArgumentNames names) { argument_names_ = std::move(names); }

private:
    using Handler = void (Runner::*)(const ScriptLine &);
    struct Command {
        Handler handler;
        const char *usage; // as the runner page writes the command
    };
    static const std::map<std::string, Command> &commands();

    void execute(const ScriptLine &line);
    void print(const std::string &text);
    void print_error(const std::string &where, const std::string &text);
    std::string name_of(const void *object) const;
    Observer make_observer();

    // Argument helpers: each throws a CommandError naming what is wrong.
    // need() checks the word count (command words included) against
    // [least, most]; `most` is open_ended for commands that take any number
    // of atoms. Too many words are refused under the usage's leading command
    // words ("connect", "preset store"), so a mistyped line never half-runs.
    static constexpr size_t open_ended = static_cast<size_t>(-1);
    void need(const ScriptLine &line, size_t least, size_t most, const char *usage) const;
    PatchBox *box_arg(const ScriptLine &line, size_t index) const;
    double number_arg(const ScriptLine &line, size_t index, const char *what) const;
    static std::vector<t_atom> atoms_from(const ScriptLine &line, size_t start);

    // Sends words[start...] to target as a message (with the int / float /
    // list shorthands); reports failures on the console under `label`.
    void send_words(t_object *target, const std::string &label, const ScriptLine &line,
                    size_t start, bool attributes);
    void print_attr(PatchBox *box, t_symbol *attr, const std::string &suffix);
    void report_unknown_entries(PatchBox *box, const BoxSetup &setup);

    void cmd_new(const ScriptLine &line);
    void cmd_connect(const ScriptLine &line);
    void cmd_receive(const ScriptLine &line);
    void cmd_send(const ScriptLine &line);
    void cmd_mouse(const ScriptLine &line);
    void cmd_resize(const ScriptLine &line);
    void cmd_attr(const ScriptLine &line);
    void cmd_inspect(const ScriptLine &line);
    void cmd_assist(const ScriptLine &line);
    void cmd_paint(const ScriptLine &line);
    void cmd_copy(const ScriptLine &line);
    void cmd_paste(const ScriptLine &line);
    void cmd_save(const ScriptLine &line);
    void cmd_load(const ScriptLine &line);
    void cmd_events(const ScriptLine &line);
    void cmd_free(const ScriptLine &line);
    void cmd_quit(const ScriptLine &line);
    void cmd_info(const ScriptLine &line);
    void cmd_param(const ScriptLine &line);
    void cmd_preset(const ScriptLine &line);
    void cmd_wait(const ScriptLine &line);
    void cmd_click(const ScriptLine &line);
    void cmd_key(const ScriptLine &line);

    Host *host_;
    std::ostream &out_;
    std::ostream &err_;
    Patch patch_;
    PresetStore presets_;
    t_object *preset_service_ = nullptr; // "_presets", for preset boxes
    std::map<t_symbol *, t_object *> receivers_;
    ArgumentNames argument_names_;
    long console_lines_ = 0; // console lines the boxes printed so far
    bool events_ = false;
    bool quit_ = false;
};

} // namespace hostra::app
