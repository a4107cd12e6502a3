// The runner driven from a string: script errors with their line numbers and
// exit statuses, and named receivers, which are the runner's own objects.
#include "app/runner.h"

#include "app_env.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// What a finished script leaves behind: its exit status and the full text of both streams.
struct ScriptRun {
    int status;
    std::string out, err;
};

// Runs one script in a new runner on the shared host, so boxes and receivers from one call do not
// reach the next. The file argument is the name that error lines print.
ScriptRun run_script(const std::string &script, const std::string &file = "t.hostra")
{
    std::ostringstream out, err;
    // Declared outside the block so that it outlives the runner. The runner is destroyed before
    // the streams are read, so anything written during its teardown is in the returned text too.
    int status;
    {
        hostra::app::Runner runner(app_test::host(), out, err);
        std::istringstream in(script);
        status = runner.run(in, file);
    }
    return {status, out.str(), err.str()};
}

} // namespace

TEST(Runner, ScriptErrorsStopWithTheLineNumberAndStatusTwo)
{
    struct Case {
        const char *script;
        const char *err;
    } cases[] = {
        {"# comment\n\nfrobnicate 1\n", "error t.hostra:3: unknown command or box frobnicate\n"},
        {"receive x\nsend x set \"open\n", "error t.hostra:2: unterminated quote\n"},
        {"new e nosuchclass\n", "error t.hostra:1: unknown class nosuchclass\n"},
        {"new e\n",
         "error t.hostra:1: missing arguments: new NAME CLASS [ARGS...] [@ATTR VALUES...]\n"},
        {"attr nobody domain\n", "error t.hostra:1: unknown box nobody\n"},
        {"connect a 0 b\n", "error t.hostra:1: unknown box a\n"},
        {"new quit envel\n", "error t.hostra:1: bad box name quit\n"},
        {"new bo\xffx envel\n", "error t.hostra:1: bad box name bo\\xffx: not UTF-8 text, which "
                                 "a patch file cannot hold\n"},
        {"events maybe\n", "error t.hostra:1: events wants on or off, got maybe\n"},
        {"preset frob 1\n",
         "error t.hostra:1: preset wants store, recall, interp or multi, got frob\n"},
        // Modifier names joined by '+' with no empty part.
        {"new e envel\nmouse e move 1 1 cmd+\n", "error t.hostra:2: bad modifiers cmd+\n"},
        {"new e envel\nmouse e move 1 1 +shift\n", "error t.hostra:2: bad modifiers +shift\n"},
        {"new e envel\nmouse e move 1 1 cmd++alt\n", "error t.hostra:2: bad modifiers cmd++alt\n"},
        {"new e envel\nmouse e move 1 1 meta\n", "error t.hostra:2: bad modifiers meta\n"},
        {"new e envel\nmouse e move 1 1 1.5\n", "error t.hostra:2: bad modifiers \"1.5\"\n"},
    };
    for (const Case &c : cases) {
        ScriptRun r = run_script(c.script);
        EXPECT_EQ(r.status, hostra::app::run_script_error) << c.script;
        // The whole stream is compared, so a second message after the first would fail the row.
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

// A command with a fixed number of words refuses any word past them before it
// does anything, naming the command (and its verb for preset and param).
TEST(Runner, ExtraWordsAfterAFixedCommandAreAScriptError)
{
    // The command field is what the message must begin with after the line number: "connect" for a
    // plain command, but "preset store" where a verb follows.
    struct Case {
        const char *line;
        const char *command;
    } cases[] = {
        {"connect e 0 f 1.5", "connect"},
        {"free e x", "free"},
        {"events on off", "events"},
        {"receive a b", "receive"},
        {"resize e 10 10 10", "resize"},
        {"assist e outlet 1 2", "assist"},
        {"paint e a.png b", "paint"},
        {"preset store 1 2", "preset store"},
        {"preset recall 1 2", "preset recall"},
        {"preset interp 1 2 0.5 9", "preset interp"},
        {"param get e x", "param get"},
        {"copy e x", "copy"},
        {"paste e x", "paste"},
        {"save a.json b", "save"},
        {"load a.json b", "load"},
        {"quit now", "quit"},
        {"info all", "info"},
        {"inspect e x", "inspect"},
        {"mouse e down 1 2 shift extra", "mouse"},
        {"mouse e delta 1 2 shift extra", "mouse"},
    };
    for (const Case &c : cases) {
        // The box exists and the runner's own receiver is bound, so only the
        // extra word can make the line fail; nothing of it may run.
        std::string script =
            std::string("new e envel\nnew f envel\nreceive a\n") + c.line + "\nsend a bang\n";
        ScriptRun r = run_script(script);
        EXPECT_EQ(r.status, hostra::app::run_script_error) << c.line;
        EXPECT_EQ(r.err, std::string("error t.hostra:4: ") + c.command + ": too many words\n")
            << c.line;
        EXPECT_EQ(r.out, "") << c.line;
    }
}

// Commands that take open-ended atoms keep taking them.
TEST(Runner, OpenEndedCommandsTakeAnyNumberOfAtoms)
{
    // With values attr sets the range, and without them it prints it, which is where the first
    // output line comes from. The numbers typed as 0 2 come back as 0.0 2.0.
    ScriptRun r = run_script("new e envel 100 @domain 2000\n"
                             "e list 0 0 100 1 200 0.5\n"
                             "attr e range 0 2\n"
                             "attr e range\n"
                             "receive a\n"
                             "send a set 1 2 3 4 5\n"
                             "param set e 0 0 50 1\n"
                             "preset store 1\n"
                             "preset store 2\n"
                             "preset multi 1 1 0.5 2 0.5\n");
    // The refused parameter value is a console message, which goes to the output stream and does
    // not end the script. The preset lines after it still run, and the status stays 0.
    EXPECT_EQ(r.status, 0) << r.err;
    // The parameter value's domain of 0 is refused, and says so.
    EXPECT_EQ(r.out, "e range = 0.0 2.0\n"
                     "a: set 1 2 3 4 5\n"
                     "console error e: setvalueof: value refused, the domain is not above 0\n");
}

TEST(Runner, ErrorLinesNameTheScriptAsGiven)
{
    // The name is printed as given, with its directories; a lone "-" below is shown as stdin.
    ScriptRun r = run_script("bogus\n", "/some/dir/demo.hostra");
    EXPECT_EQ(r.err, "error /some/dir/demo.hostra:1: unknown command or box bogus\n");
    r = run_script("bogus\n", "demo.hostra");
    EXPECT_EQ(r.err, "error demo.hostra:1: unknown command or box bogus\n");
    r = run_script("bogus\n", "-");
    EXPECT_EQ(r.err, "error stdin:1: unknown command or box bogus\n");
}

TEST(Runner, NamedReceiversPrintWhatTheyAreSent)
{
    // What is sent decides the printed form: a whole number is an int, one with a decimal point a
    // float, several numbers a list, and a leading word is the message name. The quoted "12" stays
    // text and is printed with its quotes, apart from the number 12.
    ScriptRun r = run_script("receive out\n"
                             "send out bang\n"
                             "send out 250\n"
                             "send out 2.5\n"
                             "send out 1 2 3\n"
                             "send out set \"two words\" 12 \"12\"\n"
                             "send nobody bang\n"
                             "quit\n"
                             "bogus line after quit\n");
    // quit ends the run with status 0 before the bogus line is read; otherwise that line would
    // give a script error. The send to an unbound name is reported on the output stream and does
    // not stop the script.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "out: bang\n"
                     "out: int 250\n"
                     "out: float 2.5\n"
                     "out: list 1 2 3\n"
                     "out: set \"two words\" 12 \"12\"\n"
                     "console error send: nothing is bound to nobody\n");
    EXPECT_EQ(r.err, "");
}

TEST(Runner, ModifierNamesAndNumbersAreAccepted)
{
    // Modifiers may be names joined by + or one whole number. The check is that such lines are
    // accepted, not what they do to the box.
    ScriptRun r = run_script("new e envel\n"
                             "mouse e move 1 1 cmd+shift+ctrl+alt\n"
                             "mouse e move 1 1 shift\n"
                             "mouse e move 1 1 15\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Runner, AMissingPresetSlotIsReportedOncePerSlot)
{
    // Slot 1 is the one stored, so the three blends miss slot 7 twice, then 8, then 8 and 9.
    ScriptRun r = run_script("new e envel\n"
                             "preset store 1\n"
                             "preset interp 7 7 0.5\n"
                             "preset interp 1 8 0.5\n"
                             "preset interp 8 9 0.5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Slot 7 is named twice in one command but reported once. Slot 8 appears twice because the
    // second command that asks for it reports it again.
    EXPECT_EQ(r.out, "console error preset: no preset in slot 7\n"
                     "console error preset: no preset in slot 8\n"
                     "console error preset: no preset in slot 8\n"
                     "console error preset: no preset in slot 9\n");
}

// A slot written by hand without the domain, range and mode lines that close
// a stored one cannot be blended: both blends say so, naming the slot, and a
// stored slot beside it says nothing.
TEST(Runner, ABlendOfASlotWithoutItsClosingLinesWarnsNamingTheSlot)
{
    // The runner is built here and not through run_script, because the test has to place a preset
    // between two scripts. Box e and slot 1 from the first run must still be there for the second.
    std::ostringstream out, err;
    hostra::app::Runner runner(app_test::host(), out, err);
    std::istringstream make("new e envel\ne add 0 0\ne add 1000 1\npreset store 1\n");
    ASSERT_EQ(runner.run(make, "t.hostra"), 0) << err.str();
    // Builds one preset line from a message name and its atoms. The vector is taken by value and
    // moved into the line.
    auto line = [](const char *message, std::vector<t_atom> args) {
        return hostra::app::PresetLine{gensym(message), std::move(args)};
    };
    t_atom zero, one, thousand;
    atom_setlong(&zero, 0);
    atom_setlong(&one, 1);
    atom_setlong(&thousand, 1000);
    // An entry for box e in the form of a stored one, but ending after its points: clear, then add
    // 0 1 0 and add 1000 0 0, with no domain, range or mode lines to follow.
    hostra::app::PresetEntry entry;
    entry.box_name = "e";
    entry.class_name = gensym("envel");
    entry.lines = {line("clear", {}), line("add", {zero, one, zero}),
                   line("add", {thousand, zero, zero})};
    // Put straight into slot 2, since preset store would write the closing lines as well.
    runner.presets().set(2, {entry});

    // The first two commands blend slot 1 with slot 2 and should warn. The third blends slot 1
    // with itself and should stay silent.
    std::istringstream blend("preset interp 1 2 0.5\npreset multi 1 1 0.5 2 0.5\n"
                             "preset interp 1 1 0.5\n");
    EXPECT_EQ(runner.run(blend, "t.hostra"), 0) << err.str();
    const char *warning = "console warn e: preset slot 2 cannot be blended: its lines for e do "
                          "not end with domain, range and mode\n";
    // Exactly two warnings, one for interp and one for multi. A third would mean the stored slot
    // had been refused as well. Status 0 above shows that a blend that cannot be made does not end
    // the script.
    EXPECT_EQ(out.str(), std::string(warning) + warning);
}
