// systhread mutexes: plain, non-recursive. Every build counts, per thread,
// the mutexes held (one thread_local increment), so check_no_lock_held can
// catch a lock held across an outlet call, a notification or a redraw.
// With HOSTRA_CHECKED_MUTEX (Debug and sanitizer builds) each mutex also
// knows its owner: relocking a held mutex or unlocking one the thread does
// not hold is reported on the console and refused, instead of deadlocking
// or corrupting the lock.
#include "api/system/host_record.h"

#include <atomic>
#include <mutex>
#include <new>
#include <thread>

struct t_systhread_mutex_impl {
    std::mutex m;
#ifdef HOSTRA_CHECKED_MUTEX
    std::atomic<std::thread::id> owner{};
#endif
};

namespace {

thread_local int held_by_this_thread = 0;

} // namespace

namespace hostra {

int mutexes_held_by_this_thread() { return held_by_this_thread; }

bool mutexes_checked()
{
#ifdef HOSTRA_CHECKED_MUTEX
    return true;
#else
    return false;
#endif
}

void check_no_lock_held(const char *call, t_object *box)
{
    if (held_by_this_thread > 0)
        report_console("error", box, std::string("mutex held across ") + call);
}

} // namespace hostra

t_err systhread_mutex_new(t_systhread_mutex *out, long)
{
    if (!out)
        return ERR_INVALID_PTR;
    void *memory = sysmem_newptr(sizeof(t_systhread_mutex_impl));
    if (!memory)
        return ERR_OUT_OF_MEM;
    *out = new (memory) t_systhread_mutex_impl();
    return ERR_NONE;
}

t_err systhread_mutex_lock(t_systhread_mutex m)
{
    if (!m)
        return ERR_INVALID_PTR;
#ifdef HOSTRA_CHECKED_MUTEX
    if (m->owner.load() == std::this_thread::get_id()) {
        hostra::report_console("error", nullptr, "mutex locked twice by the same thread");
        return ERR_GENERIC;
    }
#endif
    m->m.lock();
#ifdef HOSTRA_CHECKED_MUTEX
    m->owner.store(std::this_thread::get_id());
#endif
    ++held_by_this_thread;
    return ERR_NONE;
}

t_err systhread_mutex_unlock(t_systhread_mutex m)
{
    if (!m)
        return ERR_INVALID_PTR;
#ifdef HOSTRA_CHECKED_MUTEX
    if (m->owner.load() != std::this_thread::get_id()) {
        hostra::report_console("error", nullptr,
                               "mutex unlocked by a thread that does not hold it");
        return ERR_GENERIC;
    }
    m->owner.store(std::thread::id());
#endif
    m->m.unlock();
    --held_by_this_thread;
    return ERR_NONE;
}

t_err systhread_mutex_free(t_systhread_mutex m)
{
    if (!m)
        return ERR_INVALID_PTR;
#ifdef HOSTRA_CHECKED_MUTEX
    if (m->owner.load() != std::thread::id())
        hostra::report_console("error", nullptr, "mutex freed while held");
#endif
    m->~t_systhread_mutex_impl();
    sysmem_freeptr(m);
    return ERR_NONE;
}
