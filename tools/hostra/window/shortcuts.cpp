// The shortcut list, in the order the overlay shows it.
#include "shortcuts.h"

namespace hostra::tool {

// Builds one fixed table of key and gesture names, each paired with the words that explain it, and
// lends it to callers by reference. The rows are display text only: nothing here binds a key, so a
// row has to be edited by hand when the action it describes changes.
const std::vector<Shortcut> &window_shortcuts()
{
    // The list is built on the first call and reused afterwards. The language makes other threads
    // wait while one initialises a static local, so simultaneous first calls see the same finished
    // list. Both members of a row point to string literals, which last as long as the program, so
    // nothing has to be freed.
    static const std::vector<Shortcut> list = {
        {"Ctrl+E", "edit mode on / off (locked: the mouse plays the boxes)"},
        {"locked: click", "add a point (drag: move it while held)"},
        {"locked: drag a point", "move it"},
        {"locked: Shift+click", "delete the point"},
        {"locked: Alt+drag", "bend the segment (curve format, mode 1)"},
        {"locked: double-click", "sustain on / off on the point"},
        {"Ctrl+N, double-click", "edit mode: put a new box (type CLASS @ATTR VALUES)"},
        {"double-click a box", "edit mode: edit its text (NAME: CLASS @ATTR VALUES)"},
        {"drag a box", "edit mode: move it (or the selection); its corner resizes it"},
        {"drag on the canvas", "edit mode: rubber band: select the boxes it touches"},
        {"Shift+click, Shift+drag", "edit mode: add a box to the selection or take it out"},
        {"drag an outlet", "edit mode: draw a cord to an inlet"},
        {"click a cord", "edit mode: select it"},
        {"Delete, Backspace", "edit mode: delete the selected boxes or cord"},
        {"Ctrl+A", "select every box"},
        {"Ctrl+C, Ctrl+X", "copy, cut the selected boxes with their cords"},
        {"Ctrl+V, Ctrl+D", "paste (offset, names made unique), duplicate"},
        {"Ctrl+Z", "undo (Ctrl+Shift+Z or Ctrl+Y: redo)"},
        {"Ctrl+S", "save the patch (an untitled one asks for a path)"},
        {"Ctrl+Shift+S", "save as: type the path in the entry, Return"},
        {"Ctrl+Q, close", "quit (asks when there are unsaved changes)"},
        {"Esc", "cancel typing, the gesture, a menu or this list"},
        {"Tab", "select the next box"},
        {"Return", "send the entry to the selected box"},
        {"attr ATTR [VALUES]", "entry: set or print an attribute; inspect lists them"},
        {"Up, Down", "entry history"},
        {"PageUp, PageDown", "scroll the console back and forth"},
        {"Ctrl+L", "clear the console"},
        {"Ctrl+I", "inspector on / off (click: tick, menu or edit; the wheel scrolls)"},
        {"Ctrl+H", "open the selected box's help patch in a tab"},
        {"Ctrl+Tab, Ctrl+1..9", "next tab, tab N; Ctrl+W closes a tab"},
        {"hover a port, a box", "its assist text; the box's name and class"},
        {"wheel, Shift+wheel", "scroll the canvas"},
        {"F1", "this list"},
    };
    // The reference stays good until static objects are destroyed at exit.
    return list;
}

} // namespace hostra::tool
