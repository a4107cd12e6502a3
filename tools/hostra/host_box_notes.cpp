// The message descriptions of the host's own boxes for the reference page,
// keyed by class and message (the same message does different things in
// different boxes). A flonum shares the number box's notes.
#include "message_notes.h"

#include <cstring>

namespace hostra::tool {

namespace {

// Finds the reference text for a message sent to one of the host's boxes. A constant table pairs a
// class name with a MessageNote, and the lookup scans it from the top until both the class and the
// message match. Nothing is built or changed at run time, so the result is a pointer straight into
// the table.
struct HostBoxNote {
    const char *class_name;
    // Held by value, so the address handed out by the lookup is that of the row itself.
    MessageNote note;
};

// Rows of one class lean on each other: "As `int`" or "outlet 0, as `int`" refers to the int row
// of the same class, so changing that row changes what the others say. The examples are worked
// results and must agree with the description. For the ramp, `r 1 100` followed by `wait 40` gives
// 0.2 and 0.4, which holds for a start at 0 and a value every 20 ms: 20/100 and 40/100. Adjacent
// string literals are joined without a separator, so a split text needs its own space at the
// break.
const HostBoxNote notes[] = {
    {"message",
     {"bang", "", "Sends the box's messages in turn, with $1 to $9 taken from the last list.",
      "outlet 0: for `add 500 1, bang` `m.0: add 500 1`, then `m.0: bang`"}},
    {"message",
     {"int", "N", "Keeps N as $1 and sends the messages.",
      "outlet 0: for `$1 0.5`, `m 7` gives "
      "`m.0: list 7 0.5`"}},
    {"message", {"float", "X", "Keeps X as $1 and sends the messages.", "outlet 0, as `int`"}},
    {"message",
     {"list", "ATOMS...",
      "Keeps the atoms as $1 to $9 and sends the messages; a $ beyond them "
      "reports \"$N has no value\" and that message is left out.",
      "outlet 0, as `int`"}},
    {"message",
     {"anything", "WORD ATOMS...", "Any other message: its name is $1, its atoms $2 on.",
      "outlet 0, as `int`"}},
    {"message",
     {"set", "ATOMS...",
      "Replaces the text without sending; a comma ends one message, `$1` to "
      "`$9` stand for the atoms of an incoming list; a word with any other `$` "
      "is refused and the text stays.",
      "console, for `set $x`: `console error m: cannot read \"$x\": $ takes a digit 1 to 9`"}},
    {"number", {"bang", "", "Sends the number shown.", "outlet 0: `n.0: int 3`"}},
    {"number",
     {"int", "N", "Shows N and sends it (a flonum as a float, a number box cut to a whole number).",
      "outlet 0: `n 3` gives `n.0: int 3`"}},
    {"number", {"float", "X", "As `int`.", "outlet 0: `f 0.25` gives `f.0: float 0.25`"}},
    {"number",
     {"list", "X ...",
      "As `int`, for the first number; a list that starts with a word is "
      "refused.",
      "outlet 0, as `int`"}},
    {"number",
     {"anything", "WORD ...", "Refused: a number box takes numbers.",
      "console: `console error n: a number box takes numbers, not \"foo\"`"}},
    {"number", {"set", "X", "Shows X without sending it.", ""}},
    {"button", {"bang", "", "Flashes and sends bang.", "outlet 0: `b.0: bang`"}},
    {"button", {"int", "N", "As `bang`.", "outlet 0: `b.0: bang`"}},
    {"button", {"float", "X", "As `bang`.", "outlet 0: `b.0: bang`"}},
    {"button",
     {"anything", "ATOMS...", "As `bang`, for any other message.", "outlet 0: `b.0: bang`"}},
    {"toggle", {"bang", "", "Turns the toggle over and sends 1 or 0.", "outlet 0: `t.0: int 1`"}},
    {"toggle",
     {"int", "N", "Turns the toggle on (any N but 0) or off and sends 1 or 0.",
      "outlet 0: `t 5` gives `t.0: int 1`"}},
    {"toggle", {"float", "X", "As `int`.", "outlet 0, as `int`"}},
    {"toggle",
     {"list", "ATOMS...", "Refused: a toggle takes one number.",
      "console: `console error t: a toggle takes one number, not a list of 2`"}},
    {"toggle",
     {"anything", "WORD ...", "Refused: a toggle takes a number or bang.",
      "console: `console error t: a toggle takes a number or bang, not \"foo\"`"}},
    {"toggle", {"set", "N", "Shows on (any N but 0) or off without sending.", ""}},
    {"comment", {"set", "ATOMS...", "Replaces the text.", ""}},
    {"print",
     {"bang", "", "Posts `NAME: bang`, NAME being the box's `name`.",
      "console: `console post: print: bang`"}},
    {"print", {"int", "N", "Posts `NAME: int N`.", "console: `console post: print: int 3`"}},
    {"print",
     {"float", "X", "Posts `NAME: float X`.", "console: `console post: print: float 0.5`"}},
    {"print",
     {"list", "ATOMS...", "Posts `NAME: list ATOMS...`.",
      "console: `console post: print: list 1.0 100.0`"}},
    {"print",
     {"anything", "WORD ATOMS...", "Posts `NAME: WORD ATOMS...`.",
      "console: `console post: print: mouse 10 20 1`"}},
    {"preset", {"int", "N", "As `recall N`.", ""}},
    {"preset",
     {"store", "N",
      "Stores every box into the patch's preset slot N (1 to `slots`), as the "
      "runner's `preset store`; its square fills.",
      "console, for a slot beyond `slots`: `console error ps: slot 9 is out of range 1 to 8`"}},
    {"preset",
     {"recall", "N", "Recalls slot N, as the runner's `preset recall`, and rings its square.",
      "console, for an empty slot: `console error ps: no preset in slot 3`"}},
    {"preset",
     {"interp", "A B T", "Blends slots A and B by T, as the runner's `preset interp`.",
      "console, for an empty slot: `console error ps: no preset in slot 3`"}},
    {"preset",
     {"multi", "FACTOR A WA [B WB ...]",
      "Blends the slots by their weights, as the runner's "
      "`preset multi`.",
      ""}},
    {"ramp", {"int", "N", "As `float`.", "outlet 0: `r.0: float 1.0`"}},
    {"ramp",
     {"float", "X", "Stops any ramp, jumps to X and sends it.",
      "outlet 0: `r 0.5` gives `r.0: float 0.5`"}},
    {"ramp",
     {"list", "TARGET TIME ... (with `mode` 1: TARGET TIME CURVE ...)",
      "Ramps from the present value to each target in turn over its time in ms (a curve shaped "
      "as the envelope's segment), replacing any ramp under way; the value goes out every "
      "`interval` ms of the host's time and once more at the end. An odd count (with `mode` 1 "
      "a count not a multiple of 3), a negative time or a word is refused; one number jumps.",
      "outlet 0: `r 1 100` then `wait 40` gives `r.0: float 0.2`, `r.0: float 0.4`"}},
    {"ramp", {"stop", "", "Stops the ramp at its present value.", ""}},
    {"ramp",
     {"anything", "WORD ...", "Refused: a ramp takes numbers.",
      "console: `console error r: a ramp takes numbers, not \"foo\"`"}},
};

} // namespace

// Both names must be non-null, since strcmp reads them. The returned note belongs to the table and
// lasts as long as the program, so callers neither free nor copy it to keep it.
const MessageNote *host_box_note(const char *class_name, const char *message)
{
    // This has to happen before the scan, as the table has no flonum rows: a flonum's "set" finds
    // the number box's "set". Only the local pointer changes, not the caller's string. A row added
    // under "flonum" would never be reached.
    if (std::strcmp(class_name, "flonum") == 0)
        class_name = "number";
    // The message alone is not enough: "set" appears under message, number, toggle and comment
    // with different texts. If a pair were entered twice, the first row would win.
    for (const HostBoxNote &n : notes)
        if (std::strcmp(n.class_name, class_name) == 0 && std::strcmp(n.note.message, message) == 0)
            return &n.note;
    // There is no falling back to a class's `anything` row: "list" for a button ends here with
    // null, although the button has an `anything` note. Callers have to handle null for such pairs
    // as well as for unknown classes.
    return nullptr;
}

} // namespace hostra::tool
