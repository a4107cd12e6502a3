// The `wait` command: advances the host's clock, so a script sees what
// timed boxes send at each moment, the same on every run.
#include "runner.h"

#include <cmath>

namespace hostra::app {

void Runner::cmd_wait(const ScriptLine &line)
{
    need(line, 2, 2, "wait MS");
    double ms = number_arg(line, 1, "the time");
    if (!(ms >= 0) || !std::isfinite(ms))
        throw CommandError{run_script_error, "wait wants a time of 0 or more ms"};
    host_clock_advance(host_, ms);
}

} // namespace hostra::app
