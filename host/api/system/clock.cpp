// The clock scheduler: clocks belong to the host that was current when they
// were made; the host record keeps the set ones in a short list, scanned for
// the earliest when it advances (a patch holds few clocks at once).
#include "api/internal.h"
#include "api/system/host_record.h"

#include <cmath>
#include <new>

struct t_clock {
    hostra::Host *host;
    void *owner;
    method fn;
    double when;
    uint64_t sequence;
    bool set;
};

namespace hostra {

namespace {

void remove_set(t_clock *c)
{
    std::vector<t_clock *> &set = c->host->clocks_set;
    for (size_t i = 0; i < set.size(); i++)
        if (set[i] == c) {
            set.erase(set.begin() + static_cast<long>(i));
            break;
        }
    c->set = false;
}

// The set clock due first by (when, sequence), or NULL when none is set.
t_clock *earliest(Host *h)
{
    t_clock *first = nullptr;
    for (t_clock *c : h->clocks_set)
        if (!first || c->when < first->when ||
            (c->when == first->when && c->sequence < first->sequence))
            first = c;
    return first;
}

} // namespace

void host_clock_advance(Host *h, double ms)
{
    if (!h)
        return;
    double target = h->clock_now + (std::isfinite(ms) && ms > 0 ? ms : 0);
    while (t_clock *c = earliest(h)) {
        if (c->when > target)
            break;
        if (c->when > h->clock_now)
            h->clock_now = c->when;
        remove_set(c);
        fn_cast<void (*)(void *)>(c->fn)(c->owner);
    }
    h->clock_now = target;
}

double host_clock_now(Host *h) { return h ? h->clock_now : 0; }

bool host_clock_next_due(Host *h, double *ms_from_now)
{
    t_clock *c = h ? earliest(h) : nullptr;
    if (!c)
        return false;
    if (ms_from_now)
        *ms_from_now = c->when > h->clock_now ? c->when - h->clock_now : 0;
    return true;
}

} // namespace hostra

using hostra::Host;

t_clock *clock_new(void *owner, method fn)
{
    t_clock *c = new (std::nothrow) t_clock{&hostra::current(), owner, fn, 0, 0, false};
    return c;
}

void clock_delay(t_clock *c, double ms)
{
    if (!c)
        return;
    Host *h = c->host;
    if (!c->set) {
        try {
            hostra::reserve_one_more(h->clocks_set);
        } catch (const std::bad_alloc &) {
            return;
        }
        h->clocks_set.push_back(c);
        c->set = true;
    }
    c->when = h->clock_now + (std::isfinite(ms) && ms > 0 ? ms : 0);
    c->sequence = h->clock_sequence++;
}

void clock_unset(t_clock *c)
{
    if (c && c->set)
        hostra::remove_set(c);
}

void clock_free(t_clock *c)
{
    clock_unset(c);
    delete c;
}

double scheduler_gettime(void) { return hostra::current().clock_now; }
