// Fuzz target: the bytes are a patch file handed to the runner's patch
// loader, with a preset store for its "presets". A patch that loads is
// checked against a reading of the file of its own (plain nlohmann::json
// and a decoder of the atom forms written here): its preset lines, its text
// attributes and each channel's points with their flags and curves must be
// what the file says. It is then saved and loaded
// once more, and its slots recalled; the second save must give the same
// text as the first (one load later where a restore left sustain marks
// outside the autosustain rule).
#include "fuzz_support.h"

#include "app/patch_file.h"
#include "app/presets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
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
        if (x->attr.autosustain != 1)
            continue;
        for (long ch = 0; ch < x->envelope.chans; ch++) {
            t_linklist *points = x->envelope.channels[ch].points;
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

// ---- what the file says, read apart from the loader ----------------------

// One atom as the file writes it: an integer, a number, a string, or
// {"#bytes": HEX} / {"#float": "nan" | "inf" | "-inf"}. False for anything
// else.
bool file_atom(const nlohmann::json &j, t_atom *out)
{
    if (j.is_number_integer()) {
        atom_setlong(out, j.get<std::int64_t>());
        return true;
    }
    if (j.is_number_float()) {
        atom_setfloat(out, j.get<double>());
        return true;
    }
    if (j.is_string()) {
        atom_setsym(out, gensym(j.get<std::string>().c_str()));
        return true;
    }
    if (!j.is_object() || j.size() != 1)
        return false;
    if (j.contains("#bytes") && j["#bytes"].is_string()) {
        const std::string &hex = j["#bytes"].get_ref<const std::string &>();
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            char pair[3] = {hex[i], hex[i + 1], 0};
            bytes += char(strtol(pair, nullptr, 16));
        }
        atom_setsym(out, gensym(bytes.c_str()));
        return true;
    }
    if (j.contains("#float") && j["#float"].is_string()) {
        const std::string &f = j["#float"].get_ref<const std::string &>();
        atom_setfloat(out, f == "nan" ? NAN : f == "inf" ? INFINITY : -INFINITY);
        return true;
    }
    return false;
}

bool same_atom(const t_atom &a, const t_atom &b)
{
    if (a.a_type != b.a_type)
        return false;
    switch (a.a_type) {
    case A_LONG:
        return a.a_w.w_long == b.a_w.w_long;
    case A_FLOAT:
        return (std::isnan(a.a_w.w_float) && std::isnan(b.a_w.w_float)) ||
               !memcmp(&a.a_w.w_float, &b.a_w.w_float, sizeof(double));
    case A_SYM:
        return a.a_w.w_sym == b.a_w.w_sym;
    default:
        return false;
    }
}

// The symbol attribute `name` of x, or NULL when it holds no one symbol.
t_symbol *symbol_attr(t_object *x, t_symbol *name)
{
    long argc = 0;
    t_atom *argv = nullptr;
    object_attr_getvalueof(x, name, &argc, &argv);
    t_symbol *s = argc == 1 && argv[0].a_type == A_SYM ? argv[0].a_w.w_sym : nullptr;
    sysmem_freeptr(argv);
    return s;
}

// The loaded preset store holds each line of the file's "presets" as written.
void check_presets(const nlohmann::json &file, const hostra::app::PresetStore &presets)
{
    if (!file.contains("presets"))
        return;
    for (const nlohmann::json &s : file["presets"]) {
        long slot = s["slot"].get<long>();
        if (!presets.has(slot)) {
            fuzz::violation("a preset slot of the file is not in the store");
            continue;
        }
        const hostra::app::Preset &preset = presets.slots().at(slot);
        for (const nlohmann::json &b : s["boxes"]) {
            const hostra::app::PresetEntry *entry = nullptr;
            for (const hostra::app::PresetEntry &e : preset)
                if (e.box_name == b["name"].get<std::string>())
                    entry = &e;
            if (!entry || entry->class_name != gensym(b["class"].get<std::string>().c_str()) ||
                entry->lines.size() != b["lines"].size()) {
                fuzz::violation("a preset entry is not what the file says");
                continue;
            }
            for (size_t k = 0; k < entry->lines.size(); k++) {
                const nlohmann::json &l = b["lines"][k];
                const hostra::app::PresetLine &line = entry->lines[k];
                bool same = line.message == gensym(l[0].get<std::string>().c_str()) &&
                            line.args.size() + 1 == l.size();
                for (size_t m = 0; same && m < line.args.size(); m++) {
                    t_atom a;
                    same = file_atom(l[m + 1], &a) && same_atom(a, line.args[m]);
                }
                if (!same)
                    fuzz::violation("a preset line is not what the file says");
            }
        }
    }
}

// Each text attribute of a loaded box holds the file's text, where a fresh
// box of its class takes that text when set to it alone (a setter may refuse
// a text; then the file cannot be held to it).
void check_text_attributes(const nlohmann::json &file, const hostra::app::Patch &patch)
{
    if (!file.contains("boxes"))
        return;
    hostra::app::Patch probes;
    for (const nlohmann::json &b : file["boxes"]) {
        hostra::app::PatchBox *box = patch.find(b["name"].get<std::string>());
        if (!box) {
            fuzz::violation("a box of the file is not in the patch");
            continue;
        }
        if (!b.contains("dictionary"))
            continue;
        for (const auto &[key, value] : b["dictionary"].items()) {
            t_atom a;
            t_symbol *name = gensym(key.c_str());
            if (!file_atom(value, &a) || a.a_type != A_SYM || !object_attr_get(box->object, name))
                continue;
            std::string probe_name = "probe" + std::to_string(probes.boxes().size());
            hostra::app::PatchBox *probe = nullptr;
            if (probes.create(probe_name, box->class_name, {}, &probe) !=
                hostra::app::CreateResult::ok)
                continue;
            object_attr_setvalueof(probe->object, name, 1, &a);
            bool taken = symbol_attr(probe->object, name) == a.a_w.w_sym;
            probes.free_box(probe);
            if (taken && symbol_attr(box->object, name) != a.a_w.w_sym)
                fuzz::violation("a text attribute is not what the file says");
        }
    }
}

// One point as the file gives it.
struct FilePoint {
    double x, y, curve;
    int32_t flags;
};

// The points one channel's dictionary gives: "addpoints" groups of x y flags,
// then "addpoints_with_curve" groups of x y flags curve; a group whose x or y
// is not a number, or whose x is negative or not finite or whose y is not
// finite, adds nothing; a partial group at the end is ignored. Sorted by x,
// equal x in file order. False when a group holds a value this reading does
// not know, so the channel cannot be held to it.
bool file_points(const nlohmann::json &channel, std::vector<FilePoint> *out)
{
    out->clear();
    if (!channel.is_object())
        return true;
    for (int with_curve = 0; with_curve < 2; with_curve++) {
        const char *key = with_curve ? "addpoints_with_curve" : "addpoints";
        if (!channel.contains(key))
            continue;
        const nlohmann::json &list = channel[key];
        std::vector<t_atom> atoms;
        if (list.is_array()) {
            for (const nlohmann::json &j : list) {
                t_atom a;
                if (!file_atom(j, &a))
                    return false;
                atoms.push_back(a);
            }
        } else {
            t_atom a;
            if (!file_atom(list, &a))
                return false;
            atoms.push_back(a);
        }
        size_t group = with_curve ? 4 : 3;
        for (size_t k = 0; k + group <= atoms.size(); k += group) {
            const t_atom *g = &atoms[k];
            bool numbers = (g[0].a_type == A_LONG || g[0].a_type == A_FLOAT) &&
                           (g[1].a_type == A_LONG || g[1].a_type == A_FLOAT);
            double x = atom_getfloat(g), y = atom_getfloat(g + 1);
            if (!numbers || !std::isfinite(x) || x < 0 || !std::isfinite(y))
                continue;
            double curve = 0;
            if (with_curve) {
                curve = atom_getfloat(g + 3);
                curve = std::isnan(curve) ? 0 : std::clamp(curve, -0.995, 0.995);
            }
            out->push_back({x + 0., y + 0., curve + 0., (int32_t)atom_getlong(g + 2)});
        }
    }
    std::stable_sort(out->begin(), out->end(),
                     [](const FilePoint &a, const FilePoint &b) { return a.x < b.x; });
    return true;
}

// The channel holds the file's points in order, each with its flags and
// curve. Under autosustain 1 the rule places the sustain marks, so that bit
// is left out of the comparison.
void check_channel(const envel_box *x, long ch, const std::vector<FilePoint> &want)
{
    t_linklist *points = x->envelope.channels[ch].points;
    if (linklist_getsize(points) != (t_atom_long)want.size()) {
        fuzz::violation("a channel holds another number of points than the file gives");
        return;
    }
    int32_t ignored = x->attr.autosustain == 1 ? ENVEL_SUSTAIN : 0;
    for (size_t i = 0; i < want.size(); i++) {
        const envelpair *p = (const envelpair *)linklist_getindex(points, (t_atom_long)i);
        const FilePoint &w = want[i];
        if (p->x != w.x || p->y != w.y || p->curve != w.curve ||
            (p->flags & ~ignored) != (w.flags & ~ignored))
            fuzz::violation("a point is not what the file says");
    }
}

// An envel holds its dictionary's points in the shown channel (the others
// empty); an nx.envel holds one channel per entry of "chan", up to the
// channel limit, and its other channels are empty.
void check_points(const nlohmann::json &file, const hostra::app::Patch &patch)
{
    if (!file.contains("boxes"))
        return;
    std::vector<FilePoint> want;
    for (const nlohmann::json &b : file["boxes"]) {
        hostra::app::PatchBox *box = patch.find(b["name"].get<std::string>());
        if (!box)
            continue; // named by check_text_attributes
        t_symbol *cls = object_classname(box->object);
        if (cls != gensym("envel") && cls != gensym("nx.envel"))
            continue;
        const envel_box *x = (const envel_box *)box->object;
        const nlohmann::json none = nlohmann::json::object();
        const nlohmann::json &d = b.contains("dictionary") ? b["dictionary"] : none;
        for (long ch = 0; ch < x->envelope.chans; ch++) {
            bool known = true;
            if (!x->multichannel) {
                known = ch == envel_display_channel(x) ? file_points(d, &want) : file_points(none, &want);
            } else {
                const nlohmann::json *entries = d.contains("chan") ? &d["chan"] : nullptr;
                const nlohmann::json *entry = nullptr;
                if (entries && entries->is_array() && (size_t)ch < entries->size())
                    entry = &(*entries)[(size_t)ch];
                else if (entries && entries->is_object() && ch == 0)
                    entry = entries; // one entry, written without the array
                known = file_points(entry ? *entry : none, &want);
            }
            if (known)
                check_channel(x, ch, want);
        }
    }
}

void check_faithful(const uint8_t *data, size_t size, const hostra::app::Patch &patch,
                    const hostra::app::PresetStore &presets)
{
    nlohmann::json file = nlohmann::json::parse(data, data + size, nullptr, false);
    if (file.is_discarded())
        return; // deeper than this parser's own limit, or the like
    check_presets(file, presets);
    check_text_attributes(file, patch);
    check_points(file, patch);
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
        check_faithful(data, size, patch, presets);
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
