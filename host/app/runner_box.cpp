// Runner commands that make, wire, query and delete boxes.
#include "runner.h"

#include "atom_text.h"
#include "box_text.h"
#include "inspector_rows.h"

namespace hostra::app {

// Carries out the script lines that create, wire, query, paint and free boxes. A handler checks
// its word count, looks up its box and converts its arguments before it acts; what it cannot
// accept is thrown as CommandError and ends the script. Asking for an attribute or port the box
// lacks is milder: a console line, and the script goes on. Creation takes the longest path: name
// checks, parsing the words into a BoxSetup, sorting out values that do not fit, making the box,
// then reporting what was wrong.
static std::string no_attribute(const PatchBox *box, t_symbol *attr)
{
    return "console error " + box->name + ": no attribute " + format_name(attr->s_name);
}

// Dictionary keys a box reads as its saved points rather than as attributes.
static bool is_point_key(t_symbol *key)
{
    // These keys are exempt from both entry checks, the one on values before creation and the one
    // for unknown names after it, because they are not attributes.
    return key == gensym("addpoints") || key == gensym("addpoints_with_curve") ||
           key == gensym("chan");
}

// Takes out of setup the @ATTR entries whose values the class's attribute
// cannot take at all (into *refused), so a box is never made from them, and
// names those with too few values (into *too_few), which reach the box: its
// attribute may keep what comes or say why not itself.
static void sort_unfit_entries(t_symbol *cls, BoxSetup *setup, std::vector<std::string> *refused,
                               std::vector<std::string> *too_few)
{
    t_class *c = class_findbyname(CLASS_BOX, cls);
    auto &entries = setup->entries;
    // The loop header has no increment: erase returns the next entry, and the other branches step
    // on themselves.
    for (auto it = entries.begin(); it != entries.end();) {
        // Declared inside the loop so that one entry's result does not carry over to the next.
        bool short_count = false;
        std::string text = hostra::attr_values_problem(
            c, it->first, static_cast<long>(it->second.size()), it->second.data(), &short_count);
        if (text.empty() || is_point_key(it->first)) {
            ++it;
        } else if (short_count) {
            too_few->push_back(text);
            ++it;
        } else {
            refused->push_back(text);
            it = entries.erase(it);
        }
    }
}

// A misspelt @ATTR would otherwise vanish into the dictionary unread; the box
// is made all the same, as a patch with a stray key loads.
void Runner::report_unknown_entries(PatchBox *box, const BoxSetup &setup)
{
    // Needs the finished box, since the attribute is looked up on the object. Entries already
    // taken out as refused are no longer in setup, so they are not reported twice.
    for (const auto &[key, values] : setup.entries)
        if (!is_point_key(key) && !object_attr_get(box->object, key))
            print(no_attribute(box, key));
}

void Runner::cmd_new(const ScriptLine &line)
{
    need(line, 3, open_ended, "new NAME CLASS [ARGS...] [@ATTR VALUES...]");
    const Word &name = line.words[1];
    // execute() looks in the command table first, so a box named `save` could not be reached by an
    // unquoted line.
    if (commands().count(name.text) || number_kind(name.text) != NumberKind::none ||
        name.text.empty())
        throw CommandError{run_script_error, "bad box name " + format_name(name.text)};
    if (!valid_box_name(name.text))
        throw CommandError{run_script_error,
                           "bad box name " + format_name(name.text) +
                               ": not UTF-8 text, which a patch file cannot hold"};
    // Boxes are looked up by name throughout the runner, so a name may be in use only once.
    if (patch_.find(name.text))
        throw CommandError{run_script_error, "box " + format_name(name.text) + " exists"};
    t_symbol *cls = gensym(line.words[2].text.c_str());

    BoxSetup setup;
    std::string error;
    // Parsing starts at word 3, past `new`, the name and the class.
    if (!box_setup_from_words(line.words, 3, &setup, &error))
        throw CommandError{run_script_error, error};

    std::vector<std::string> refused, too_few;
    sort_unfit_entries(cls, &setup, &refused, &too_few);
    // Taken before creation, so that console lines from the box's constructor and its attributes
    // count as the box having spoken.
    long console_before = console_lines_;
    PatchBox *box = nullptr;
    switch (patch_.create(name.text, cls, setup, &box)) {
    case CreateResult::ok:
        report_unknown_entries(box, setup);
        for (const std::string &text : refused)
            print("console error " + box->name + ": " + text);
        // The lines printed just above do not go through the observer and leave the count alone.
        // If it was 4 before creation and is 5 now, the box has reported something itself and
        // these texts are held back; if it is still 4, they are printed.
        if (console_lines_ == console_before)
            for (const std::string &text : too_few)
                print("console error " + box->name + ": " + text);
        return;
    case CreateResult::unknown_class:
        throw CommandError{run_script_error, "unknown class " + format_name(cls->s_name)};
    // The line itself was acceptable but the box could not be made, so the status is run_failed,
    // unlike an unknown class or a bad name.
    case CreateResult::refused:
        throw CommandError{run_failed, "the " + format_name(cls->s_name) + " box " +
                                           format_name(name.text) + " could not be created"};
    case CreateResult::bad_name:
        throw CommandError{run_script_error, "bad box name " + format_name(name.text)};
    }
}

// "bad outlet number 5 for n (outlets 0 to 4)"; every box has one inlet.
static std::string bad_port(const PatchBox *box, const char *port, const std::string &word,
                            long count)
{
    std::string p = port;
    // A count of 5 gives "outlets 0 to 4", 1 gives "outlet 0 only", and 0 or less gives "it has no
    // outlets".
    std::string have = count <= 0   ? "it has no " + p + "s"
                       : count == 1 ? p + " 0 only"
                                    : p + "s 0 to " + std::to_string(count - 1);
    return "bad " + p + " number " + word + " for " + box->name + " (" + have + ")";
}

static std::string bad_outlet(const PatchBox *box, const std::string &word, long count)
{
    return bad_port(box, "outlet", word, count);
}

void Runner::cmd_connect(const ScriptLine &line)
{
    need(line, 4, 4, "connect NAME OUTLET TARGET");
    PatchBox *from = box_arg(line, 1);
    t_atom outlet = word_to_atom(line.words[2]);
    PatchBox *to = box_arg(line, 3);
    long count = hostra::object_outlet_count(from->object);
    // The type is tested first because w_long holds a value only for an integer atom. With 5
    // outlets, 4 is the last index accepted.
    if (outlet.a_type != A_LONG || outlet.a_w.w_long < 0 || outlet.a_w.w_long >= count)
        throw CommandError{run_script_error, bad_outlet(from, line.words[2].text, count)};
    long index = static_cast<long>(outlet.a_w.w_long);
    // Tested apart from connect() so that a repeated connection gets its own text instead of being
    // reported as a refusal by the host.
    if (patch_.connected(from, index, to))
        throw CommandError{run_failed, from->name + " outlet " + std::to_string(index) +
                                           " is already connected to " + to->name};
    if (!patch_.connect(from, index, to))
        throw CommandError{run_failed,
                           "the host refused to connect " + from->name + " to " + to->name};
}

void Runner::cmd_free(const ScriptLine &line)
{
    need(line, 2, 2, "free NAME");
    patch_.free_box(box_arg(line, 1));
}

void Runner::cmd_resize(const ScriptLine &line)
{
    need(line, 4, 4, "resize NAME W H");
    PatchBox *box = box_arg(line, 1);
    // Both numbers are converted before the call, so a bad height leaves the box at its old size.
    hostra::box_resize(box->object, number_arg(line, 2, "width"), number_arg(line, 3, "height"));
}

// Prints "NAME ATTR = VALUES...", then suffix.
void Runner::print_attr(PatchBox *box, t_symbol *attr, const std::string &suffix)
{
    long argc = 0;
    t_atom *argv = nullptr;
    std::string text = box->name + ' ' + format_symbol(attr->s_name) + " =";
    // An attribute that cannot be read or has no values leaves the line ending at the equals sign.
    if (object_attr_getvalueof(box->object, attr, &argc, &argv) == ERR_NONE && argc > 0)
        text += ' ' + format_attribute_atoms(box->object, attr, argc, argv);
    // The atoms are freed here, after the text has been built from them.
    sysmem_freeptr(argv);
    print(text + suffix);
}

void Runner::cmd_attr(const ScriptLine &line)
{
    need(line, 3, open_ended, "attr NAME ATTR [VALUES...]");
    PatchBox *box = box_arg(line, 1);
    t_symbol *attr = gensym(line.words[2].text.c_str());
    if (!object_attr_get(box->object, attr)) {
        print(no_attribute(box, attr));
        return;
    }
    // Three words mean a query, so a set needs at least one value.
    if (line.words.size() == 3) {
        print_attr(box, attr, "");
        return;
    }
    std::vector<t_atom> values = atoms_from(line, 3);
    hostra::object_attr_set_checked(box->object, attr, static_cast<long>(values.size()),
                                    values.data());
}

void Runner::cmd_inspect(const ScriptLine &line)
{
    need(line, 2, 2, "inspect NAME");
    PatchBox *box = box_arg(line, 1);
    for (const InspectorRow &row : inspector_rows(box->object)) {
        std::string text = box->name + ' ' + format_symbol(row.name) + " =";
        if (!row.value.empty())
            text += ' ' + row.value;
        print(text + " ; category " + format_symbol(row.category) + " ; label " +
              format_symbol(row.label) + " ; style " + format_symbol(row.style) + " ; disabled " +
              (row.disabled ? "1" : "0"));
    }
}

using assist_routine = void (*)(void *x, void *box, long kind, long index, char *text);

void Runner::cmd_assist(const ScriptLine &line)
{
    need(line, 4, 4, "assist NAME inlet|outlet N");
    PatchBox *box = box_arg(line, 1);
    const std::string &which = line.words[2].text;
    if (which != "inlet" && which != "outlet")
        throw CommandError{run_script_error,
                           "assist wants inlet or outlet, got " + format_name(which)};
    t_atom index = word_to_atom(line.words[3]);
    // A word that is not an integer, or is negative, is a script error and ends the run, unlike a
    // number that is merely too high.
    if (index.a_type != A_LONG || index.a_w.w_long < 0)
        throw CommandError{run_script_error, "bad " + which + " number " + line.words[3].text};
    // A query that asks past the last port is told so and the script goes on.
    long ports = which == "inlet" ? 1 : hostra::object_outlet_count(box->object);
    if (index.a_w.w_long >= ports) {
        print("console error " + box->name + ": " +
              bad_port(box, which.c_str(), line.words[3].text, ports));
        return;
    }
    // Zero-filled, so a class without an assist routine gives an empty text and only the head of
    // the line is printed.
    char text[ASSIST_STRING_MAXSIZE] = {0};
    if (auto assist =
            routine_cast<assist_routine>(class_routine(object_class(box->object), "assist")))
        assist(box->object, box->object, which == "inlet" ? ASSIST_INLET : ASSIST_OUTLET,
               static_cast<long>(index.a_w.w_long), text);
    // Ends the string even when the routine has filled the buffer to its last byte.
    text[sizeof text - 1] = 0;
    std::string head =
        box->name + " assist " + which + ' ' + std::to_string(index.a_w.w_long) + ':';
    print(text[0] ? head + ' ' + text : head);
}

void Runner::cmd_paint(const ScriptLine &line)
{
    need(line, 3, 3, "paint NAME FILE.png");
    PatchBox *box = box_arg(line, 1);
    const std::string &path = line.words[2].text;
    Picture picture;
    // A box without a view fails in the same way as one whose painting fails, and in both cases
    // the file is not written.
    if (!box->view || !hostra::view_paint(box->view, &picture))
        throw CommandError{run_failed, "painting " + box->name + " failed"};
    std::string error;
    if (!hostra::picture_write_png(picture, path, &error))
        throw CommandError{run_failed, "cannot write " + path + ": " + error};
}

// Clipboard copy and paste are the box's own messages.
void Runner::cmd_copy(const ScriptLine &line)
{
    need(line, 2, 2, "copy NAME");
    PatchBox *box = box_arg(line, 1);
    // A line built by hand whose only word is the message, hence start 0 below where execute()
    // passes 1. A box without the message gets send_words' usual console error.
    ScriptLine message{{Word{"copy", true}}, line.number};
    send_words(box->object, box->name, message, 0, false);
}

void Runner::cmd_paste(const ScriptLine &line)
{
    need(line, 2, 2, "paste NAME");
    PatchBox *box = box_arg(line, 1);
    ScriptLine message{{Word{"paste", true}}, line.number};
    send_words(box->object, box->name, message, 0, false);
}

void Runner::cmd_events(const ScriptLine &line)
{
    need(line, 2, 2, "events on|off");
    const std::string &state = line.words[1].text;
    // Checked before the assignment, so a mistyped state leaves the flag as it was.
    if (state != "on" && state != "off")
        throw CommandError{run_script_error, "events wants on or off, got " + format_name(state)};
    events_ = state == "on";
}

void Runner::cmd_quit(const ScriptLine &line)
{
    need(line, 1, 1, "quit");
    host_quit(host_);
    // run() sees this before it reads the next line and returns run_ok.
    quit_ = true;
}

void Runner::cmd_info(const ScriptLine &line)
{
    need(line, 1, 1, "info");
    print_info();
}

} // namespace hostra::app
