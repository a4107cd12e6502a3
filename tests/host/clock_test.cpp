// The host's clock: clocks fire in time order (those set for one moment in
// the order they were set) while the time advances, see their own moment as
// the present, may set themselves again within the same step, and never fire
// once unset or freed.
#include "host_fixture.h"

#include <string>
#include <vector>

namespace {

struct Ticker {
    std::string name;
    std::vector<std::string> *log;
    t_clock *clock = nullptr;
    double again = 0; // when non-zero, sets itself this far again on firing
    int times = 0;
};

void ticker_fire(Ticker *t)
{
    t->log->push_back(t->name + "@" + std::to_string((long)scheduler_gettime()));
    t->times++;
    if (t->again > 0 && t->times < 4)
        clock_delay(t->clock, t->again);
}

Ticker *ticker(std::vector<Ticker> &all, const std::string &name, std::vector<std::string> *log)
{
    all.push_back({name, log});
    return &all.back();
}

using ClockTest = host_test::HostTest;

TEST_F(ClockTest, FiresInTimeOrderAndInSettingOrderForOneMoment)
{
    std::vector<std::string> log;
    std::vector<Ticker> all;
    all.reserve(4);
    Ticker *a = ticker(all, "a", &log), *b = ticker(all, "b", &log), *c = ticker(all, "c", &log);
    for (Ticker *t : {a, b, c})
        t->clock = clock_new(t, hostra::fn_cast<method>(ticker_fire));
    clock_delay(a->clock, 30);
    clock_delay(b->clock, 10);
    clock_delay(c->clock, 30);
    // Set again: b's first setting is replaced.
    clock_delay(b->clock, 20);
    double due = -1;
    ASSERT_TRUE(hostra::host_clock_next_due(host, &due));
    EXPECT_EQ(due, 20);
    hostra::host_clock_advance(host, 25);
    EXPECT_EQ(log, (std::vector<std::string>{"b@20"}));
    EXPECT_EQ(hostra::host_clock_now(host), 25);
    hostra::host_clock_advance(host, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"b@20", "a@30", "c@30"}));
    EXPECT_FALSE(hostra::host_clock_next_due(host, &due));
    for (Ticker *t : {a, b, c})
        clock_free(t->clock);
}

TEST_F(ClockTest, AClockSetWhileFiringFiresAgainInsideTheSameStep)
{
    std::vector<std::string> log;
    std::vector<Ticker> all;
    Ticker *t = ticker(all, "t", &log);
    t->clock = clock_new(t, hostra::fn_cast<method>(ticker_fire));
    t->again = 20;
    clock_delay(t->clock, 20);
    hostra::host_clock_advance(host, 70);
    EXPECT_EQ(log, (std::vector<std::string>{"t@20", "t@40", "t@60"}));
    hostra::host_clock_advance(host, 100);
    EXPECT_EQ(log.back(), "t@80");
    EXPECT_EQ(log.size(), 4u);
    clock_free(t->clock);
}

TEST_F(ClockTest, UnsetAndFreedClocksNeverFire)
{
    std::vector<std::string> log;
    std::vector<Ticker> all;
    all.reserve(2);
    Ticker *a = ticker(all, "a", &log), *b = ticker(all, "b", &log);
    a->clock = clock_new(a, hostra::fn_cast<method>(ticker_fire));
    b->clock = clock_new(b, hostra::fn_cast<method>(ticker_fire));
    clock_delay(a->clock, 10);
    clock_delay(b->clock, 10);
    clock_unset(a->clock);
    clock_free(b->clock);
    // A negative, NaN or zero step fires only what is due now; a negative
    // delay is due at once.
    clock_delay(a->clock, -5);
    hostra::host_clock_advance(host, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0"}));
    hostra::host_clock_advance(host, 50);
    EXPECT_EQ(log.size(), 1u);
    clock_free(a->clock);
    // NULL is ignored everywhere.
    clock_delay(nullptr, 1);
    clock_unset(nullptr);
    clock_free(nullptr);
}

} // namespace
