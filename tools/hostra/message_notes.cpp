// The message descriptions of the reference page. Examples are output lines
// as `hostra run` prints them, for a box e holding the points 0 0, 100 1,
// 300 0.6 (a sustain point) and 1000 0 unless the text says otherwise.
#include "message_notes.h"

#include <cstring>

namespace hostra::tool {

namespace {

// The four strings of an entry fill MessageNote in its declared order: message, arguments, does,
// sends. Adjacent literals join into one string, so the commas alone separate the fields. Each
// entry spells out all four, with "" for nothing to say: a field left off the end would be a null
// pointer, and the page builds a std::string from each. Backticks pass through as Markdown, and
// cell() escapes a '|' as the page is written. The entries' order does not shape the page, which
// follows the methods of each class. Literals alone fill the table, so no start-up code has to run
// before a lookup.
const MessageNote notes[] = {
    {"float", "X",
     "Looks up the displayed envelope's value at X (the last point's value beyond it); "
     "ignored while the mouse drags a point.",
     "outlet 0: `e 50` gives `e.0: float 0.5`"},
    {"int", "X", "The same lookup as `float`, for a whole number.",
     "outlet 0: `e 200` gives `e.0: float 0.8`"},
    {"bang", "",
     "Plays the envelope from its start up to the first sustain point (or the end): first the "
     "start value as a `float` (with `outputmode` 1 inside the list, at time 0), then the rest "
     "as one list of target and time pairs (in `mode` 1 value, time and curve triplets); "
     "`nx.envel` plays every channel in turn.",
     "outlet 1: `e.1: float 0.0`, then `e.1: list 1.0 100.0 0.6 200.0`"},
    {"lineout", "[CHANNEL]",
     "Plays one channel as `bang` does: 0 or nothing the displayed one, 1 to `chans` that "
     "channel; any other number plays nothing.",
     "outlet 1, as `bang`"},
    {"next", "",
     "Plays on from the sustain point where the last playback stopped, up to the next sustain "
     "point or the end; after the end it starts again as `bang`. In `nx.envel` it plays the "
     "displayed channel alone (`setvalue N next` plays channel N on).",
     "outlet 1: `e.1: list 0.0 700.0`"},
    {"quantize_x", "",
     "Moves every point's x to the nearest multiple of `gridstep_x` (at most `domain`); "
     "nothing while `gridstep_x` is 0.",
     ""},
    {"quantize_y", "",
     "Moves every point's y to the nearest multiple of `gridstep_y`, kept within `range`; "
     "nothing while `gridstep_y` is 0.",
     ""},
    {"list", "X Y, or INDEX X Y [CURVE]",
     "Two numbers add a point at X Y; three or four replace point INDEX by a new point at X Y "
     "(flags cleared, curve CURVE or 0), kept within its neighbours when "
     "`constrainpointchanges` is on (0.01 below the next one, or at the previous one when "
     "they lie closer); ignored while the mouse drags a point.",
     ""},
    {"xyc", "X Y CURVE",
     "Adds a point with the curve of the segment that ends at it; any other count reports "
     "\"wrong argument for message xyc\".",
     "console, on a wrong count: `console error e: wrong argument for message xyc`"},
    {"setcurve", "INDEX CURVE",
     "Sets the curve (-0.995 to 0.995) of the segment ending at point INDEX; it shapes the "
     "output in `mode` 1, and a save keeps it in `mode` 0 too, so the box is modified in "
     "either mode.",
     ""},
    {"setrange", "LO HI",
     "Sets `range` to LO HI and rescales every point's y, in every channel, so the shape stays; "
     "ignored unless LO is below HI.",
     ""},
    {"setdomain", "DOMAIN",
     "Sets `domain` and rescales every point's x, in every channel, so the shape stays; "
     "ignored unless DOMAIN is above 0; below 0.01, the attribute's least value, it is 0.01.",
     ""},
    {"clear", "[INDEX...]",
     "Deletes every point, or the points at the given indexes, each counted after the deletions "
     "before it (`clear 0 0` deletes the first two); `autosustain` then applies, as after a "
     "Shift-click.",
     ""},
    {"clearchans", "[CHANNEL...]", "Empties every channel, or the given channels (1-based).", ""},
    {"nth", "INDEX",
     "Sends the y of point INDEX (at single precision); nothing when there is "
     "no such point.",
     "outlet 0: `e nth 2` gives `e.0: float 0.6000000238418579`"},
    {"color", "PALETTE",
     "Resets the colours: a light grey background, white grid, black text and line colour "
     "PALETTE (0 grey, 1 to 15 the host's box colours); other numbers are ignored. It is "
     "not the host's `color` attribute, which stays as it is (`attr e color R G B A` sets "
     "that).",
     ""},
    {"copy", "",
     "Copies the displayed channel's points into the clipboard that every box of "
     "the module shares.",
     ""},
    {"paste", "",
     "Replaces the displayed channel's points by a copy of the clipboard's; "
     "nothing before the first `copy`.",
     ""},
    {"fix", "INDEX FIXED, or INDEX FIXED_X FIXED_Y",
     "Marks point INDEX as fixed (1) or not (0), so the mouse cannot move, delete or re-mark "
     "it; with two marks that differ, FIXED_X 1 keeps its x and FIXED_Y 1 its y when the mouse "
     "drags it.",
     ""},
    {"set", "X0 Y0 [X1 Y1...]",
     "Moves the first points in place to the given positions (clamped to `domain` and "
     "`range`); ignored when the x values decrease.",
     ""},
    {"clearfix", "", "Clears the fixed mark of every point (the x-only and y-only marks stay).",
     ""},
    {"clearsustain", "", "Clears the sustain mark of every point.", ""},
    {"getsustain", "[INDEX]",
     "Reports the sustain marks, one 0 or 1 per point, or INDEX and its mark (nothing when "
     "there is no point INDEX); a word for INDEX reports \"bad argument for message "
     "getsustain\".",
     "outlet 2: `e.2: sustain 0 0 1 0`; `e getsustain 2` gives `e.2: sustain 2 1`"},
    {"getfix", "[INDEX]",
     "Reports the fixed marks as `getsustain` reports sustain marks (a word for INDEX reports "
     "the same \"bad argument for message getsustain\").",
     "outlet 2: `e.2: fix 0 1 0 0` after `fix 1 1`; `e getfix 1` gives `e.2: fix 1 1`"},
    {"add", "X Y [FLAGS]",
     "Adds a point at X Y, kept in order of x; FLAGS sets its marks (1 fixed, 2 sustain, 4 x "
     "fixed, 8 y fixed).",
     ""},
    {"add_with_curve", "X Y FLAGS [CURVE]",
     "Adds a point as `add` does, with its marks and the curve of the segment ending at it.", ""},
    {"done", "",
     "Tells the module that the patch has finished making this box (the host sends it); it "
     "changes nothing a patch sees.",
     ""},
    {"preset", "",
     "Writes the box's lines into the host's preset being stored; `preset store N` of the "
     "runner sends it to every box.",
     ""},
    {"dump", "[NAME]",
     "Sends every point as its own list of x y (in `mode` 1 x y curve), to the named receiver "
     "NAME when given; `nx.envel` dumps every channel in turn (to NAME without the channel "
     "numbers).",
     "outlet 2: `e.2: list 0.0 0.0`, `e.2: list 100.0 1.0`, ... ; `e dump pts` gives "
     "`pts: list 0.0 0.0`, ..."},
    {"listdump", "[NAME]",
     "Sends all points of the channel as one list x1 y1 x2 y2 ... (in `mode` 1 with each curve "
     "after its y), to NAME when given; `nx.envel` sends one list per channel (to NAME "
     "without the channel numbers).",
     "outlet 2: `e.2: list 0.0 0.0 100.0 1.0 300.0 0.6 1000.0 0.0`"},
    {"sustain", "INDEX ON",
     "Marks point INDEX as a sustain point (ON 1) or clears the mark (ON 0); `autosustain` may "
     "move the mark.",
     ""},
    {"setvalue", "CHANNEL MESSAGE...",
     "Sends the rest of the line to channel CHANNEL (1-based), or to every channel from the "
     "last to the first with 0: a number looks a value up, numbers are a `list`, a word names "
     "a message (`setvalue 2 add 0 1`). The words it reaches are `float`, `bang`, `lineout`, "
     "`next`, `list`, `xyc`, `add`, `add_with_curve`, `set`, `clear`, `quantize_x`, "
     "`quantize_y`, `sustain`, `clearsustain`, `fix`, `clearfix`, `getsustain`, `getfix`, "
     "`nth`, `dump`, `listdump`, `copy` and `paste`; any other word, and a CHANNEL beyond "
     "`chans`, does nothing.",
     "as the message, with that channel's number first: `n setvalue 2 0.5` gives `n.4: int 2`, "
     "then `n.0: float 1.0` (channel 2 holding the one point 0 1)"},
    {"target", "CHANNEL",
     "Shows and edits channel CHANNEL (1-based), which the plain messages then address; "
     "a CHANNEL beyond `chans` changes nothing, and the `clear` and point lines of a preset "
     "that follow it are skipped (one console warning names how many); `target 0` reports "
     "\"to address all envels, use setvalue 0\".",
     "console, for 0: `console error n: to address all envels, use setvalue 0`"},
};

} // namespace

// The message name is the whole key, and the class plays no part, so one entry serves every module
// class that registers the word, and its text has to cover their differences, as `bang` does for
// `nx.envel`. Callers therefore check the class first: print_messages turns to host_box_note for a
// host class, and the argument names set up in main.cpp are given for the module's own classes
// alone. The name must be a zero-terminated string, not null, since strcmp reads it. The result
// points into the static table, so it stays valid for the whole run and nobody frees it.
const MessageNote *message_note(const char *message)
{
    // Goes by reference, so that &n is the address of the table's entry and not of a copy that
    // ends with the loop. strcmp compares the bytes up to and including the terminator, so case
    // counts and a prefix is no match: "clearchans" passes the entry `clear` and stops at its own.
    // "nth" fails against fourteen entries, `float` to `clearchans`, and matches the fifteenth.
    // The first match wins, so a second entry with the same name would never be reached. Comparing
    // text rather than addresses lets a caller pass a symbol's name or a plain literal alike.
    for (const MessageNote &n : notes)
        if (std::strcmp(n.message, message) == 0)
            return &n;
    // Null is an ordinary answer that both callers test for. In print_messages it adds "CLASS
    // MESSAGE" to the missing list and leaves the row's note cells empty; print_reference_markdown
    // then returns false, and `hostra info --markdown` names the message on stderr and exits with
    // run_failed. The argument names in main.cpp become an empty string instead, and the run goes
    // on. So a message newly registered by a module class, unless its types hold A_CANT, needs an
    // entry here before the page succeeds again, while an entry that no class registers is simply
    // not printed and raises no complaint.
    return nullptr;
}

} // namespace hostra::tool
