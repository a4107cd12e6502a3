// The shortcut list, in the order the overlay shows it.
#include "shortcuts.h"

namespace hostra::tool {

const std::vector<Shortcut> &window_shortcuts()
{
    static const std::vector<Shortcut> list = {
        {"Ctrl+E", "edit mode on / off (locked: the mouse plays the boxes)"},
        {"Ctrl+N, double-click", "edit mode: put a new box (type CLASS @ATTR VALUES)"},
        {"drag a box", "edit mode: move it; its bottom right corner resizes it"},
        {"drag an outlet", "edit mode: draw a cord to an inlet"},
        {"Delete, Backspace", "edit mode: delete the selected box or cord"},
        {"Ctrl+Z", "undo (Ctrl+Shift+Z or Ctrl+Y: redo)"},
        {"Ctrl+S", "save the patch"},
        {"Ctrl+Q, close", "quit (asks when there are unsaved changes)"},
        {"Esc", "cancel typing, the gesture or this list"},
        {"Tab", "select the next box"},
        {"Return", "send the entry to the selected box"},
        {"attr ATTR [VALUES]", "entry: set or print an attribute; inspect lists them"},
        {"Up, Down", "entry history"},
        {"PageUp, PageDown", "scroll the console back and forth"},
        {"Ctrl+L", "clear the console"},
        {"Ctrl+I", "inspector panel on / off (click a row to edit it; the wheel scrolls it)"},
        {"Ctrl+H", "open the selected box's help patch"},
        {"wheel, Shift+wheel", "scroll the canvas"},
        {"F1", "this list"},
    };
    return list;
}

} // namespace hostra::tool
