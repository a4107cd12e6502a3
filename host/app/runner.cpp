// The runner's line loop, its printing observer and the message dispatch by
// name that box lines and `send` share.
#include "runner.h"

#include "atom_text.h"
#include "preset_service.h"
#include "receiver.h"

#include <istream>
#include <ostream>

namespace hostra::app {

// Reads a script line by line, splits each line into words and runs it either as a command,
// through the table of handlers, or as a message to the box its first word names. A CommandError
// ends the run with its status, while a message the target does not take is only a console line
// and the script goes on. What boxes emit comes back through the observer installed here and is
// printed at once, so output keeps the order of events. The observer's routines hold this runner's
// address, so it must be removed before the runner goes.
Runner::Runner(Host *h, std::ostream &out, std::ostream &err) : host_(h), out_(out), err_(err)
{
    host_set_observer(host_, make_observer());
    preset_service_ = preset_service_new(&patch_, &presets_);
}

Runner::~Runner()
{
    // The observer is still installed while the boxes are freed, so anything they report then is
    // printed. It is replaced last, before the members its routines use are destroyed.
    clear();
    preset_service_free(preset_service_);
    host_set_observer(host_, Observer{});
}

void Runner::clear()
{
    patch_.clear();
    for (auto &[name, receiver] : receivers_)
        receiver_free(receiver);
    // receiver_free has deleted the objects, so the pointers must go too; otherwise a later
    // `receive` of the same name would find its old entry and return without binding anything.
    receivers_.clear();
}

void Runner::print(const std::string &text)
{
    out_ << text << '\n';
    out_.flush();
}

void Runner::print_error(const std::string &where, const std::string &text)
{
    // Flushing the normal output first keeps the error after the lines that led to it when both
    // streams go to one place.
    out_.flush();
    err_ << "error " << where << ": " << text << '\n';
    err_.flush();
}

// Boxes print under their patch name; anything else (a point object, a box
// still in its constructor) under its class name.
std::string Runner::name_of(const void *object) const
{
    if (PatchBox *box = patch_.find_object(object))
        return box->name;
    if (!object)
        return "?";
    t_symbol *cls = object_classname(const_cast<void *>(object));
    return cls && cls->s_name ? cls->s_name : "?";
}

static std::string message_text(t_symbol *sel, long argc, const t_atom *argv)
{
    // Gives the selector alone when there are no atoms. An integer 5 from outlet 0 of box n is
    // printed as "n.0: int 5".
    std::string text = format_symbol(sel && sel->s_name ? sel->s_name : "");
    if (argc > 0)
        text += ' ' + format_atoms(argc, argv);
    return text;
}

Observer Runner::make_observer()
{
    // Each routine captures this runner, so copies handed out by printing_observer() must not be
    // called after it is destroyed.
    Observer obs;
    obs.outlet = [this](t_object *box, long outlet, t_symbol *sel, long argc, const t_atom *argv) {
        print(name_of(box) + '.' + std::to_string(outlet) + ": " + message_text(sel, argc, argv));
    };
    obs.console = [this](const char *kind, t_object *box, const std::string &text) {
        // Counts only lines that come through the host's console, not those the runner prints
        // itself; cmd_new compares the count before and after creation to see whether the box has
        // spoken.
        console_lines_++;
        std::string body = text;
        // print() adds the line end, so trailing ones are dropped: "done\r\n" becomes "done". Line
        // breaks inside the text stay.
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
            body.pop_back();
        std::string head = std::string("console ") + (kind ? kind : "post");
        print(box ? head + ' ' + name_of(box) + ": " + body : head + ": " + body);
    };
    obs.modified = [this](t_object *box) {
        // The flag is read at each event, so `events on` and `events off` take effect without
        // installing a new observer.
        if (events_)
            print("event " + name_of(box) + " modified");
    };
    obs.invalidate = [this](t_object *box, t_symbol *layer) {
        if (events_)
            print("event " + name_of(box) + " invalidate " +
                  format_symbol(layer ? layer->s_name : ""));
    };
    obs.redraw = [this](t_object *box) {
        if (events_)
            print("event " + name_of(box) + " redraw");
    };
    obs.cursor = [this](t_object *box, long cursor) {
        if (events_)
            print("event " + name_of(box) + " cursor " + std::to_string(cursor));
    };
    obs.touch = [this](t_object *box, t_symbol *attr) {
        if (events_)
            print("event " + name_of(box) + " touch " + format_symbol(attr ? attr->s_name : ""));
    };
    return obs;
}

// ---- the line loop -------------------------------------------------------

// The script as the user named it, so two scripts of one name in different
// folders are told apart.
static std::string file_label(const std::string &file) { return file == "-" ? "stdin" : file; }

int Runner::run(std::istream &in, const std::string &file)
{
    std::string label = file_label(file);
    std::string text;
    long number = 0;
    // quit_ is tested before the read, so the line after a `quit` is left in the stream.
    while (!quit_ && std::getline(in, text)) {
        // Blank lines are counted as well, so the number in an error matches the line in the
        // script.
        number++;
        ScriptLine line;
        line.number = number;
        std::string lex_error;
        if (!lex_line(text, &line.words, &lex_error)) {
            print_error(label + ':' + std::to_string(number), lex_error);
            return run_script_error;
        }
        if (line.words.empty())
            continue;
        // Only CommandError is turned into an error line and a status; other exceptions pass
        // through to the caller of run().
        try {
            execute(line);
        } catch (const CommandError &e) {
            print_error(label + ':' + std::to_string(number), e.text);
            return e.status;
        }
    }
    return run_ok;
}

const std::map<std::string, Runner::Command> &Runner::commands()
{
    // Built on the first call and shared by all runners. Its names are also reserved: cmd_new
    // refuses them for boxes, and send_words uses the usage texts for its hints.
    static const std::map<std::string, Command> table = {
        {"new", {&Runner::cmd_new, "new NAME CLASS [ARGS...] [@ATTR VALUES...]"}},
        {"connect", {&Runner::cmd_connect, "connect NAME OUTLET TARGET"}},
        {"receive", {&Runner::cmd_receive, "receive SYMBOL"}},
        {"send", {&Runner::cmd_send, "send SYMBOL SELECTOR [ATOMS...]"}},
        {"mouse", {&Runner::cmd_mouse, "mouse NAME EVENT X Y [MODS]"}},
        {"resize", {&Runner::cmd_resize, "resize NAME W H"}},
        {"attr", {&Runner::cmd_attr, "attr NAME ATTR [VALUES...]"}},
        {"inspect", {&Runner::cmd_inspect, "inspect NAME"}},
        {"assist", {&Runner::cmd_assist, "assist NAME inlet|outlet N"}},
        {"paint", {&Runner::cmd_paint, "paint NAME FILE.png"}},
        {"preset",
         {&Runner::cmd_preset, "preset store N | preset recall N | preset interp A B T | "
                               "preset multi FACTOR A WA B WB ..."}},
        {"param", {&Runner::cmd_param, "param get NAME | param set NAME ATOMS..."}},
        {"copy", {&Runner::cmd_copy, "copy NAME"}},
        {"paste", {&Runner::cmd_paste, "paste NAME"}},
        {"save", {&Runner::cmd_save, "save FILE.json"}},
        {"load", {&Runner::cmd_load, "load FILE.json"}},
        {"events", {&Runner::cmd_events, "events on|off"}},
        {"free", {&Runner::cmd_free, "free NAME"}},
        {"quit", {&Runner::cmd_quit, "quit"}},
        {"info", {&Runner::cmd_info, "info"}},
        {"wait", {&Runner::cmd_wait, "wait MS"}},
        {"click", {&Runner::cmd_click, "click NAME [MODS]"}},
        {"key", {&Runner::cmd_key, "key NAME KEY [MODS]"}},
    };
    return table;
}

void Runner::execute(const ScriptLine &line)
{
    const Word &first = line.words[0];
    // Quoting the first word skips the command table, so the word is taken as a box name even when
    // a command has the same name.
    if (!first.quoted) {
        auto it = commands().find(first.text);
        if (it != commands().end()) {
            (this->*(it->second.handler))(line);
            return;
        }
    }
    PatchBox *box = patch_.find(first.text);
    if (!box)
        throw CommandError{run_script_error, "unknown command or box " + format_name(first.text)};
    // Besides reporting the bare name, this guarantees send_words the one word it needs after the
    // box name.
    if (line.words.size() < 2)
        throw CommandError{run_script_error, "missing message for box " + box->name};
    send_words(box->object, box->name, line, 1, true);
}

// ---- argument helpers ----------------------------------------------------

// The command words a usage text starts with: its leading words of lower-case
// letters ("preset store" of "preset store N", "events" of "events on|off").
static std::string command_words(const char *usage)
{
    std::string words, word;
    for (const char *c = usage;; c++) {
        if (*c >= 'a' && *c <= 'z') {
            word += *c;
            continue;
        }
        // A word counts only when a space or the end follows it. "preset store N" stops at N with
        // no word begun and gives "preset store"; in "events on|off" the bar discards "on" and
        // gives "events".
        if ((*c != ' ' && *c != 0) || word.empty())
            return words;
        words += (words.empty() ? "" : " ") + word;
        word.clear();
        if (*c == 0)
            return words;
    }
}

void Runner::need(const ScriptLine &line, size_t least, size_t most, const char *usage) const
{
    // Equal bounds demand an exact count. With open_ended, the largest size_t, the second test
    // cannot hold. Handlers call this first because later code indexes the words directly.
    if (line.words.size() < least)
        throw CommandError{run_script_error, std::string("missing arguments: ") + usage};
    if (line.words.size() > most)
        throw CommandError{run_script_error, command_words(usage) + ": too many words"};
}

PatchBox *Runner::box_arg(const ScriptLine &line, size_t index) const
{
    PatchBox *box = patch_.find(line.words.at(index).text);
    if (!box)
        throw CommandError{run_script_error, "unknown box " + format_name(line.words[index].text)};
    return box;
}

double Runner::number_arg(const ScriptLine &line, size_t index, const char *what) const
{
    const Word &w = line.words.at(index);
    // Integers are widened, so "3" gives 3.0; a word that converts to a symbol is refused with the
    // caller's description of the argument.
    t_atom a = word_to_atom(w);
    if (a.a_type == A_LONG)
        return static_cast<double>(a.a_w.w_long);
    if (a.a_type == A_FLOAT)
        return a.a_w.w_float;
    throw CommandError{run_script_error, std::string("expected a number for ") + what + ", got " +
                                             format_name(w.text)};
}

std::vector<t_atom> Runner::atoms_from(const ScriptLine &line, size_t start)
{
    std::vector<t_atom> atoms;
    // A start at or past the end gives an empty vector, not an error.
    for (size_t i = start; i < line.words.size(); i++)
        atoms.push_back(word_to_atom(line.words[i]));
    return atoms;
}

// ---- messages by name ----------------------------------------------------

// What typed argument kinds ask for: "2 numbers", "a number and an optional
// symbol". kinds ends with 0.
static std::string kinds_text(const short *kinds)
{
    std::vector<std::pair<std::string, long>> groups; // ("number", 2), ("optional symbol", 1)
    for (const short *k = kinds; k && *k; k++) {
        bool optional = *k == A_DEFLONG || *k == A_DEFFLOAT || *k == A_DEFSYM;
        bool symbol = *k == A_SYM || *k == A_DEFSYM;
        std::string word =
            std::string(optional ? "optional " : "") + (symbol ? "symbol" : "number");
        // Only neighbours are merged, so the text keeps the order of the arguments: number,
        // number, symbol, number becomes "2 numbers, a symbol and a number".
        if (!groups.empty() && groups.back().first == word)
            groups.back().second++;
        else
            groups.emplace_back(word, 1);
    }
    if (groups.empty())
        return "no arguments";
    std::string text;
    for (size_t i = 0; i < groups.size(); i++) {
        const auto &[word, count] = groups[i];
        if (i > 0)
            text += i + 1 == groups.size() ? " and " : ", ";
        // The only words here that need "an" are those that begin with "optional", hence the test
        // for 'o'.
        if (count > 1)
            text += std::to_string(count) + ' ' + word + 's';
        else
            text += (word[0] == 'o' ? "an " : "a ") + word;
    }
    return text;
}

// ", not "on"" for the first atom of the wrong kind, ", got 1" for too few;
// "" when neither (kinds ends with 0).
static std::string what_misfits(const short *kinds, long argc, const t_atom *argv)
{
    long required = 0;
    for (long i = 0; kinds && kinds[i]; i++) {
        bool symbol = kinds[i] == A_SYM || kinds[i] == A_DEFSYM;
        // Ends up as the position of the last required kind. For one required and one optional
        // number it is 1, so no atoms gives ", got 0" and one atom gives nothing.
        if (kinds[i] == A_LONG || kinds[i] == A_FLOAT || kinds[i] == A_SYM)
            required = i + 1;
        // Tells only symbols from numbers: a float where an integer is asked for is not reported.
        // Kinds past argc are not compared but still count towards required.
        if (i < argc && (argv[i].a_type == A_SYM) != symbol)
            return ", not " + (argv[i].a_type == A_SYM
                                   ? '"' + std::string(argv[i].a_w.w_sym->s_name) + '"'
                                   : format_atoms(1, argv + i));
    }
    return argc < required ? ", got " + std::to_string(argc) : "";
}

void Runner::send_words(t_object *target, const std::string &label, const ScriptLine &line,
                        size_t start, bool attributes)
{
    // There must be at least one word from start on, since front() on an empty vector is
    // undefined; every caller ensures it.
    std::vector<t_atom> atoms = atoms_from(line, start);
    t_symbol *sel = nullptr;
    const t_atom &head = atoms.front();
    // "foo 1 2" sends foo with two atoms, "1 2" sends list with both, and "5" sends int with 5 as
    // its atom. The selector is copied out before erase, which invalidates head.
    if (head.a_type == A_SYM) {
        sel = head.a_w.w_sym;
        atoms.erase(atoms.begin());
    } else if (atoms.size() > 1) {
        sel = gensym("list");
    } else {
        sel = gensym(head.a_type == A_LONG ? "int" : "float");
    }
    long argc = static_cast<long>(atoms.size());
    t_atom *argv = atoms.empty() ? nullptr : atoms.data();
    if (object_method_typed(target, sel, argc, argv, nullptr) == ERR_NONE)
        return;
    // Not a message: an attribute name sets the attribute, as a patch would.
    if (attributes && argc > 0 && object_attr_get(target, sel)) {
        hostra::object_attr_set_checked(target, sel, argc, argv);
        return;
    }
    const short *kinds = object_getmethodtypes(target, sel);
    // A method whose first kind is A_CANT cannot be called with typed atoms, so it is reported as
    // no method at all.
    bool callable = object_getmethod(target, sel) && !(kinds && kinds[0] == A_CANT);
    std::string text;
    if (callable) {
        std::string names = argument_names_ ? argument_names_(target, sel) : std::string();
        text = std::string(sel->s_name) + " takes " + (names.empty() ? "" : names + ": ") +
               kinds_text(kinds) + what_misfits(kinds, argc, argv);
    } else {
        text = std::string("no method for message \"") + sel->s_name + "\"";
        // Helps when a command was written after the box name: `n save` on a box without such a
        // message adds "(save is a command: save FILE.json)".
        auto command = commands().find(sel->s_name);
        if (command != commands().end())
            text +=
                std::string(" (") + sel->s_name + " is a command: " + command->second.usage + ")";
    }
    // Printed rather than thrown, so a message that fails does not stop the script.
    print("console error " + label + ": " + text);
}

void Runner::cmd_send(const ScriptLine &line)
{
    need(line, 3, open_ended, "send SYMBOL SELECTOR [ATOMS...]");
    t_symbol *name = gensym(line.words[1].text.c_str());
    // s_thing is the object bound to the symbol. An unbound name is reported on the console and
    // the script continues.
    if (!name->s_thing) {
        print("console error send: nothing is bound to " + format_name(name->s_name));
        return;
    }
    send_words(name->s_thing, name->s_name, line, 2, false);
}

void Runner::cmd_receive(const ScriptLine &line)
{
    need(line, 2, 2, "receive SYMBOL");
    t_symbol *name = gensym(line.words[1].text.c_str());
    // A second `receive` of a name does nothing; another receiver would print each message twice.
    // The map is keyed by symbol pointer, which relies on gensym giving one pointer per text.
    if (receivers_.count(name))
        return;
    t_object *r =
        receiver_new(name, [this](t_symbol *name, t_symbol *sel, long argc, const t_atom *argv) {
            print(format_symbol(name->s_name) + ": " + message_text(sel, argc, argv));
        });
    if (!r)
        throw CommandError{run_failed, "cannot make a receiver for " + format_name(name->s_name)};
    // The map keeps the receiver so that clear() can free it; nothing else here does.
    receivers_[name] = r;
}

} // namespace hostra::app
