// Atoms, console, quit tasks, mutex checks, snprintf_zero and allocation
// failure.
#include "host_fixture.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace host_test;

namespace {

// Exercises the host services that boxes lean on: atom conversion and allocation, console lines,
// quit tasks, bounded text formatting, mutex checks and forced allocation failures. The atom tests
// need no host and compare return values directly. The others use the HostTest fixture, where
// console output and misuse reports are collected in events, and some keep their own counters for
// what callbacks did.
TEST(Atoms, NumericGettersConvert)
{
    struct Case {
        double in;
        t_atom_long expected;
    };
    // Conversion to a long truncates toward zero, so -2.9 gives -2. NaN becomes 0, and values
    // outside the integer range stop at its nearest end instead of overflowing.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<t_atom_long>::max()},
        {-1e300, std::numeric_limits<t_atom_long>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<t_atom_long>::max()},
    };
    for (const Case &c : cases) {
        t_atom a;
        atom_setfloat(&a, c.in);
        EXPECT_EQ(atom_getlong(&a), c.expected) << c.in;
    }
    t_atom a;
    atom_setlong(&a, -5);
    EXPECT_EQ(atom_getfloat(&a), -5.0);
    atom_setsym(&a, gensym("x"));
    EXPECT_EQ(atom_getlong(&a), 0);
    EXPECT_EQ(atom_getfloat(&a), 0.0);
    EXPECT_EQ(atom_getsym(&a), gensym("x"));
    atom_setlong(&a, 1);
    // An atom that holds a number reads as the empty symbol, not as a null pointer.
    EXPECT_EQ(atom_getsym(&a), gensym(""));
    EXPECT_EQ(atom_gettype(nullptr), A_NOTHING);
}

TEST(Atoms, AllocGivesRoomOnlyWhenTheCallerHasNone)
{
    long ac = 0;
    t_atom *av = nullptr;
    char alloc = 0;
    ASSERT_EQ(atom_alloc_array(3, &ac, &av, &alloc), ERR_NONE);
    EXPECT_EQ(ac, 3);
    EXPECT_EQ(alloc, 1);
    t_atom *mine = av;
    ASSERT_EQ(atom_alloc(&ac, &av, &alloc), ERR_NONE); // the caller's buffer stays
    EXPECT_EQ(av, mine);
    EXPECT_EQ(alloc, 0);
    // alloc is 0 after the second call, but the buffer still comes from the first one, so it has
    // to be freed here.
    sysmem_freeptr(av);
}

class System : public HostTest {};

TEST_F(System, ConsoleReportsOneLinePerCallAndCpostByLine)
{
    t_object *box = reinterpret_cast<t_object *>(counted_new(0));
    object_error(box, "bad %s %d", "value", 3);
    object_warn(box, "careful\n");
    object_post(nullptr, "two\nlines");
    cpost("par");
    // cpost holds text back until a newline arrives: "par" and "tial" make one line, and "next "
    // waits for the following call. The object_ functions emit a line per call, dropping a final
    // newline and turning an inner one into a space.
    cpost("tial\nnext ");
    cpost("line\n");
    EXPECT_EQ(events,
              (std::vector<std::string>{"error box: bad value 3", "warn box: careful",
                                        "post: two lines", "post: partial", "post: next line"}));
    object_free(box);
}

std::vector<long> quit_order;
void quit_task(void *arg) { quit_order.push_back(reinterpret_cast<long>(arg)); }

TEST_F(System, QuitTasksRunOnceInOrder)
{
    quit_order.clear();
    quittask_install(hostra::fn_cast<method>(quit_task), reinterpret_cast<void *>(1));
    quittask_install(hostra::fn_cast<method>(quit_task), reinterpret_cast<void *>(2));
    hostra::host_quit(host);
    // The second quit must find no tasks left; otherwise quit_order would read 1, 2, 1, 2.
    hostra::host_quit(host);
    EXPECT_EQ(quit_order, (std::vector<long>{1, 2}));
}

std::atomic<long> quit_runs{0};
void count_quit(void *) { quit_runs.fetch_add(1); }

TEST_F(System, QuitTasksInstalledFromManyThreadsAllRun)
{
    quit_runs = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this] {
            // Each worker makes the fixture's host current before installing, and that host's quit
            // is then expected to run all 8 * 100 = 800 tasks.
            hostra::host_make_current(host);
            for (int i = 0; i < 100; ++i)
                quittask_install(hostra::fn_cast<method>(count_quit), nullptr);
        });
    for (auto &thread : threads)
        thread.join();
    hostra::host_quit(host);
    EXPECT_EQ(quit_runs.load(), 800);
}

TEST_F(System, SnprintfZeroAlwaysEndsTheText)
{
    char buf[6];
    // The result is the number of characters stored, 5 in a buffer of 6, where standard snprintf
    // would return the full length 8.
    EXPECT_EQ(snprintf_zero(buf, sizeof buf, "%s", "abcdefgh"), 5);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(snprintf_zero(buf, sizeof buf, "%d", 42), 2);
    EXPECT_STREQ(buf, "42");
}

TEST_F(System, CheckedMutexReportsMisuseWithoutDeadlock)
{
    if (!hostra::mutexes_checked())
        GTEST_SKIP() << "mutex checks are built into Debug and sanitizer builds";
    t_systhread_mutex m = nullptr;
    ASSERT_EQ(systhread_mutex_new(&m, 0), ERR_NONE);
    // Unlocking a mutex that is not held gives the first event and the repeated lock below gives
    // the second. The refused lock adds nothing to the held count, so one unlock brings it back to
    // 0.
    EXPECT_EQ(systhread_mutex_unlock(m), ERR_GENERIC);
    EXPECT_EQ(systhread_mutex_lock(m), ERR_NONE);
    EXPECT_EQ(systhread_mutex_lock(m), ERR_GENERIC); // would deadlock unchecked
    EXPECT_EQ(hostra::mutexes_held_by_this_thread(), 1);
    EXPECT_EQ(systhread_mutex_unlock(m), ERR_NONE);
    EXPECT_EQ(hostra::mutexes_held_by_this_thread(), 0);
    systhread_mutex_free(m);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].rfind("error: mutex", 0), 0u) << events[0];
    EXPECT_EQ(events[1].rfind("error: mutex", 0), 0u) << events[1];
}

TEST_F(System, TheNthAllocationFails)
{
    // Only the second allocation fails; the third succeeds again without a reset.
    hostra::sysmem_fail_nth(2);
    void *first = object_alloc(counted_class());
    void *second = object_alloc(counted_class());
    void *third = object_alloc(counted_class());
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    object_free(first);
    object_free(third);
}

// Cloning a list fails cleanly at every allocation it makes: NULL, the
// original untouched, and every clone made on the way freed again (the
// sanitizer build checks that nothing leaks).
TEST_F(System, ListCloneFailsCleanlyAtEveryAllocation)
{
    t_linklist *ll = linklist_new();
    for (long v = 0; v < 12; ++v)
        linklist_append(ll, counted_new(v));
    int failures = 0;
    // Each round fails one allocation later than the last. The loop ends when the clone needs
    // fewer than n allocations and so succeeds.
    for (long n = 1;; ++n) {
        counted_frees = 0;
        hostra::sysmem_fail_nth(n);
        t_linklist *copy = linklist_clone(ll);
        // In the last round the nth failure is still unspent, so it is cancelled before anything
        // else can allocate.
        hostra::sysmem_fail_nth(0);
        if (copy) {
            EXPECT_EQ(linklist_getsize(copy), 12);
            object_free(copy);
            break;
        }
        ++failures;
        EXPECT_EQ(linklist_getsize(ll), 12);
        // Bounds the loop in case the clone never succeeds.
        ASSERT_LT(n, 100);
    }
    // The list block, its growth and twelve element clones can each fail.
    EXPECT_GE(failures, 13);
    object_free(ll);
}

} // namespace
