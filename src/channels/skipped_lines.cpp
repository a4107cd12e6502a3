// Preset lines for a channel the box does not have. A recall plays a
// stored preset back as messages: `target j`, `clear`, then one point line
// per point. When j names no channel of the box, the `clear` and point
// lines after it are skipped instead of replacing the shown channel, and
// one warning names how many were skipped once the run ends.
#include "model/change_rule.h"

// The states of x->skip.state.
enum { SKIP_NONE, SKIP_ARMED, SKIP_SKIPPING };

// A run goes on over several missing channels in a row (a preset of 5
// channels recalled into 2), so that one warning counts them all.
void envel_skip_after_target(envel_box *x, int channel_exists)
{
    if (channel_exists) {
        envel_skip_end(x);
        return;
    }
    x->skip.state = SKIP_ARMED;
    x->skip.channels++;
}

int envel_skip_clear(envel_box *x)
{
    if (x->skip.state == SKIP_NONE)
        return 0;
    x->skip.state = SKIP_SKIPPING;
    x->skip.lines++;
    return 1;
}

int envel_skip_point_line(envel_box *x)
{
    if (x->skip.state != SKIP_SKIPPING) {
        envel_skip_end(x);
        return 0;
    }
    x->skip.lines++;
    return 1;
}

// Reached by every edit, also on the mouse thread: writes nothing while no
// run is open, which is the only state an edit there can meet.
void envel_skip_end(envel_box *x)
{
    if (x->skip.state == SKIP_NONE && x->skip.channels == 0)
        return;
    long lines = x->skip.lines, channels = x->skip.channels;
    x->skip.state = SKIP_NONE;
    x->skip.lines = x->skip.channels = 0;
    if (lines > 0)
        object_warn(x, "preset: skipped %ld line%s for %ld channel%s this box does not have", lines,
                    lines == 1 ? "" : "s", channels, channels == 1 ? "" : "s");
}
