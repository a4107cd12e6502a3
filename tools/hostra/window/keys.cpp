// Key names of replay files.
#include "event.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace hostra::tool {

// Resolves a replay file's key name in three steps, on a lowercased copy: the table of named keys,
// then f1 to f12, then a single printable character.
long key_from_name(const std::string &name)
{
    std::string lower = name;
    // The cast parameter matters: tolower is undefined for negative char values, which UTF-8 bytes
    // can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::map<std::string, long> named = {
        {"esc", key_escape},      {"escape", key_escape},     {"return", key_return},
        {"enter", key_return},    {"tab", key_tab},           {"backspace", key_backspace},
        {"space", key_space},     {"delete", key_delete},     {"up", key_up},
        {"down", key_down},       {"left", key_left},         {"right", key_right},
        {"pageup", key_pageup},   {"pagedown", key_pagedown}, {"home", key_home},
        {"end", key_end},         {"insert", key_insert}};
    if (auto it = named.find(lower); it != named.end())
        return it->second;
    // A lone "f" is too short for this branch and falls through to the character case; "f12" gives
    // key_f1 + 11.
    if (lower.size() >= 2 && lower[0] == 'f' &&
        std::all_of(lower.begin() + 1, lower.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int n = std::stoi(lower.substr(1));
        if (n >= 1 && n <= 12)
            return key_f1 + n - 1;
        return key_none;
    }
    // Space and control characters are excluded, so the space bar must be written "space".
    if (lower.size() == 1 && lower[0] > ' ' && lower[0] < 127)
        return lower[0];
    return key_none;
}

} // namespace hostra::tool
