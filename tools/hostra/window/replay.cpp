// Parsing of replay files.
#include "replay.h"

#include <hostra/box.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace hostra::tool {
namespace {

// The whole word must parse, so "12px" fails. strtod also accepts "inf" and "nan" and turns
// "1e400" into infinity, which isfinite refuses. *value is written only on success.
bool read_number(const std::string &word, double *value)
{
    // Without this test an empty word would pass as 0, since strtod stops at once with *end
    // already at the terminator.
    if (word.empty())
        return false;
    char *end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (*end || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// "cmd+shift" -> 1|2, or a plain number; the last part of a key word is the
// key itself and not a modifier.
bool read_modifiers(const std::vector<std::string> &parts, size_t count, long *mods)
{
    static const std::map<std::string, long> bits = {
        {"cmd", eCommandKey}, {"shift", eShiftKey}, {"ctrl", eControlKey}, {"alt", eAltKey}};
    *mods = 0;
    // count lets a caller leave out trailing parts: `key` passes one less than the size to keep
    // its key name out. A repeated name changes nothing, as the bits are or-ed.
    for (size_t i = 0; i < count; i++) {
        auto it = bits.find(parts[i]);
        if (it == bits.end())
            return false;
        *mods |= it->second;
    }
    return true;
}

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline gives no last empty part after a closing separator, so it is added here. "ctrl+"
    // becomes {"ctrl", ""}, which lets `key` see that the key name is missing.
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

// A word that is a number throughout is taken as the bits themselves, otherwise as names joined by
// '+'. The two do not mix: in "3+shift" strtol stops at the '+', and then "3" is not a known name.
bool mouse_modifiers(const std::string &word, long *mods)
{
    char *end = nullptr;
    long n = std::strtol(word.c_str(), &end, 10);
    if (!word.empty() && !*end) {
        if (n < 0)
            return false;
        *mods = n;
        return true;
    }
    std::vector<std::string> parts = split(word, '+');
    return !parts.empty() && read_modifiers(parts, parts.size(), mods);
}

// The line without its comment: from a '#' at its start or after a blank.
std::string without_comment(const std::string &line)
{
    for (size_t i = 0; i < line.size(); i++)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            // The blanks before the '#' go too, so "text hi  # note" types "hi" with no trailing
            // spaces. A line without a comment keeps its trailing blanks.
            size_t end = i;
            while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
                end--;
            return line.substr(0, end);
        }
    return line;
}

} // namespace

bool replay_parse_line(const std::string &full_line, ReplayEvent *event, bool *skip,
                       std::string *error)
{
    *skip = false;
    const std::string line = without_comment(full_line);
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    if (words.empty()) {
        *skip = true;
        return true;
    }
    static const std::map<std::string, ReplayEvent::Kind> mouse_kinds = {
        {"down", ReplayEvent::Kind::down}, {"double", ReplayEvent::Kind::double_click},
        {"up", ReplayEvent::Kind::up},     {"drag", ReplayEvent::Kind::drag},
        {"move", ReplayEvent::Kind::move}, {"wheel", ReplayEvent::Kind::wheel}};
    const std::string &verb = words[0];
    *event = ReplayEvent{};
    if (auto it = mouse_kinds.find(verb); it != mouse_kinds.end()) {
        event->kind = it->second;
        // `wheel` shares this shape, with its DX and DY landing in x and y.
        if (words.size() < 3 || words.size() > 4 || !read_number(words[1], &event->x) ||
            !read_number(words[2], &event->y)) {
            *error = verb + " wants X Y [MODS]";
            return false;
        }
        if (words.size() == 4 && !mouse_modifiers(words[3], &event->mods)) {
            *error = "bad modifiers " + words[3];
            return false;
        }
        return true;
    }
    if (verb == "key") {
        // "ctrl+shift+z" splits into three parts: the first two become mods and "z" the text. Any
        // other number of words leaves parts empty, which the next test refuses before it computes
        // size() - 1.
        std::vector<std::string> parts =
            words.size() == 2 ? split(words[1], '+') : std::vector<std::string>{};
        if (parts.empty() || parts.back().empty() ||
            !read_modifiers(parts, parts.size() - 1, &event->mods)) {
            *error = "key wants one key such as ctrl+z, esc or return";
            return false;
        }
        event->kind = ReplayEvent::Kind::key;
        event->text = parts.back();
        return true;
    }
    if (verb == "text" || verb == "clipboard") {
        // The text is cut from the line, not rebuilt from the words, to keep its inner spacing.
        // The verb is the first word, so find stops at it even after leading blanks. One separator
        // is dropped: "text  hi" types " hi", and a bare "text" types nothing.
        size_t start = line.find(verb) + verb.size();
        if (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
            start++;
        event->kind = verb == "text" ? ReplayEvent::Kind::text : ReplayEvent::Kind::clipboard;
        event->text = line.substr(start);
        return true;
    }
    if (verb == "resize") {
        if (words.size() != 3 || !read_number(words[1], &event->x) ||
            !read_number(words[2], &event->y) || event->x < 0 || event->y < 0) {
            *error = "resize wants W H (not negative)";
            return false;
        }
        event->kind = ReplayEvent::Kind::resize;
        return true;
    }
    if (verb == "wait") {
        if (words.size() != 2 || !read_number(words[1], &event->x) || !(event->x >= 0) ||
            event->x > 1e9) {
            *error = "wait wants MS (0 to 10^9)";
            return false;
        }
        event->kind = ReplayEvent::Kind::wait;
        return true;
    }
    // `close` with more words falls through to the unknown event error.
    if (verb == "close" && words.size() == 1) {
        event->kind = ReplayEvent::Kind::close;
        return true;
    }
    *error = "unknown event " + verb;
    return false;
}

// Events read before a bad line stay in *events when this returns false.
bool replay_read(const std::string &path, std::vector<ReplayEvent> *events, std::string *error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    events->clear();
    std::string text;
    long number = 0;
    while (std::getline(in, text)) {
        number++;
        // Files with CRLF line ends would otherwise put a carriage return at the end of each
        // `text` and `clipboard` string.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        ReplayEvent event;
        bool skip = false;
        std::string why;
        if (!replay_parse_line(text, &event, &skip, &why)) {
            *error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        if (skip)
            continue;
        // number also counts the skipped lines, so it matches the line in the file.
        event.line = number;
        events->push_back(std::move(event));
    }
    return true;
}

} // namespace hostra::tool
