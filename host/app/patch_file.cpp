// Saving and loading patch files (format in patch_file.h).
#include "patch_file.h"

#include "atom_text.h"
#include "file_io.h"
#include "json_text.h"
#include "utf8_text.h"
#include "api/hostra_host.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>
#include <unordered_set>

namespace hostra::app {

using jsave_routine = void (*)(void *x, t_dictionary *d);

static const char *const patch_format = "hostra-patch";
static const int format_version = 1;
// Dictionaries a box dictionary may hold one inside another; real patches
// nest a few. Reading and writing dictionaries recurses, and so do freeing
// and converting the parsed file, so this one limit bounds the stack any
// file can take. The parser refuses a file nested deeper than a good one
// can be: three levels above a box dictionary (the top object, "boxes", the
// box), an object and the array an entry may be per dictionary, and the
// object of a special float or of bytes inside the last; the preset slots
// and connections nest less. A hostile file nested a hundred thousand deep
// stops there, and a dictionary one too deep is named by its outermost key.
static const int max_depth = 32;
static const int json_nesting_limit = 3 + 2 * (max_depth + 1) + 1;
static const std::size_t max_patch_bytes = std::size_t(256) << 20; // largest file a load reads
// A symbol ends at its first NUL, so a text holding one would load cut short.
static const char *const holds_nul = "the text holds a NUL character (\\u0000)";
// Warnings of one kind a load lists before it sums up the rest in one line.
static const std::size_t warnings_of_a_kind = 10;

static bool has_nul(const std::string &text) { return text.find('\0') != std::string::npos; }

// ---- dictionary -> JSON --------------------------------------------------

static json dictionary_to_json(t_dictionary *d, int depth);

static json atom_to_json(const t_atom &a, int depth)
{
    switch (a.a_type) {
    case A_LONG:
        return json(static_cast<std::int64_t>(a.a_w.w_long));
    case A_FLOAT: {
        double v = a.a_w.w_float;
        if (std::isfinite(v))
            return json(v);
        return json{{"#float", std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf")}};
    }
    case A_SYM: {
        const char *text = a.a_w.w_sym ? a.a_w.w_sym->s_name : "";
        if (is_utf8(text))
            return json(text);
        json bytes = json::object(); // JSON strings are UTF-8: keep the bytes in hex
        append_member(bytes, "#bytes", bytes_to_hex(text));
        return bytes;
    }
    case A_OBJ:
        if (a.a_w.w_obj && object_isdictionary(a.a_w.w_obj) && depth < max_depth)
            return dictionary_to_json(reinterpret_cast<t_dictionary *>(a.a_w.w_obj), depth + 1);
        return json(nullptr); // not storable; the loader refuses it
    default:
        return json(nullptr);
    }
}

static json dictionary_to_json(t_dictionary *d, int depth)
{
    json out = json::object();
    long count = 0;
    t_symbol **keys = nullptr;
    if (dictionary_getkeys(d, &count, &keys) != ERR_NONE)
        return out;
    for (long i = 0; i < count; i++) {
        long argc = 0;
        t_atom *argv = nullptr;
        dictionary_getatoms(d, keys[i], &argc, &argv);
        json value;
        if (argc == 1) {
            value = atom_to_json(argv[0], depth);
        } else {
            value = json::array();
            for (long j = 0; j < argc; j++)
                value.push_back(atom_to_json(argv[j], depth));
        }
        // Dictionary keys are unique: no search on insert.
        append_member(out, keys[i]->s_name, std::move(value));
    }
    sysmem_freeptr(keys);
    return out;
}

// The first key of the dictionary (nested ones too) that is not UTF-8, or
// NULL; a JSON key cannot hold it.
static t_symbol *key_not_utf8(t_dictionary *d, int depth)
{
    long count = 0;
    t_symbol **keys = nullptr;
    if (dictionary_getkeys(d, &count, &keys) != ERR_NONE)
        return nullptr;
    t_symbol *bad = nullptr;
    for (long i = 0; i < count && !bad; i++) {
        if (!is_utf8(keys[i]->s_name)) {
            bad = keys[i];
            break;
        }
        long argc = 0;
        t_atom *argv = nullptr;
        dictionary_getatoms(d, keys[i], &argc, &argv);
        for (long j = 0; j < argc && !bad && depth < max_depth; j++)
            if (argv[j].a_type == A_OBJ && argv[j].a_w.w_obj &&
                object_isdictionary(argv[j].a_w.w_obj))
                bad = key_not_utf8(reinterpret_cast<t_dictionary *>(argv[j].a_w.w_obj), depth + 1);
    }
    sysmem_freeptr(keys);
    return bad;
}

t_dictionary *box_attribute_dictionary(const PatchBox &box)
{
    t_dictionary *d = dictionary_new();
    if (!d)
        return nullptr;
    t_class *c = object_class(box.object);
    long count = 0;
    t_symbol **names = nullptr;
    if (class_attr_getnames(c, &count, &names) == ERR_NONE) {
        for (long i = 0; i < count; i++) {
            t_object *attr = class_attr_get(c, names[i]);
            long pc = 0;
            t_atom *pv = nullptr;
            if (!attr || attr_getproperty(attr, gensym("save"), &pc, &pv) != ERR_NONE || pc < 1 ||
                !atom_getlong(pv))
                continue;
            long argc = 0;
            t_atom *argv = nullptr;
            if (object_attr_getvalueof(box.object, names[i], &argc, &argv) == ERR_NONE &&
                argc > 0) {
                // Single-precision values are written as their short decimal
                // ("0.1"), which reads back as the same float.
                if (is_float32_attribute(box.object, names[i]))
                    for (long k = 0; k < argc; k++)
                        if (argv[k].a_type == A_FLOAT)
                            atom_setfloat(&argv[k], float32_decimal(argv[k].a_w.w_float));
                dictionary_appendatoms(d, names[i], argc, argv);
            }
            sysmem_freeptr(argv);
        }
        sysmem_freeptr(names);
    }
    return d;
}

t_dictionary *box_dictionary(const PatchBox &box)
{
    t_dictionary *d = box_attribute_dictionary(box);
    if (!d)
        return nullptr;
    if (auto jsave = routine_cast<jsave_routine>(class_routine(object_class(box.object), "jsave")))
        jsave(box.object, d);
    return d;
}

// The preset store as the "presets" array, slots in ascending order.
static json presets_to_json(const PresetStore &store)
{
    json slots = json::array();
    for (const auto &[slot, preset] : store.slots()) {
        json boxes = json::array();
        for (const PresetEntry &entry : preset) {
            json lines = json::array();
            for (const PresetLine &line : entry.lines) {
                json atoms = json::array();
                atoms.push_back(line.message ? line.message->s_name : "");
                for (const t_atom &a : line.args)
                    atoms.push_back(atom_to_json(a, max_depth));
                lines.push_back(std::move(atoms));
            }
            json box = json::object();
            append_member(box, "name", entry.box_name);
            append_member(box, "class", entry.class_name ? entry.class_name->s_name : "");
            append_member(box, "lines", std::move(lines));
            boxes.push_back(std::move(box));
        }
        json each = json::object();
        append_member(each, "slot", slot);
        append_member(each, "boxes", std::move(boxes));
        slots.push_back(std::move(each));
    }
    return slots;
}

// The first preset text a JSON string cannot hold (a box name or a message
// name that is not UTF-8), described; "" when there is none.
static std::string preset_text_not_utf8(const PresetStore &store)
{
    for (const auto &[slot, preset] : store.slots())
        for (const PresetEntry &entry : preset) {
            std::string where =
                "preset slot " + std::to_string(slot) + ", box " + format_name(entry.box_name);
            if (!is_utf8(entry.box_name))
                return where + ": the name is not UTF-8 text, which a patch file cannot hold";
            for (const PresetLine &line : entry.lines)
                if (line.message && !is_utf8(line.message->s_name))
                    return where + ": the message " + format_name(line.message->s_name) +
                           " is not UTF-8 text, which a patch file cannot hold";
        }
    return "";
}

// The text of the whole file; false with *why when a part cannot be saved.
static bool patch_text(const Patch &patch, const PresetStore *presets, std::string *text,
                       std::string *why)
{
    json file = json::object();
    append_member(file, "format", patch_format);
    append_member(file, "version", format_version);
    json boxes = json::array();
    for (const auto &box : patch.boxes()) {
        std::string where = "box " + format_name(box->name);
        if (!is_utf8(box->name)) {
            *why = where + ": the name is not UTF-8 text, which a patch file cannot hold";
            return false;
        }
        t_rect r = hostra::box_get_rect(box->object);
        t_dictionary *d = box_dictionary(*box);
        if (!d) {
            *why = where + ": out of memory";
            return false;
        }
        if (t_symbol *bad = key_not_utf8(d, 0)) {
            object_free(d);
            *why = where + ": the key " + format_name(bad->s_name) +
                   " is not UTF-8 text, which a patch file cannot hold";
            return false;
        }
        json entry = json::object();
        append_member(entry, "name", box->name);
        append_member(entry, "class", box->class_name->s_name);
        append_member(entry, "rect", {r.x, r.y, r.width, r.height});
        append_member(entry, "dictionary", dictionary_to_json(d, 0));
        object_free(d);
        boxes.push_back(std::move(entry));
    }
    append_member(file, "boxes", std::move(boxes));
    json connections = json::array();
    for (const PatchConnection &c : patch.connections())
        connections.push_back({c.from->name, c.outlet, c.to->name});
    append_member(file, "connections", std::move(connections));
    if (presets && !presets->slots().empty()) {
        *why = preset_text_not_utf8(*presets);
        if (!why->empty())
            return false;
        append_member(file, "presets", presets_to_json(*presets));
    }
    *text = file.dump(2);
    *text += '\n';
    return true;
}

bool patch_save(const Patch &patch, const std::string &path, std::string *error,
                const PresetStore *presets, std::vector<std::string> *warnings)
{
    std::string text, why;
    bool made = false;
    try {
        made = patch_text(patch, presets, &text, &why);
    } catch (const std::exception &e) { // out of memory, or text JSON cannot hold
        why = e.what();
    }
    if (!made) {
        *error = path + ": cannot save: " + why;
        return false;
    }
    std::string note;
    bool written = write_file_atomically(path, text, &why, &note);
    if (warnings && !note.empty())
        warnings->push_back(path + ": " + note);
    if (!written) {
        *error = path + ": cannot save: " + why;
        return false;
    }
    return true;
}

// ---- JSON -> dictionary --------------------------------------------------

static t_dictionary *json_to_dictionary(const json &j, int depth, std::string *error,
                                        t_class *attributes_of = nullptr,
                                        std::vector<std::string> *dropped = nullptr);

static bool json_to_atom(const json &j, int depth, t_atom *out, std::string *error)
{
    if (j.is_number_integer()) {
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > INT64_MAX) {
            *error = "integer out of range";
            return false;
        }
        atom_setlong(out, j.get<std::int64_t>());
    } else if (j.is_number_float()) {
        atom_setfloat(out, j.get<double>());
    } else if (j.is_string()) {
        const std::string &text = j.get_ref<const std::string &>();
        if (text.find('\0') != std::string::npos) {
            *error = holds_nul;
            return false;
        }
        atom_setsym(out, gensym(text.c_str()));
    } else if (j.is_object() && j.size() == 1 && j.contains("#bytes")) {
        const json &v = j["#bytes"];
        std::string bytes;
        if (!v.is_string() || !hex_to_bytes(v.get_ref<const std::string &>(), &bytes) ||
            bytes.find('\0') != std::string::npos) {
            *error = "bad #bytes value";
            return false;
        }
        atom_setsym(out, gensym(bytes.c_str()));
    } else if (j.is_object() && j.size() == 1 && j.contains("#float")) {
        const json &v = j["#float"];
        std::string text = v.is_string() ? v.get<std::string>() : "";
        if (text == "nan")
            atom_setfloat(out, NAN);
        else if (text == "inf")
            atom_setfloat(out, INFINITY);
        else if (text == "-inf")
            atom_setfloat(out, -INFINITY);
        else {
            *error = "bad #float value";
            return false;
        }
    } else if (j.is_object()) {
        if (depth >= max_depth) {
            *error = "dictionaries nested more than " + std::to_string(max_depth) + " deep";
            return false;
        }
        t_dictionary *sub = json_to_dictionary(j, depth + 1, error);
        if (!sub)
            return false;
        atom_setobj(out, sub);
    } else {
        *error = "a value of type " + std::string(j.type_name()) + " cannot be an atom";
        return false;
    }
    return true;
}

static void free_atoms(std::vector<t_atom> &atoms)
{
    for (t_atom &a : atoms)
        if (a.a_type == A_OBJ)
            object_free(a.a_w.w_obj);
    atoms.clear();
}

// True when the value (one atom or an array of them) holds a float that is
// not a number or an infinity.
static bool holds_special_float(const json &value)
{
    if (value.is_array()) {
        for (const json &element : value)
            if (holds_special_float(element))
                return true;
        return false;
    }
    if (!value.is_object() || value.size() != 1 || !value.contains("#float"))
        return false;
    const json &text = value["#float"]; // a bad one is refused by the reading
    return text == "nan" || text == "inf" || text == "-inf";
}

// The box dictionary of j. With attributes_of, an entry for an attribute of
// that class whose value is not a finite number is left out (no attribute
// takes one: a setter would clip it to a bound or drop it unsaid) and its
// key goes to *dropped.
static t_dictionary *json_to_dictionary(const json &j, int depth, std::string *error,
                                        t_class *attributes_of, std::vector<std::string> *dropped)
{
    if (!j.is_object()) {
        *error = "a dictionary must be a JSON object";
        return nullptr;
    }
    t_dictionary *d = dictionary_new();
    if (!d) {
        *error = "out of memory";
        return nullptr;
    }
    std::vector<t_atom> atoms; // reused: the dictionary stores a copy
    for (const auto &[key, value] : j.items()) {
        atoms.clear();
        bool ok = true;
        if (has_nul(key)) {
            *error = "a key holds a NUL character (\\u0000)";
            object_free(d);
            return nullptr;
        }
        if (attributes_of && holds_special_float(value) &&
            class_attr_get(attributes_of, gensym(key.c_str()))) {
            dropped->push_back(key);
            continue;
        }
        if (value.is_array()) {
            for (const json &element : value) {
                t_atom a;
                if (element.is_array()) {
                    *error = "an array inside an array";
                    ok = false;
                } else {
                    ok = json_to_atom(element, depth, &a, error);
                }
                if (!ok)
                    break;
                atoms.push_back(a);
            }
        } else {
            t_atom a;
            ok = json_to_atom(value, depth, &a, error);
            if (ok)
                atoms.push_back(a);
        }
        // The dictionary takes over sub-dictionaries only when it stores them.
        if (!ok || dictionary_appendatoms(d, gensym(key.c_str()), static_cast<long>(atoms.size()),
                                          atoms.empty() ? nullptr : atoms.data()) != ERR_NONE) {
            if (ok)
                *error = "cannot store entry";
            // Too deep a nesting is named once, at the outermost key.
            if (depth == 0 || error->rfind("dictionaries nested more than", 0) != 0)
                *error = "entry \"" + cut_name(key) + "\": " + *error;
            free_atoms(atoms);
            object_free(d);
            return nullptr;
        }
    }
    return d;
}

// ---- JSON -> preset store ------------------------------------------------

namespace {

// The warnings of one load: the first few of each kind word for word, the
// rest summed up in one line per kind at the end (a file of a million
// misspelt keys gives a dozen lines, not a million).
struct LoadNotes {
    enum Kind { unknown_key, repeated_connection, dropped_value, kinds };
    std::vector<std::string> lines;
    std::size_t counts[kinds] = {};

    // True when a warning of this kind is still listed; count it either way.
    bool wants(Kind kind) { return counts[kind]++ < warnings_of_a_kind; }
    void add(Kind kind, std::string text)
    {
        if (wants(kind))
            lines.push_back(std::move(text));
    }
    void finish()
    {
        static const char *const what[kinds] = {"unknown keys", "repeated connections",
                                                "values that are not finite numbers"};
        for (int k = 0; k < kinds; k++)
            if (counts[k] > warnings_of_a_kind)
                lines.push_back("\u2026 and " + std::to_string(counts[k] - warnings_of_a_kind) +
                                " more " + what[k] + " (ignored)");
    }
};

} // namespace

// A warning "unknown key "K" PLACE (ignored)" for each key of object that is
// not one of known (a misspelt key would otherwise vanish without a word).
static void warn_unknown_keys(const json &object, std::initializer_list<std::string_view> known,
                              const std::string &place, LoadNotes *notes)
{
    if (!object.is_object())
        return;
    for (const auto &[key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (!found && notes->wants(LoadNotes::unknown_key))
            notes->lines.push_back("unknown key \"" + cut_name(key) + "\" " + place + " (ignored)");
    }
}

// One argument of a preset line: a number, a string or a special float.
static bool json_to_preset_arg(const json &j, t_atom *out, std::string *error)
{
    if (j.is_array() || (j.is_object() && !j.contains("#float") && !j.contains("#bytes"))) {
        *error = "an argument must be a number or a string";
        return false;
    }
    return json_to_atom(j, max_depth, out, error);
}

// The slot number, when it is an integer a long holds.
static bool json_to_slot(const json &j, long *slot)
{
    if (!j.is_number_integer())
        return false;
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<long>::max()))
            return false;
        *slot = static_cast<long>(j.get<std::uint64_t>());
        return true;
    }
    std::int64_t v = j.get<std::int64_t>();
    if (v < std::numeric_limits<long>::min() || v > std::numeric_limits<long>::max())
        return false;
    *slot = static_cast<long>(v);
    return true;
}

// Preset lines taken straight from the parser (a file's bulk is mostly
// these): a line that reads well, a message name and then numbers and
// strings, none holding a NUL, becomes its PresetLine as it closes, and the
// parsed file holds in its place a binary value whose subtype is the line's
// number here (JSON text makes no binary values, so nothing else reads as
// one). Any other line stays as parsed, for json_to_preset_entry to refuse
// with its place.
namespace {
struct TappedLines {
    std::vector<PresetLine> lines;
    ArrayTap tap;

    TappedLines()
    {
        tap.path = {"presets", "boxes", "lines"};
        tap.take = [this](std::vector<json> &elements, json *kept) {
            PresetLine line;
            if (!read_line(elements, &line))
                return false;
            *kept = json::binary(json::binary_t::container_type(), lines.size());
            lines.push_back(std::move(line));
            return true;
        };
    }

    static bool read_line(const std::vector<json> &elements, PresetLine *line)
    {
        if (elements.empty() || !elements[0].is_string())
            return false;
        const std::string &message = elements[0].get_ref<const std::string &>();
        if (message.empty() || has_nul(message))
            return false;
        line->args.reserve(elements.size() - 1);
        for (size_t m = 1; m < elements.size(); m++) {
            t_atom a;
            std::string why;
            if (!(elements[m].is_number() || elements[m].is_string()) ||
                !json_to_atom(elements[m], max_depth, &a, &why))
                return false;
            line->args.push_back(a);
        }
        line->message = gensym(message.c_str());
        return true;
    }

    TappedLines(const TappedLines &) = delete; // the tap points at this
    TappedLines &operator=(const TappedLines &) = delete;
};
} // namespace

static bool json_to_preset_entry(const json &b, const std::string &where, PresetEntry *entry,
                                 std::string *error, LoadNotes *warnings, TappedLines *tapped)
{
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !b.contains("class") ||
        !b["class"].is_string() || !b.contains("lines") || !b["lines"].is_array()) {
        *error = where + ": each box needs a \"name\" and a \"class\" string and a "
                         "\"lines\" array";
        return false;
    }
    entry->box_name = b["name"].get<std::string>();
    std::string box_where = where + ", box " + format_name(entry->box_name);
    if (has_nul(entry->box_name) || has_nul(b["class"].get_ref<const std::string &>())) {
        *error = box_where + ": the name or class holds a NUL character (\\u0000)";
        return false;
    }
    entry->class_name = gensym(b["class"].get<std::string>().c_str());
    warn_unknown_keys(b, {"name", "class", "lines"}, "in " + box_where, warnings);
    const json &lines = b["lines"];
    entry->lines.reserve(lines.size());
    // The place of line k, for an error (most loads need none).
    auto at = [&box_where](size_t k) { return box_where + ", line " + std::to_string(k + 1); };
    for (size_t k = 0; k < lines.size(); k++) {
        const json &l = lines[k];
        if (l.is_binary() && tapped) {
            entry->lines.push_back(std::move(tapped->lines[l.get_binary().subtype()]));
            continue;
        }
        if (!l.is_array() || l.empty() || !l[0].is_string() ||
            l[0].get_ref<const std::string &>().empty()) {
            *error = at(k) + ": needs [MESSAGE, ARGS...] with a message name";
            return false;
        }
        const std::string &message = l[0].get_ref<const std::string &>();
        if (has_nul(message)) {
            *error = at(k) + ": the message name holds a NUL character (\\u0000)";
            return false;
        }
        PresetLine line;
        line.message = gensym(message.c_str());
        line.args.reserve(l.size() - 1);
        for (size_t m = 1; m < l.size(); m++) {
            t_atom a;
            std::string why;
            if (!json_to_preset_arg(l[m], &a, &why)) {
                *error = at(k) + ": " + why;
                return false;
            }
            line.args.push_back(a);
        }
        entry->lines.push_back(std::move(line));
    }
    return true;
}

// Reads the "presets" array into slots; false with *error on the first fault.
static bool json_to_presets(const json &j, std::map<long, Preset> *slots, std::string *error,
                            LoadNotes *warnings, TappedLines *tapped)
{
    if (!j.is_array()) {
        *error = "\"presets\" must be an array";
        return false;
    }
    for (size_t i = 0; i < j.size(); i++) {
        const json &s = j[i];
        long slot = 0;
        if (!s.is_object() || !s.contains("slot") || !json_to_slot(s["slot"], &slot) ||
            !s.contains("boxes") || !s["boxes"].is_array()) {
            *error = "preset " + std::to_string(i + 1) +
                     ": needs a \"slot\" number and a \"boxes\" array";
            return false;
        }
        std::string where = "preset slot " + std::to_string(slot);
        warn_unknown_keys(s, {"slot", "boxes"}, "in " + where, warnings);
        if (slots->count(slot)) {
            *error = where + ": repeated slot";
            return false;
        }
        Preset preset;
        std::set<std::string> names;
        for (const json &b : s["boxes"]) {
            PresetEntry entry;
            if (!json_to_preset_entry(b, where, &entry, error, warnings, tapped))
                return false;
            if (entry.box_name.empty() || !names.insert(entry.box_name).second) {
                *error =
                    where + ", box " + format_name(entry.box_name) + ": empty or repeated name";
                return false;
            }
            preset.push_back(std::move(entry));
        }
        (*slots)[slot] = std::move(preset);
    }
    return true;
}

// ---- load ----------------------------------------------------------------
//
// A load reads the file, parses it, checks all of it into a plan (the boxes
// with their dictionaries, the wiring, the preset slots), builds the boxes
// and wires them in a new patch aside, and only then swaps that in. Each
// step's routine returns false with *why, the text after "PATH: ".

namespace {

struct BoxPlan {
    std::string name;
    t_symbol *class_name = nullptr;
    t_dictionary *dictionary = nullptr; // owned until the box is made
};

struct PlanCleanup {
    std::vector<BoxPlan> &plans;
    ~PlanCleanup()
    {
        for (BoxPlan &p : plans)
            if (p.dictionary)
                object_free(p.dictionary);
    }
};

// One connection of the file, checked: a repeat of an earlier one is
// skipped when wiring.
struct WirePlan {
    std::string from, to;
    long outlet = 0;
    bool repeated = false;
};

// Everything a good file describes, checked, before anything is built.
struct LoadPlan {
    std::vector<BoxPlan> boxes;
    std::vector<WirePlan> wires;
    std::map<long, Preset> slots;
};

bool fail(std::string *error, const std::string &path, const std::string &text)
{
    *error = path + ": " + text;
    return false;
}

// The top level: format, version and the two arrays (absent ones read as
// empty), with a warning for each key the format does not know.
bool check_top_level(const json &file, const json **boxes, const json **connections,
                     std::string *why, LoadNotes *notes)
{
    if (!file.is_object() || file.value("format", json()) != patch_format) {
        *why = "not a hostra patch (\"format\" must be \"hostra-patch\")";
        return false;
    }
    if (file.value("version", json()) != format_version) {
        *why = "unsupported version (this host reads version 1)";
        return false;
    }
    warn_unknown_keys(file, {"format", "version", "boxes", "connections", "presets"},
                      "at the top level", notes);
    static const json no_entries = json::array();
    *boxes = file.contains("boxes") ? &file["boxes"] : &no_entries;
    *connections = file.contains("connections") ? &file["connections"] : &no_entries;
    if (!(*boxes)->is_array() || !(*connections)->is_array()) {
        *why = "\"boxes\" and \"connections\" must be arrays";
        return false;
    }
    return true;
}

// The "rect" of box b, when it has one, appended to its dictionary as
// patching_rect.
bool plan_rect(const json &b, const std::string &where, BoxPlan *plan, std::string *why)
{
    if (!b.contains("rect"))
        return true;
    const json &r = b["rect"];
    bool good = r.is_array() && r.size() == 4;
    for (size_t k = 0; good && k < 4; k++)
        good = r[k].is_number() && std::isfinite(r[k].get<double>());
    if (!good) {
        *why = where + ": \"rect\" must be four numbers";
        return false;
    }
    t_atom rect[4];
    for (int k = 0; k < 4; k++)
        atom_setfloat(&rect[k], r[k].get<double>());
    dictionary_appendatoms(plan->dictionary, gensym("patching_rect"), 4, rect);
    return true;
}

// Box i (from 0) of the "boxes" array, checked, with its dictionary made.
bool plan_box(const json &b, size_t i, std::unordered_set<std::string> *names, BoxPlan *plan,
              std::string *why, LoadNotes *notes)
{
    static const json no_dictionary = json::object();
    std::string where = "box " + std::to_string(i + 1);
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !b.contains("class") ||
        !b["class"].is_string()) {
        *why = where + ": needs a \"name\" and a \"class\" string";
        return false;
    }
    plan->name = b["name"].get<std::string>();
    if (has_nul(plan->name)) {
        *why = where + ": the name holds a NUL character (\\u0000)";
        return false;
    }
    where = "box " + format_name(plan->name);
    if (plan->name.empty() || !names->insert(plan->name).second) {
        *why = where + ": empty or repeated name";
        return false;
    }
    if (has_nul(b["class"].get_ref<const std::string &>())) {
        *why = where + ": the class holds a NUL character (\\u0000)";
        return false;
    }
    warn_unknown_keys(b, {"name", "class", "rect", "dictionary"}, "in " + where, notes);
    plan->class_name = gensym(b["class"].get<std::string>().c_str());
    t_class *c = class_findbyname(CLASS_BOX, plan->class_name);
    if (!c) {
        *why = where + ": unknown class \"" + cut_name(plan->class_name->s_name) + "\"";
        return false;
    }
    const json &dictionary = b.contains("dictionary") ? b["dictionary"] : no_dictionary;
    std::vector<std::string> dropped;
    plan->dictionary = json_to_dictionary(dictionary, 0, why, c, &dropped);
    if (!plan->dictionary) {
        *why = where + ": " + *why;
        return false;
    }
    for (const std::string &key : dropped)
        notes->add(LoadNotes::dropped_value, "attribute \"" + cut_name(key) + "\" in " + where +
                                                 " is not a finite number (ignored)");
    return plan_rect(b, where, plan, why);
}

// The "connections" array: each [FROM, OUTLET, TO] between named boxes; a
// connection given twice is made once (the host wires a pair only once),
// with a warning.
bool plan_wires(const json &connections, const std::unordered_set<std::string> &names,
                std::vector<WirePlan> *wires, std::string *why, LoadNotes *notes)
{
    std::map<std::tuple<std::string, long, std::string>, size_t> first_of;
    wires->resize(connections.size());
    for (size_t i = 0; i < connections.size(); i++) {
        const json &c = connections[i];
        WirePlan &w = (*wires)[i];
        std::string where = "connection " + std::to_string(i + 1);
        if (!c.is_array() || c.size() != 3 || !c[0].is_string() || !c[1].is_number_integer() ||
            !c[2].is_string() || !names.count(c[0].get<std::string>()) ||
            !names.count(c[2].get<std::string>())) {
            *why = where + ": needs [FROM, OUTLET, TO] with names of boxes";
            return false;
        }
        w.from = c[0].get<std::string>();
        w.to = c[2].get<std::string>();
        // An outlet number past what a long holds is no outlet of any box
        // (and must not be read as a wrapped-around negative one).
        if (!json_to_slot(c[1], &w.outlet) || w.outlet < 0) {
            *why = where + ": " + format_name(w.from) + " has no outlet " + c[1].dump();
            return false;
        }
        auto [first, fresh] = first_of.try_emplace({w.from, w.outlet, w.to}, i + 1);
        if (!fresh) {
            w.repeated = true;
            if (notes->wants(LoadNotes::repeated_connection))
                notes->lines.push_back(where + " repeats connection " +
                                       std::to_string(first->second) + " from " +
                                       format_name(w.from) + " outlet " +
                                       std::to_string(w.outlet) + " to " + format_name(w.to) +
                                       " (ignored)");
        }
    }
    return true;
}

// The whole parsed file, checked into *plan; the preset lines tapped from
// it move into the plan's slots.
bool plan_load(const json &file, TappedLines *tapped, LoadPlan *plan, std::string *why,
               LoadNotes *notes)
{
    const json *boxes = nullptr, *connections = nullptr;
    if (!check_top_level(file, &boxes, &connections, why, notes))
        return false;
    std::unordered_set<std::string> names;
    plan->boxes.reserve(boxes->size());
    for (size_t i = 0; i < boxes->size(); i++) {
        BoxPlan box;
        bool good = plan_box((*boxes)[i], i, &names, &box, why, notes);
        if (box.dictionary && !good)
            object_free(box.dictionary);
        if (!good)
            return false;
        plan->boxes.push_back(std::move(box));
    }
    if (!plan_wires(*connections, names, &plan->wires, why, notes))
        return false;
    if (file.contains("presets") &&
        !json_to_presets(file["presets"], &plan->slots, why, notes, tapped))
        return false;
    return true;
}

// The planned boxes made in `fresh`, in file order; each dictionary goes
// as its box is made.
bool build_boxes(std::vector<BoxPlan> &boxes, Patch &fresh, std::string *why)
{
    for (BoxPlan &plan : boxes) {
        PatchBox *box = nullptr;
        unsigned long failures = hostra::sysmem_failures();
        CreateResult made =
            fresh.create_from_dictionary(plan.name, plan.class_name, plan.dictionary, &box);
        object_free(plan.dictionary);
        plan.dictionary = nullptr;
        if (made != CreateResult::ok) {
            *why = "box " + format_name(plan.name) + " could not be created" +
                   (hostra::sysmem_failures() != failures ? ": out of memory" : "");
            return false;
        }
    }
    return true;
}

// The planned connections made between the boxes of `fresh`.
bool wire_boxes(const std::vector<WirePlan> &wires, Patch &fresh, std::string *why)
{
    for (size_t i = 0; i < wires.size(); i++) {
        const WirePlan &w = wires[i];
        if (w.repeated)
            continue;
        PatchBox *from = fresh.find(w.from);
        PatchBox *to = fresh.find(w.to);
        unsigned long failures = hostra::sysmem_failures();
        if (!fresh.connect(from, w.outlet, to)) {
            *why = "connection " + std::to_string(i + 1) + ": " +
                   (hostra::sysmem_failures() != failures
                        ? std::string("out of memory")
                        : format_name(from->name) + " has no outlet " + std::to_string(w.outlet));
            return false;
        }
    }
    return true;
}

// The new patch and the file's preset slots in place of the open ones.
void swap_in(Patch &patch, Patch &fresh, PresetStore *presets, std::map<long, Preset> &slots)
{
    patch.swap(fresh); // the old boxes go with `fresh`
    if (presets) {
        presets->clear();
        for (auto &[slot, preset] : slots)
            presets->set(slot, std::move(preset));
    }
}

} // namespace

static bool load_guarded(Patch &patch, const std::string &path, std::string *error,
                         PresetStore *presets, std::vector<std::string> *warnings)
{
    std::string text, why;
    // A box or the host may absorb a failed allocation and go on with less
    // (points left out, say); any failure on the way refuses the load.
    unsigned long failures = hostra::sysmem_failures();
    if (!read_whole_file(path, max_patch_bytes, &text, &why))
        return fail(error, path, "cannot open: " + why);
    json file;
    TappedLines tapped;
    if (!parse_json(text, json_nesting_limit, &file, &why, &tapped.tap))
        return fail(error, path, "not valid JSON: " + why);
    text = std::string(); // the parsed value and the tapped lines hold it all now
    LoadNotes notes;
    LoadPlan plan;
    PlanCleanup cleanup{plan.boxes};
    if (!plan_load(file, &tapped, &plan, &why, &notes))
        return fail(error, path, why);
    release_json(file); // the plan holds what is needed now

    // Everything reads well: build the new patch aside.
    Patch fresh;
    if (!build_boxes(plan.boxes, fresh, &why) || !wire_boxes(plan.wires, fresh, &why))
        return fail(error, path, why);
    if (hostra::sysmem_failures() != failures)
        return fail(error, path, "out of memory");
    swap_in(patch, fresh, presets, plan.slots);
    notes.finish();
    if (warnings)
        for (const std::string &note : notes.lines)
            warnings->push_back(path + ": " + note);
    return true;
}

bool patch_load(Patch &patch, const std::string &path, std::string *error, PresetStore *presets,
                std::vector<std::string> *warnings)
{
    // The host's own containers throw when memory runs out; the patch
    // being built aside goes, and the open one stays.
    try {
        return load_guarded(patch, path, error, presets, warnings);
    } catch (const std::bad_alloc &) {
        return fail(error, path, "out of memory");
    }
}

// ---- one box's saved state ---------------------------------------------

std::string box_state_text(const PatchBox &box)
{
    t_dictionary *d = box_dictionary(box);
    if (!d)
        return "";
    std::string text = dictionary_to_json(d, 0).dump();
    object_free(d);
    return text;
}

t_dictionary *box_state_dictionary(const std::string &text, std::string *error)
{
    json j;
    std::string why;
    if (!parse_json(text, json_nesting_limit, &j, &why)) {
        *error = "not valid JSON: " + why;
        return nullptr;
    }
    return json_to_dictionary(j, 0, error);
}

} // namespace hostra::app
