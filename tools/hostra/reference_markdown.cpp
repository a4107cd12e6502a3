// The reference page: one section per registered class with its box size,
// its inlets and outlets (asked of a fresh box), the messages a patch can
// send and the visible attributes grouped by inspector category.
#include "reference_markdown.h"

#include "attribute_notes.h"
#include "message_notes.h"

#include "boxes/boxes.h"

#include "app/atom_text.h"
#include "app/patch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace hostra::tool {

namespace {

using app::format_argument_kind;
using app::format_atoms;
using app::format_float;

using assist_routine = void (*)(void *x, void *box, long kind, long index, char *text);

// Table cells: a '|' would end the cell, a line break the row.
std::string cell(const std::string &text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '|')
            out += "\\|";
        else if (ch == '\n')
            out += ' ';
        else
            out += ch;
    }
    return out;
}

// Empty text gets no backticks, since an empty pair would show up as two literal characters. The
// text goes through cell() first because a '|' ends a table cell even inside a code span.
std::string code(const std::string &text) { return text.empty() ? "" : "`" + cell(text) + "`"; }

// A limit as written by hand: "0", "10", "0.01".
std::string number_text(double v)
{
    // Whole values lose their decimal point: 10.0 gives "10", while 0.01 differs from its floor
    // and goes to format_float. The finite test is needed because an infinity equals its own
    // floor, and the 1e15 bound keeps the cast within long long, where a larger value would be
    // undefined.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return format_float(v);
}

bool internal(const MethodInfo &m)
{
    // One A_CANT among the types is enough to keep a message off the page: it marks a routine that
    // the host calls itself and a patch cannot send.
    for (short kind : m.types)
        if (kind == A_CANT)
            return true;
    return false;
}

std::string atoms_text(const std::vector<t_atom> *atoms)
{
    // Null counts as empty, so the result of property() can be passed on without a test of its
    // own.
    if (!atoms || atoms->empty())
        return "";
    return format_atoms(static_cast<long>(atoms->size()), atoms->data());
}

// The symbols of a property joined by ", " (menu items).
std::string items_text(const std::vector<t_atom> *atoms)
{
    std::string out;
    if (!atoms)
        return out;
    for (const t_atom &a : *atoms) {
        if (!out.empty())
            out += ", ";
        // A symbol is taken by its bare name, not through format_atom, so that a menu item reads
        // as the inspector's text would. Items Linear and Curve give "Linear, Curve".
        out += a.a_type == A_SYM ? std::string(atom_getsym(&a)->s_name) : app::format_atom(a);
    }
    return out;
}

bool visible(const AttrInfo &a) { return a.property_number("invisible") == 0; }

std::string style_text(const AttrInfo &a)
{
    std::string style = a.property_symbol("style")->s_name;
    // Both menu styles list their items after the style word, as in "enumindex: Linear, Curve".
    // Without an `enumvals` property the style word stands alone.
    if (style == "enumindex" || style == "enum") {
        std::string items = items_text(a.property("enumvals"));
        return items.empty() ? style : style + ": " + items;
    }
    return style;
}

// The registered default; without one, what a new box holds (its
// constructor sets those attributes itself).
std::string default_text(const AttrInfo &a, t_object *box)
{
    // The first property that is present decides, even if it holds no atoms; the cell is then
    // empty and the later names are not tried.
    for (const char *prop : {"default", "defaultname", "legacydefault"})
        if (const std::vector<t_atom> *v = a.property(prop))
            return code(atoms_text(v));
    if (!box)
        return "";
    std::vector<t_atom> now = attr_value(box, a.name);
    // The wording tells a value read from the live box from a registered default. It relies on the
    // box still holding its first values, which ports_of restores before print_attributes runs.
    return now.empty() ? "" : "none; a new box has " + code(atoms_text(&now));
}

std::string limits_text(t_class *c, const AttrInfo &a)
{
    // The notes tell of the module's setters; a host box's attribute of the
    // same name has its own.
    if (!boxes_is_host_class(class_nameget(c)->s_name))
        if (const char *note = attribute_limits_note(a.name->s_name))
            return cell(note);
    // The clip filter is asked only when no note applies, since a note describes what the setter
    // keeps and takes precedence. A filter from 0 to 1 gives "0 to 1", one with just a minimum of
    // 0.01 gives "at least 0.01", and one with neither end gives an empty cell.
    AttrClip clip;
    if (!class_attr_clip(c, a.name, &clip))
        return "";
    if (clip.use_min && clip.use_max)
        return number_text(clip.min) + " to " + number_text(clip.max);
    if (clip.use_min)
        return "at least " + number_text(clip.min);
    if (clip.use_max)
        return "at most " + number_text(clip.max);
    return "";
}

std::string kind_of(const AttrInfo &a)
{
    std::string kind = a.kind ? a.kind->s_name : "?";
    // A size above 1 is shown as an array, so four floats read "float[4]"; a single value shows
    // its kind alone.
    return a.size > 1 ? kind + "[" + std::to_string(a.size) + "]" : kind;
}

std::string assist_text(t_object *box, long kind, long index)
{
    // The zero fill makes the answer an empty string when the class has no assist routine or the
    // routine writes nothing, and ports_of takes an empty inlet text as the end of the inlets. The
    // last byte is set to zero again after the call, so a routine that fills the whole buffer
    // still leaves a terminated string.
    char text[ASSIST_STRING_MAXSIZE] = {0};
    if (auto assist =
            app::routine_cast<assist_routine>(app::class_routine(object_class(box), "assist")))
        assist(box, box, kind, index, text);
    text[sizeof text - 1] = 0;
    return text;
}

// kind and index are kept beside the printed name so that ports_of can ask for the same port's
// text again under each setting. text is the answer with the box as made, and other collects just
// the answers that differ from it.
struct Port {
    std::string name; // "inlet 0", "outlet 2"
    long kind;
    long index;
    std::string text;               // on a new box
    std::vector<std::string> other; // "with `mode` 1 (Curve): TEXT"
};

// The box's ports; a port whose text depends on a menu or switch attribute
// lists the other texts with the setting that gives them.
std::vector<Port> ports_of(t_object *box, t_class *c)
{
    // Works in two passes: first the ports and their texts as the box stands, then the same
    // questions again with one attribute changed at a time. The box is really altered on the way,
    // so it should be one made for this purpose and not a user's.
    std::vector<Port> ports;
    // Inlets answer until the first one without a text.
    for (long i = 0; i < 16; i++) {
        // The bound of 16 ends the loop for a class whose assist routine has a text for every
        // index.
        std::string text = assist_text(box, ASSIST_INLET, i);
        if (text.empty())
            break;
        ports.push_back({"inlet " + std::to_string(i), ASSIST_INLET, i, text, {}});
    }
    // Outlets are counted by the host, so one without an assist text still gets its row, unlike an
    // inlet. The count is taken once, before any attribute changes.
    long outlets = object_outlet_count(box);
    for (long i = 0; i < outlets; i++)
        ports.push_back({"outlet " + std::to_string(i),
                         ASSIST_OUTLET,
                         i,
                         assist_text(box, ASSIST_OUTLET, i),
                         {}});

    for (const AttrInfo &a : class_attributes(c)) {
        std::string style = a.property_symbol("style")->s_name;
        // Only single values with a small, known set of numbers can be tried one by one. The style
        // `enum` is passed over, as the loop below sets numbers and not item names.
        if (!visible(a) || a.size != 1 || (style != "enumindex" && style != "onoff"))
            continue;
        std::vector<t_atom> before = attr_value(box, a.name);
        if (before.size() != 1)
            continue;
        const std::vector<t_atom> *items = a.property("enumvals");
        // A switch has the values 0 and 1, and a menu of n items has 0 to n-1. A menu without
        // items counts 0, so nothing is tried.
        long count = style == "onoff" ? 2 : (items ? static_cast<long>(items->size()) : 0);
        for (long v = 0; v < count; v++) {
            // The value the box already holds is skipped, because its texts are the ones in
            // p.text. A menu of two items standing at 0 tries 1 alone.
            if (v == atom_getlong(&before[0]))
                continue;
            t_atom value;
            atom_setlong(&value, v);
            // A setting that the box refuses is left out, since the texts would still be those of
            // the value before it.
            if (object_attr_setvalueof(box, a.name, 1, &value) != ERR_NONE)
                continue;
            std::string setting = "with " + code(a.name->s_name) + " " + std::to_string(v);
            // The item's name follows its number when there is one, as in "with `mode` 1 (Curve)".
            // A switch has no items as a rule and stops at the number.
            if (items && v < static_cast<long>(items->size()) && (*items)[v].a_type == A_SYM)
                setting += std::string(" (") + atom_getsym(&(*items)[v])->s_name + ")";
            for (Port &p : ports) {
                std::string text = assist_text(box, p.kind, p.index);
                if (text != p.text)
                    p.other.push_back(setting + ": " + text);
            }
        }
        // Put back before the next attribute is tried, so that each listed text depends on one
        // setting and not on what earlier rounds left behind. The default column, read from the
        // same box later, needs this too.
        object_attr_setvalueof(box, a.name, 1, before.data());
    }
    return ports;
}

void print_ports(std::ostream &out, const std::vector<Port> &ports)
{
    out << "### Inlets and outlets\n\n"
           "| Port | Assist text |\n"
           "|---|---|\n";
    for (const Port &p : ports) {
        out << "| " << p.name << " | " << cell(p.text);
        for (const std::string &o : p.other)
            out << "; " << cell(o);
        out << " |\n";
    }
    out << '\n';
}

// Messages the class registers that the description table lacks are added
// to *missing as "CLASS MESSAGE".
void print_messages(std::ostream &out, t_class *c, std::vector<std::string> *missing)
{
    out << "### Messages\n\n";
    // Filtered into a list first, so that a class with internal messages alone gets the plain
    // sentence and not a table head without rows.
    std::vector<MethodInfo> sendable;
    for (const MethodInfo &m : class_methods(c))
        if (!internal(m))
            sendable.push_back(m);
    if (sendable.empty()) {
        out << "None that a patch can send.\n\n";
        return;
    }
    out << "| Message | Arguments | Kinds | What it does | Sends |\n"
           "|---|---|---|---|---|\n";
    for (const MethodInfo &m : sendable) {
        std::string kinds;
        for (short kind : m.types)
            kinds += std::string(kinds.empty() ? "" : " ") + format_argument_kind(kind);
        const char *cls = class_nameget(c)->s_name;
        // The same word can mean different things to a module class and a host box, so the class
        // chooses the table. Asking message_note for a host box would print the envelope's text
        // for a word such as `bang`.
        const MessageNote *note = boxes_is_host_class(cls) ? host_box_note(cls, m.name->s_name)
                                                           : message_note(m.name->s_name);
        // A missing note does not stop the page: the row is still printed with its name and kinds,
        // and all gaps are reported together at the end.
        if (!note)
            missing->push_back(std::string(class_nameget(c)->s_name) + " " + m.name->s_name);
        out << "| " << code(m.name->s_name) << " | " << (note ? cell(note->arguments) : "") << " | "
            << (kinds.empty() ? "none" : kinds) << " | " << (note ? cell(note->does) : "") << " | "
            << (note ? cell(note->sends) : "") << " |\n";
    }
    out << '\n';
}

void print_attributes(std::ostream &out, t_class *c, t_object *box)
{
    out << "### Attributes\n\n";
    std::vector<AttrInfo> attrs;
    std::string hidden_saved; // invisible, yet in every saved patch
    for (AttrInfo &a : class_attributes(c)) {
        if (visible(a))
            attrs.push_back(std::move(a));
        else if (a.property_number("save") != 0 && a.property_number("obsolete") == 0)
            hidden_saved += std::string(hidden_saved.empty() ? "" : ", ") + code(a.name->s_name) +
                            " (" + kind_of(a) + ", " + cell(a.property_symbol("label")->s_name) +
                            ", default " + default_text(a, box) + ")";
    }
    if (attrs.empty()) {
        out << "None.\n\n";
        return;
    }
    // Categories in the order of their first attribute; attributes without
    // one (the host's box attributes and a few others) last.
    std::vector<std::string> categories;
    // A flag rather than an empty entry in the list, so that the group without a category can be
    // added after the loop and come last wherever its first attribute stood.
    bool uncategorised = false;
    for (const AttrInfo &a : attrs) {
        std::string cat = a.property_symbol("category")->s_name;
        if (cat.empty())
            uncategorised = true;
        else if (std::find(categories.begin(), categories.end(), cat) == categories.end())
            categories.push_back(cat);
    }
    if (uncategorised)
        categories.push_back("");
    for (const std::string &cat : categories) {
        out << "#### " << (cat.empty() ? "Without a category" : cell(cat)) << "\n\n"
            << "| Attribute | Kind | Label | Style | Default | Limits | Saved |\n"
               "|---|---|---|---|---|---|---|\n";
        for (const AttrInfo &a : attrs) {
            // For the last group cat is empty, and an attribute without a category has an empty
            // symbol here, so the same comparison picks its rows.
            if (a.property_symbol("category")->s_name != cat)
                continue;
            out << "| " << code(a.name->s_name) << " | " << kind_of(a) << " | "
                << cell(a.property_symbol("label")->s_name) << " | " << cell(style_text(a)) << " | "
                << default_text(a, box) << " | " << limits_text(c, a) << " | "
                << (a.property_number("save") != 0 ? "yes" : "no") << " |\n";
        }
        out << '\n';
    }
    if (!hidden_saved.empty())
        out << "Saved with the patch but not shown in the inspector: " << hidden_saved << ".\n\n";
    // An attribute named like one of the class's messages is not set by a
    // message of its name: the message runs instead.
    for (const AttrInfo &a : attrs)
        for (const MethodInfo &m : class_methods(c))
            if (m.name == a.name)
                out << "The message " << code(a.name->s_name)
                    << " is not this attribute's: it does what Messages says, and leaves the "
                    << code(a.name->s_name) << " attribute as it is, which `attr NAME "
                    << a.name->s_name << " VALUES` and a patch set.\n\n";
}

std::string anchor(const std::string &name)
{
    std::string out;
    // Has to give the fragment a Markdown renderer derives from the section heading, or the links
    // in the list at the top lead nowhere: lower case, with dots dropped, so "nx.envel" becomes
    // "nxenvel". The casts matter because isalnum and tolower are undefined for a negative char.
    for (char ch : name)
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Compares the class itself and not just its name, so a class without a box that shares its name
// with a box class is still told apart.
bool is_box_class(t_class *c) { return class_findbyname(CLASS_BOX, class_nameget(c)) == c; }

} // namespace

bool print_reference_markdown(std::ostream &out, std::vector<std::string> *missing)
{
    // Lists what is registered with the current host at this moment, so the module must be loaded
    // before the call; run() in main.cpp sees to that.
    std::vector<t_class *> classes = host_classes(host_current());
    out << "# envel reference\n\n"
           "<!-- Generated by `hostra info --markdown`; run scripts/reference to rewrite it. "
           "-->\n\n"
           "What the envel module registers when it loads: its classes, the messages a patch "
           "can send them, their attributes as the inspector shows them, and the inlets and "
           "outlets of a new box with their assist texts. Messages the host calls itself "
           "(mouse, paint, save, the `target_` twins reached through `setvalue`) are left out, "
           "and so are invisible attributes.\n\n"
           "Arguments are named as a message is written (`[...]` may be left out); Kinds are "
           "what the host checks: `long`, `float` and `symbol` are one atom of that kind; "
           "`[long]` and `[symbol]` may be left out (0 or the empty symbol); `atoms...` is any "
           "list, which the box reads itself. Examples are output lines as `hostra run` prints "
           "them (`e.2: ...` is outlet 2 of the box e), for a box holding the points 0 0, 100 "
           "1, 300 0.6 (a sustain point) and 1000 0. Messages that edit points send nothing; "
           "the host hears of the change. Every attribute is also a message of its own name "
           "that sets it (`domain 500`), unless the class has a message of that name (then "
           "the message runs, as said below the attribute tables); values the "
           "attribute cannot take are refused and said on the console (`console error e: "
           "domain takes one number, not \"abc\"`). Limits are the host's clip filter, "
           "which clamps values set through the attribute, or, where the text says so, what "
           "the attribute's own setter keeps; menus without limits keep any number, and the "
           "text says what the box makes of numbers beyond their items.\n\n"
           "Outputs that no message asks for: with `mousereport` on, mouse moves, presses "
           "and drags over the box report on outlet 2 the position and the index of the point "
           "under the mouse, -1 for none, whenever the report differs from the last one "
           "(`e.2: mouseidle X Y INDEX` with the button up, `e.2: mouse X Y INDEX` with it "
           "down; over a point X and Y are the point's own). Every release of the button sends "
           "`e.3: bang` on outlet 3, whether the gesture changed the envelope or not; a press "
           "or double click that toggles a sustain mark sends one at once too, and a press that "
           "deletes a point sends it instead of the release. In `nx.envel` every output of a "
           "channel, these included, comes after that channel's number on the rightmost "
           "outlet (`n.4: int 2`).\n\n"
           "The parameter value (`param get` and `param set` of the runner) is `domain`, the "
           "two `range` ends, then x, y and flags (and in `mode` 1 the curve) of every point, "
           "then `curve` or `linear`; `nx.envel` gives one such block per channel, each behind "
           "`chan`, the channel index and the block's length. A value is stored as the "
           "attributes store it: a `domain` below 0.01 as 0.01, a `range` whose low end is "
           "above its high end in order (the points as given), a curve of -0 as 0. A negative "
           "x ends the points, and nothing after it is read. A value whose `domain` is not "
           "above 0, whose `range` ends are equal, that holds a number that is not finite or "
           "beyond single precision (3.4028235e38 is the largest taken), or that starts with "
           "a word changes nothing and says why on the console (`console error e: setvalueof: "
           "value refused, the domain is not above 0`).\n\n"
           "The host boxes come with the host itself, not the module: `message`, `number`, "
           "`flonum`, `button`, `toggle`, `comment`, `print`, `preset` and `ramp`. They are "
           "made, wired, saved, inspected and driven as the module's boxes are (`new m message "
           "add 500 1`, `click m`); their examples are for boxes named after their first "
           "letters (`m`, `n`, `f`, `b`, `t`, `ps`, `r`). A click and typing reach them in the "
           "window and through the runner's `click`, `mouse` and `key`; the ramp and the "
           "button's flash run on the host's clock (`wait MS` in a script).\n\n";
    for (t_class *c : classes) {
        std::string name = class_nameget(c)->s_name;
        out << "- [`" << name << "`](#" << anchor(name) << ")"
            << (boxes_is_host_class(name.c_str())
                    ? " — host box"
                    : (is_box_class(c) ? " — box" : " — object without a box"))
            << '\n';
    }
    out << '\n';

    for (t_class *c : classes) {
        std::string name = class_nameget(c)->s_name;
        out << "## `" << name << "`\n\n";
        if (is_box_class(c)) {
            // Each class gets a new patch, so its box is untouched by the classes before it. The
            // patch is declared outside the test because box is still used by print_attributes at
            // the end of this block.
            app::Patch patch;
            app::PatchBox *box = nullptr;
            if (patch.create("reference", class_nameget(c), app::BoxSetup{}, &box) ==
                    app::CreateResult::ok &&
                box) {
                t_rect r = box_get_rect(box->object);
                out << "A box. A new one is " << number_text(r.width) << " by "
                    << number_text(r.height) << " pixels.\n\n";
                print_ports(out, ports_of(box->object, c));
            } else {
                out << "A box (a new one could not be created to ask its ports).\n\n";
            }
            print_messages(out, c, missing);
            // box stays null when creation failed; the attributes are still listed, but one
            // without a registered default then has an empty Default cell.
            print_attributes(out, c, box ? box->object : nullptr);
        } else {
            out << "An object without a box, made by the module itself.\n\n";
            print_messages(out, c, missing);
            print_attributes(out, c, nullptr);
        }
    }
    // The whole page has been written by now, even when the answer is false. The list is not
    // cleared here, so the caller must pass it in empty.
    return missing->empty();
}

} // namespace hostra::tool
