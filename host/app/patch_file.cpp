// Saving and loading patch files (format in patch_file.h).
#include "patch_file.h"

#include "file_replace.h"
#include "api/hostra_host.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace hostra::app {

using json = nlohmann::ordered_json;
using jsave_routine = void (*)(void *x, t_dictionary *d);

static const char *const format_name = "hostra-patch";
static const int format_version = 1;
static const int max_depth = 32; // nested dictionaries a file may hold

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
    case A_SYM:
        return json(a.a_w.w_sym ? a.a_w.w_sym->s_name : "");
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
        if (argc == 1) {
            out[keys[i]->s_name] = atom_to_json(argv[0], depth);
        } else {
            json list = json::array();
            for (long j = 0; j < argc; j++)
                list.push_back(atom_to_json(argv[j], depth));
            out[keys[i]->s_name] = std::move(list);
        }
    }
    sysmem_freeptr(keys);
    return out;
}

// The dictionary a box saves: its saved attributes, then its own state.
static t_dictionary *box_dictionary(const PatchBox &box)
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
            if (object_attr_getvalueof(box.object, names[i], &argc, &argv) == ERR_NONE && argc > 0)
                dictionary_appendatoms(d, names[i], argc, argv);
            sysmem_freeptr(argv);
        }
        sysmem_freeptr(names);
    }
    if (auto jsave = routine_cast<jsave_routine>(class_routine(c, "jsave")))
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
            boxes.push_back({{"name", entry.box_name},
                             {"class", entry.class_name ? entry.class_name->s_name : ""},
                             {"lines", std::move(lines)}});
        }
        slots.push_back({{"slot", slot}, {"boxes", std::move(boxes)}});
    }
    return slots;
}

bool patch_save(const Patch &patch, const std::string &path, std::string *error,
                const PresetStore *presets)
{
    json file = {{"format", format_name}, {"version", format_version}};
    json boxes = json::array();
    for (const auto &box : patch.boxes()) {
        t_rect r = hostra::box_get_rect(box->object);
        t_dictionary *d = box_dictionary(*box);
        if (!d) {
            *error = path + ": out of memory while saving " + box->name;
            return false;
        }
        boxes.push_back({{"name", box->name},
                         {"class", box->class_name->s_name},
                         {"rect", {r.x, r.y, r.width, r.height}},
                         {"dictionary", dictionary_to_json(d, 0)}});
        object_free(d);
    }
    file["boxes"] = std::move(boxes);
    json connections = json::array();
    for (const PatchConnection &c : patch.connections())
        connections.push_back({c.from->name, c.outlet, c.to->name});
    file["connections"] = std::move(connections);
    if (presets && !presets->slots().empty())
        file["presets"] = presets_to_json(*presets);

    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            *error = "cannot write " + temp;
            return false;
        }
        out << file.dump(2) << '\n';
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            *error = "cannot write " + temp;
            return false;
        }
    }
    if (!replace_file(temp, path)) {
        std::remove(temp.c_str());
        *error = "cannot replace " + path;
        return false;
    }
    return true;
}

// ---- JSON -> dictionary --------------------------------------------------

static t_dictionary *json_to_dictionary(const json &j, int depth, std::string *error);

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
        atom_setsym(out, gensym(j.get<std::string>().c_str()));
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
            *error = "dictionaries nested too deeply";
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

static t_dictionary *json_to_dictionary(const json &j, int depth, std::string *error)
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
    for (const auto &[key, value] : j.items()) {
        std::vector<t_atom> atoms;
        bool ok = true;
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
            *error = "entry \"" + key + "\": " + *error;
            free_atoms(atoms);
            object_free(d);
            return nullptr;
        }
    }
    return d;
}

// ---- JSON -> preset store ------------------------------------------------

// One argument of a preset line: a number, a string or a special float.
static bool json_to_preset_arg(const json &j, t_atom *out, std::string *error)
{
    if (j.is_array() || (j.is_object() && !j.contains("#float"))) {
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
        if (j.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<long>::max()))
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

static bool json_to_preset_entry(const json &b, const std::string &where, PresetEntry *entry,
                                 std::string *error)
{
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string() ||
        !b.contains("class") || !b["class"].is_string() || !b.contains("lines") ||
        !b["lines"].is_array()) {
        *error = where + ": each box needs a \"name\" and a \"class\" string and a "
                         "\"lines\" array";
        return false;
    }
    entry->box_name = b["name"].get<std::string>();
    entry->class_name = gensym(b["class"].get<std::string>().c_str());
    const json &lines = b["lines"];
    for (size_t k = 0; k < lines.size(); k++) {
        const json &l = lines[k];
        std::string at = where + ", box " + entry->box_name + ", line " + std::to_string(k + 1);
        if (!l.is_array() || l.empty() || !l[0].is_string() || l[0].get<std::string>().empty()) {
            *error = at + ": needs [MESSAGE, ARGS...] with a message name";
            return false;
        }
        PresetLine line;
        line.message = gensym(l[0].get<std::string>().c_str());
        for (size_t m = 1; m < l.size(); m++) {
            t_atom a;
            std::string why;
            if (!json_to_preset_arg(l[m], &a, &why)) {
                *error = at + ": " + why;
                return false;
            }
            line.args.push_back(a);
        }
        entry->lines.push_back(std::move(line));
    }
    return true;
}

// Reads the "presets" array into slots; false with *error on the first fault.
static bool json_to_presets(const json &j, std::map<long, Preset> *slots, std::string *error)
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
        if (slots->count(slot)) {
            *error = where + ": repeated slot";
            return false;
        }
        Preset preset;
        std::set<std::string> names;
        for (const json &b : s["boxes"]) {
            PresetEntry entry;
            if (!json_to_preset_entry(b, where, &entry, error))
                return false;
            if (entry.box_name.empty() || !names.insert(entry.box_name).second) {
                *error = where + ", box " + entry.box_name + ": empty or repeated name";
                return false;
            }
            preset.push_back(std::move(entry));
        }
        (*slots)[slot] = std::move(preset);
    }
    return true;
}

// ---- load ----------------------------------------------------------------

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

bool fail(std::string *error, const std::string &path, const std::string &text)
{
    *error = path + ": " + text;
    return false;
}

// Deepest nesting of arrays and objects a patch file may have. Copying and
// converting JSON values recurses, so a hostile file nested a hundred
// thousand deep would overflow the stack; real patches nest a few levels.
constexpr int max_nesting = 256;

// True when the text nests arrays and objects no deeper than max_nesting
// (brackets inside strings do not count).
bool nesting_ok(const std::string &text)
{
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_nesting)
                return false;
        } else if (c == ']' || c == '}') {
            depth--;
        }
    }
    return true;
}

} // namespace

bool patch_load(Patch &patch, const std::string &path, std::string *error,
                PresetStore *presets)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(error, path, "cannot open");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!nesting_ok(text))
        return fail(error, path, "nested too deeply (more than 256 levels)");
    json file = json::parse(text, nullptr, false);
    if (file.is_discarded())
        return fail(error, path, "not valid JSON");
    if (!file.is_object() || file.value("format", json()) != format_name)
        return fail(error, path, "not a hostra patch (\"format\" must be \"hostra-patch\")");
    if (file.value("version", json()) != format_version)
        return fail(error, path, "unsupported version (this host reads version 1)");
    const json &boxes = file.contains("boxes") ? file["boxes"] : json::array();
    const json &connections = file.contains("connections") ? file["connections"] : json::array();
    if (!boxes.is_array() || !connections.is_array())
        return fail(error, path, "\"boxes\" and \"connections\" must be arrays");

    std::vector<BoxPlan> plans;
    PlanCleanup cleanup{plans};
    std::set<std::string> names;
    for (size_t i = 0; i < boxes.size(); i++) {
        const json &b = boxes[i];
        std::string where = "box " + std::to_string(i + 1);
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string() ||
            !b.contains("class") || !b["class"].is_string())
            return fail(error, path, where + ": needs a \"name\" and a \"class\" string");
        BoxPlan plan;
        plan.name = b["name"].get<std::string>();
        where = "box " + plan.name;
        if (plan.name.empty() || !names.insert(plan.name).second)
            return fail(error, path, where + ": empty or repeated name");
        plan.class_name = gensym(b["class"].get<std::string>().c_str());
        if (!class_findbyname(CLASS_BOX, plan.class_name))
            return fail(error, path, where + ": unknown class \"" +
                                         std::string(plan.class_name->s_name) + "\"");
        std::string why;
        plan.dictionary = json_to_dictionary(b.value("dictionary", json::object()), 0, &why);
        if (!plan.dictionary)
            return fail(error, path, where + ": " + why);
        if (b.contains("rect")) {
            const json &r = b["rect"];
            bool good = r.is_array() && r.size() == 4;
            for (size_t k = 0; good && k < 4; k++)
                good = r[k].is_number() && std::isfinite(r[k].get<double>());
            if (!good) {
                object_free(plan.dictionary);
                return fail(error, path, where + ": \"rect\" must be four numbers");
            }
            t_atom rect[4];
            for (int k = 0; k < 4; k++)
                atom_setfloat(&rect[k], r[k].get<double>());
            dictionary_appendatoms(plan.dictionary, gensym("patching_rect"), 4, rect);
        }
        plans.push_back(plan);
    }
    for (size_t i = 0; i < connections.size(); i++) {
        const json &c = connections[i];
        if (!c.is_array() || c.size() != 3 || !c[0].is_string() || !c[1].is_number_integer() ||
            !c[2].is_string() || !names.count(c[0].get<std::string>()) ||
            !names.count(c[2].get<std::string>()))
            return fail(error, path, "connection " + std::to_string(i + 1) +
                                         ": needs [FROM, OUTLET, TO] with names of boxes");
    }
    std::map<long, Preset> slots;
    if (file.contains("presets")) {
        std::string why;
        if (!json_to_presets(file["presets"], &slots, &why))
            return fail(error, path, why);
    }

    // Everything reads well: build the new patch aside.
    Patch fresh;
    for (BoxPlan &plan : plans) {
        PatchBox *box = nullptr;
        CreateResult made =
            fresh.create_from_dictionary(plan.name, plan.class_name, plan.dictionary, &box);
        object_free(plan.dictionary);
        plan.dictionary = nullptr;
        if (made != CreateResult::ok)
            return fail(error, path, "box " + plan.name + " could not be created");
    }
    for (size_t i = 0; i < connections.size(); i++) {
        const json &c = connections[i];
        PatchBox *from = fresh.find(c[0].get<std::string>());
        PatchBox *to = fresh.find(c[2].get<std::string>());
        if (!fresh.connect(from, c[1].get<long>(), to))
            return fail(error, path, "connection " + std::to_string(i + 1) + ": " + from->name +
                                         " has no outlet " + std::to_string(c[1].get<long>()));
    }
    patch.swap(fresh); // the old boxes go with `fresh`
    if (presets) {
        presets->clear();
        for (auto &[slot, preset] : slots)
            presets->set(slot, std::move(preset));
    }
    return true;
}

} // namespace hostra::app
