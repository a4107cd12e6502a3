// The help patches and the help scripts show the same messages: every
// message a help script sends its box (attribute settings and the preset
// commands included) has a message box in the help patch wired to that box
// (the preset box for preset commands), every message box of the patch is
// one of them, and every step of the script has its comment.
#include "app/atom_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Message = std::pair<std::string, std::string>; // target box, text

std::vector<std::string> words_of(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string joined(const std::vector<std::string> &words, size_t from)
{
    std::string text;
    for (size_t i = from; i < words.size(); i++)
        text += (text.empty() ? "" : " ") + words[i];
    return text;
}

struct Script {
    std::set<Message> messages;
    std::vector<std::string> steps; // the first words of each "# --- " step
};

// The script's messages, by the rule the patch was built with: `BOX MSG...`
// goes to BOX, `attr BOX ATTR VALUES...` is the message `ATTR VALUES...` to
// BOX, `preset VERB ARGS...` the message `VERB ARGS...` to the preset box
// ps. Mouse gestures, queries without values and other commands have none.
Script read_script(const std::string &path, const std::string &box)
{
    Script s;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# --- ", 0) == 0) {
            std::vector<std::string> w = words_of(line.substr(6));
            w.resize(std::min<size_t>(w.size(), 4));
            s.steps.push_back(joined(w, 0));
            continue;
        }
        std::vector<std::string> w = words_of(line);
        if (w.size() < 2 || w[0][0] == '#')
            continue;
        if (w[0] == box)
            s.messages.insert({box, joined(w, 1)});
        else if (w[0] == "attr" && w[1] == box && w.size() > 3)
            s.messages.insert({box, joined(w, 2)});
        else if (w[0] == "preset")
            s.messages.insert({"ps", joined(w, 1)});
    }
    return s;
}

// The text of an atom array of the patch file, as a script writes it.
std::string atoms_text(const nlohmann::json &atoms)
{
    std::string text;
    for (const nlohmann::json &a : atoms) {
        std::string word = a.is_string()           ? a.get<std::string>()
                           : a.is_number_integer() ? std::to_string(a.get<long long>())
                                                   : hostra::app::format_float(a.get<double>());
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

struct Patch {
    std::set<Message> messages; // one per cord from a message box
    std::vector<std::string> unwired;
    std::vector<std::string> comments;
};

Patch read_patch(const std::string &path)
{
    Patch p;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    nlohmann::json j = nlohmann::json::parse(in);
    std::map<std::string, std::string> texts;
    for (const nlohmann::json &b : j["boxes"]) {
        std::string cls = b["class"];
        if (cls == "message")
            texts[b["name"]] = atoms_text(b["dictionary"]["text"]);
        else if (cls == "comment")
            p.comments.push_back(atoms_text(b["dictionary"]["text"]));
    }
    std::set<std::string> wired;
    for (const nlohmann::json &c : j["connections"]) {
        auto it = texts.find(c[0].get<std::string>());
        if (it == texts.end())
            continue;
        p.messages.insert({c[2].get<std::string>(), it->second});
        wired.insert(it->first);
    }
    for (const auto &[name, text] : texts)
        if (!wired.count(name))
            p.unwired.push_back(name + ": " + text);
    return p;
}

TEST(HelpPatch, ShowsTheMessagesAndStepsOfItsScript)
{
    const struct {
        const char *name;
        const char *box;
    } helps[] = {{"envel", "e"}, {"nx.envel", "n"}};
    for (const auto &h : helps) {
        SCOPED_TRACE(h.name);
        std::string base = std::string(ENVEL_SOURCE_DIR) + "/examples/" + h.name + "-help";
        Script script = read_script(base + ".hostra", h.box);
        Patch patch = read_patch(base + ".json");
        ASSERT_FALSE(script.messages.empty());
        for (const Message &m : script.messages)
            EXPECT_TRUE(patch.messages.count(m))
                << "no message box \"" << m.second << "\" to " << m.first;
        for (const Message &m : patch.messages) {
            // The help box's mode and classic_curve boxes also set the ramp's.
            if (m.first == "r")
                continue;
            EXPECT_TRUE(script.messages.count(m))
                << "message box \"" << m.second << "\" to " << m.first << " is in no script line";
        }
        EXPECT_EQ(patch.unwired, std::vector<std::string>());
        for (const std::string &step : script.steps) {
            bool found = false;
            for (const std::string &c : patch.comments)
                found = found || c.rfind(step, 0) == 0;
            EXPECT_TRUE(found) << "no comment for the step \"" << step << "\"";
        }
    }
}

} // namespace
