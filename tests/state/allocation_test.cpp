// Each allocation that saving, restoring or exchanging the value makes is
// made to fail in turn: the call then gives all or nothing, and the box
// stays whole.
#include "api/hostra_host.h"
#include "state/state_env.h"

using namespace state_test;

namespace {

// The same three points as a list and as the text of the box's value: domain 1000, range 0 to 1,
// four atoms for each point and the closing symbol. A trailing dot marks a whole float, so "0." is
// a float and the bare "0" a flag word.
const std::vector<Point> example = {{0, 0, 0, 0}, {100, 1, 0, 0.5}, {300, 0.6, 2, -0.3}};
const char *const example_value = "1000. 0. 1. 0. 0. 0 0. 100. 1. 0 0.5 300. 0.6 2 -0.3 curve";

// Runs step with the nth allocation failing, for n = 1, 2, ... until a run
// makes no allocation fail any more (at most limit runs).
template <class Step> void each_failure(Step step, long limit = 64)
{
    // Step returns true once its result is complete, which ends the loop. After a false the next
    // run lets one more allocation through before the failure.
    for (long n = 1; n <= limit; n++) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        hostra::sysmem_fail_nth(n);
        bool done = step();
        // Switched off even when step did not reach the nth allocation, or the failure would hit
        // later code.
        hostra::sysmem_fail_nth(0);
        if (done)
            return;
    }
    // Reached when no run was complete, so a step that can never succeed fails the test instead of
    // looping forever.
    ADD_FAILURE() << "still failing after " << limit << " allocations";
}

} // namespace

TEST(Allocation, GetValueGivesTheWholeListOrTheErrorValue)
{
    for (const char *cls : {"envel", "nx.envel"}) {
        t_object *box = box_new(cls, {{"mode", {1}}});
        fill(box, 0, example);
        bool got = false;
        each_failure([&] {
            long argc = 0;
            t_atom *argv = nullptr;
            t_err err = getvalueof(box, &argc, &argv);
            if (err != ERR_NONE) {
                // A failed call must hand out no array, since the caller would not know to free
                // it.
                EXPECT_EQ(err, ERR_GENERIC);
                EXPECT_EQ(argc, 0);
                EXPECT_EQ(argv, nullptr);
                return false;
            }
            // The nx.envel value puts a header before the block: channel 0 and its 16 atoms, which
            // are 3 for domain and range, 3 points of 4, and the symbol.
            std::string want = std::string(cls[0] == 'n' ? "chan 0 16 " : "") + example_value;
            EXPECT_EQ(text(argc, argv), want);
            sysmem_freeptr(argv);
            got = true;
            return true;
        });
        EXPECT_TRUE(got);
        object_free(box);
    }
}

TEST(Allocation, SetValueAppliesAllOrNothing)
{
    Atoms value = {500., -1., 1., 10., 0.5, 2, 0.25, 20., 1., 0, 0., 30., 0., 4, -0.5, "curve"};
    const std::vector<Point> want = {{10, 0.5, 2, 0.25}, {20, 1, 0, 0}, {30, 0, 4, -0.5}};
    t_object *box = box_new("envel");
    fill(box, 0, {{1, 1, 0, 0}});
    each_failure([&] {
        // The returned error is not looked at; the box's state decides. A failed run must leave
        // the old point, so the next run needs no refill.
        setvalueof(box, value);
        std::vector<Point> now = points(box);
        if (now == want) {
            EXPECT_EQ(rec(box)->attr.domain, 500.f);
            return true;
        }
        EXPECT_EQ(now, (std::vector<Point>{{1, 1, 0, 0}}));
        // Domain and mode are checked with the points, as new points under an old domain would be
        // half a change.
        EXPECT_EQ(rec(box)->attr.domain, 1000.f);
        EXPECT_EQ(rec(box)->attr.mode, 0);
        return false;
    });
    object_free(box);
}

TEST(Allocation, SaveWritesTheWholeEntryOrLeavesItOut)
{
    t_object *box = box_new("envel", {{"mode", {1}}});
    fill(box, 0, example);
    each_failure([&] {
        t_dictionary *d = dictionary_new();
        // The dictionary itself can be the allocation that fails; there is nothing to free then.
        if (!d)
            return false;
        using jsave_fn = void (*)(t_object *, t_dictionary *);
        ((jsave_fn)(void (*)())object_getmethod(box, gensym("jsave")))(box, d);
        // From here on only the result is read, and a failure still pending must not hit the
        // checks.
        hostra::sysmem_fail_nth(0);
        // A missing key is accepted under failure, but a key that is there must hold all three
        // points.
        bool whole = dictionary_hasentry(d, gensym("addpoints_with_curve"));
        if (whole) {
            EXPECT_EQ(text(entry(d, "addpoints_with_curve")),
                      "0. 0. 0 0. 100. 1. 0 0.5 300. 0.6 2 -0.3");
        }
        object_free(d);
        return whole;
    });
    object_free(box);
}

TEST(Allocation, RestoreMakesABoxWithWholeChannelsOrNone)
{
    t_dictionary *d = dictionary_new();
    std::vector<t_atom> array;
    for (int ch = 0; ch < 4; ch++) {
        // Channel ch gets points at x = ch and x = 500, so channel 3 holds 3 and 500.
        t_dictionary *channel = dictionary_of({{"addpoints", {(double)ch, 1., 0, 500., 0.5, 0}}});
        t_atom a;
        atom_setobj(&a, channel);
        array.push_back(a);
    }
    dictionary_appendatoms(d, gensym("chan"), 4, array.data());
    each_failure(
        [&] {
            t_object *box = box_from("nx.envel", d);
            hostra::sysmem_fail_nth(0);
            if (!box)
                return false;
            envel_box *x = rec(box);
            EXPECT_GE(x->envelope.chans, 1);
            EXPECT_LE(x->envelope.chans, 4);
            // Complete means four channels of two points each. Fewer are accepted under failure,
            // as long as the counts stay in bounds and x never falls.
            bool complete = x->envelope.chans == 4;
            for (long ch = 0; ch < x->envelope.chans; ch++) {
                std::vector<Point> got = points(box, ch);
                EXPECT_LE(got.size(), 2u);
                for (size_t i = 1; i < got.size(); i++)
                    EXPECT_LE(got[i - 1].x, got[i].x);
                complete = complete && got.size() == 2;
            }
            object_free(box);
            return complete;
        },
        200);
    // Every run restores from this one dictionary, so it is freed only after the last.
    object_free(d);
}
