// The ramp under `wait` plays what an envelope's bang and next send: at each
// tick its value is the envelope's own lookup at that time, within single
// precision, in line mode and with both curve formulas.
#include "boxes_env.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Values printed for outlet `prefix` ("r.0: float " ...), in order.
std::vector<double> values_of(const std::string &out, const std::string &prefix)
{
    std::vector<double> values;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0)
            values.push_back(std::strtod(line.c_str() + prefix.size(), nullptr));
    return values;
}

// Script lines that wait through one playback from envelope time `from` to
// `to` in ticks of 20 ms (and the end), asking the envelope's lookup at
// each tick's time.
std::string wait_and_look_up(double from, double to)
{
    std::string lines;
    double now = from;
    for (double tick = from + 20; now < to; tick += 20) {
        double at = tick < to ? tick : to;
        lines += "wait " + std::to_string(at - now) + "\ne " + std::to_string(at) + "\n";
        now = at;
    }
    return lines;
}

struct Case {
    const char *name;
    const char *setup; // envel attributes and points; sustain at 410
    const char *ramp_attrs;
};

TEST(RampUnderWait, MatchesTheEnvelopesLookupAtEveryTickOfBangThenNext)
{
    const Case cases[] = {
        {"line",
         "new e envel @domain 1000\n"
         "e add 0 0.1\ne add 130 1\ne add 410 0.6\ne add 1000 0\n",
         ""},
        {"rate curves",
         "new e envel @domain 1000 @mode 1\n"
         "e xyc 0 0.1 0\ne xyc 130 1 0.5\ne xyc 410 0.6 -0.7\ne xyc 1000 0 0.3\n",
         "@mode 1"},
        {"classic curves",
         "new e envel @domain 1000 @mode 1 @classic_curve 1\n"
         "e xyc 0 0.1 0\ne xyc 130 1 0.5\ne xyc 410 0.6 -0.7\ne xyc 1000 0 0.3\n",
         "@mode 1 @classic_curve 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = std::string(c.setup) + "e sustain 2 1\nnew r ramp " + c.ramp_attrs +
                             "\nconnect e 1 r\ne bang\ne 0\n" + wait_and_look_up(0, 410) +
                             "e next\n" + wait_and_look_up(410, 1000);
        boxes_test::ScriptRun run = boxes_test::run_script(script);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<double> ramp = values_of(run.out, "r.0: float ");
        std::vector<double> lookup = values_of(run.out, "e.0: float ");
        // A tick every 20 ms to 400, the end at 410, then 29 ticks and the end.
        ASSERT_EQ(lookup.size(), 1u + 21 + 30);
        ASSERT_EQ(ramp.size(), lookup.size()) << run.out;
        for (size_t i = 0; i < ramp.size(); i++)
            EXPECT_NEAR(ramp[i], lookup[i], 4 * FLT_EPSILON * std::fmax(1, std::fabs(lookup[i])))
                << "tick " << i;
    }
}

TEST(RampUnderWait, ANewListReplacesTheRestFromTheValueReached)
{
    boxes_test::ScriptRun run = boxes_test::run_script("new r ramp\n"
                                                       "r 0\n"
                                                       "r 1 100 0 100\n"
                                                       "wait 50\n"
                                                       "r 0.1 10\n"
                                                       "wait 40\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // 0 jumps; 0.2 and 0.4 at 20 and 40 ms; from 0.5 at 50 ms down to 0.1
    // in 10 ms, which ends at 60 ms on its own tick; nothing after.
    EXPECT_EQ(run.out, "r.0: float 0.0\n"
                       "r.0: float 0.2\n"
                       "r.0: float 0.4\n"
                       "r.0: float 0.1\n");
}

} // namespace
