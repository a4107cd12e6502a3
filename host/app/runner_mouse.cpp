// The `mouse`, `click` and `key` commands: script mouse events and typed
// keys delivered to a box's internal routines through its headless view.
#include "runner.h"

#include "atom_text.h"

#include <cstdlib>
#include <sstream>

namespace hostra::app {

using mouse_routine = void (*)(void *x, t_object *view, t_pt pt, long modifiers);

// "cmd+shift+alt" -> 1|2|8, or a plain number. False for anything else.
static bool parse_modifiers(const Word &word, long *mods)
{
    // A bare integer is taken as the mask itself, so "3" gives 3. Quoted "3" and "1.5" are not
    // A_LONG; they go on to the name loop and fail there.
    t_atom a = word_to_atom(word);
    if (a.a_type == A_LONG) {
        *mods = static_cast<long>(a.a_w.w_long);
        return true;
    }
    *mods = 0;
    // getline drops a trailing empty part, so "cmd+" is caught here.
    if (word.text.empty() || word.text.back() == '+')
        return false;
    // Each part sets one bit with OR, so order and repeats don't matter: "shift+cmd+shift" gives
    // 1|2 = 3. A leading plus, as in "+cmd", yields an empty first part that matches no name. On
    // failure *mods may hold the bits of earlier parts, so callers must not use it.
    std::stringstream parts(word.text);
    std::string part;
    bool any = false;
    while (std::getline(parts, part, '+')) {
        if (part == "cmd")
            *mods |= eCommandKey;
        else if (part == "shift")
            *mods |= eShiftKey;
        else if (part == "ctrl")
            *mods |= eControlKey;
        else if (part == "alt")
            *mods |= eAltKey;
        else
            return false;
        any = true;
    }
    return any;
}

// Checks every word before it changes the box, so a bad event, number or modifier throws with
// last_mouse untouched. It then picks the routine and the point to deliver, and calls the routine
// through the box's class.
void Runner::cmd_mouse(const ScriptLine &line)
{
    need(line, 5, 6, "mouse NAME EVENT X Y [MODS]");
    PatchBox *box = box_arg(line, 1);
    static const std::map<std::string, const char *> routines = {
        {"down", "mousedown"},          {"up", "mouseup"},           {"drag", "mousedrag"},
        {"move", "mousemove"},          {"enter", "mouseenter"},     {"leave", "mouseleave"},
        {"double", "mousedoubleclick"}, {"delta", "mousedragdelta"},
    };
    const std::string &event = line.words[2].text;
    auto it = routines.find(event);
    if (it == routines.end())
        throw CommandError{run_script_error, "unknown mouse event " + format_name(event)};
    t_pt pt{number_arg(line, 3, "x"), number_arg(line, 4, "y")};
    long mods = 0;
    if (line.words.size() > 5 && !parse_modifiers(line.words[5], &mods))
        throw CommandError{run_script_error, "bad modifiers " + format_name(line.words[5].text)};

    const char *routine = it->second;
    // delivered is what the routine gets, while last_mouse keeps the absolute position that the
    // next drag is measured from.
    t_pt delivered = pt;
    if (event == "delta") {
        // A raw movement: the last delivered position stays.
    } else if (event == "drag" && hostra::box_mousedragdelta(box->object)) {
        // Such a box gets the movement since the last position, not the position. With last_mouse
        // at (10, 10), a drag to (14, 9) delivers (4, -1). The subtraction must come before
        // last_mouse is overwritten, or each movement would be zero.
        routine = "mousedragdelta";
        delivered = {pt.x - box->last_mouse.x, pt.y - box->last_mouse.y};
        box->last_mouse = pt;
    } else {
        box->last_mouse = pt;
    }
    // A box without a routine for this event ignores it, as on screen.
    if (auto m = routine_cast<mouse_routine>(class_routine(object_class(box->object), routine)))
        m(box->object, box->view, delivered, mods);
}

// Sends a press and then a release at the middle of the box, in coordinates relative to the box's
// own corner: a box 40 wide and 20 high gets (20, 10), wherever it lies in the patch.
void Runner::cmd_click(const ScriptLine &line)
{
    need(line, 2, 3, "click NAME [MODS]");
    PatchBox *box = box_arg(line, 1);
    long mods = 0;
    if (line.words.size() > 2 && !parse_modifiers(line.words[2], &mods))
        throw CommandError{run_script_error, "bad modifiers " + format_name(line.words[2].text)};
    t_rect r = hostra::box_get_rect(box->object);
    t_pt centre{r.width / 2, r.height / 2};
    box->last_mouse = centre;
    t_class *c = object_class(box->object);
    // The class is kept from before the press so that a changed box can be told apart. The
    // index_of test must stay first: it looks for the pointer in the patch, and only a box still
    // found there has its object read.
    for (const char *routine : {"mousedown", "mouseup"}) {
        // The box may be freed or replaced by what its press sends.
        if (patch_.index_of(box) == patch_.boxes().size() || object_class(box->object) != c)
            return;
        if (auto m = routine_cast<mouse_routine>(class_routine(c, routine)))
            m(box->object, box->view, centre, mods);
    }
}

using key_routine = long (*)(void *x, t_object *view, long keycode, long modifiers,
                             long textcharacter);

// Turns KEY into a list of codes and calls the box's "key" routine once per code, passing the code
// both as the key and as the text character.
void Runner::cmd_key(const ScriptLine &line)
{
    need(line, 3, 4, "key NAME KEY [MODS]");
    PatchBox *box = box_arg(line, 1);
    long mods = 0;
    if (line.words.size() > 3 && !parse_modifiers(line.words[3], &mods))
        throw CommandError{run_script_error, "bad modifiers " + format_name(line.words[3].text)};
    static const std::map<std::string, long> named = {{"return", JKEY_RETURN},
                                                      {"esc", JKEY_ESC},
                                                      {"backspace", JKEY_BACKSPACE},
                                                      {"tab", JKEY_TAB}};
    const Word &key = line.words[2];
    std::vector<long> codes;
    // Quoting turns the names off: bare tab sends the one code JKEY_TAB, while "tab" in quotes
    // types t, a and b. An empty quoted word gives no codes, so nothing is sent.
    auto it = key.quoted ? named.end() : named.find(key.text);
    if (it != named.end())
        codes.push_back(it->second);
    else
        for (unsigned char ch : key.text)
            codes.push_back(ch);
    auto m = routine_cast<key_routine>(class_routine(object_class(box->object), "key"));
    for (long code : codes) {
        // A box without a key routine ignores typing, as on screen.
        if (!m || patch_.index_of(box) == patch_.boxes().size())
            return;
        m(box->object, box->view, code, mods, code);
    }
}

} // namespace hostra::app
