// sysmem_*: the host's allocator (malloc underneath) with a failure
// injection counter for tests. Any thread.
#include "api/internal.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Allocations left before the injected failure; 0 when injection is off.
std::atomic<long> allocations_until_failure{0};
std::atomic<unsigned long> failed_allocations{0};

void *counted(void *p)
{
    if (!p)
        failed_allocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

// True when this allocation is the one chosen to fail.
bool injected_failure()
{
    long left = allocations_until_failure.load(std::memory_order_relaxed);
    while (left > 0) {
        if (allocations_until_failure.compare_exchange_weak(left, left - 1))
            return left == 1;
    }
    return false;
}

} // namespace

namespace hostra {

void sysmem_fail_nth(long n) { allocations_until_failure.store(n > 0 ? n : 0); }

unsigned long sysmem_failures() { return failed_allocations.load(std::memory_order_relaxed); }

} // namespace hostra

void *sysmem_newptr(size_t size)
{
    if (injected_failure())
        return counted(nullptr);
    return counted(std::malloc(size ? size : 1));
}

void *sysmem_newptrclear(size_t size)
{
    if (injected_failure())
        return counted(nullptr);
    return counted(std::calloc(1, size ? size : 1));
}

void *sysmem_resizeptr(void *p, size_t size)
{
    if (injected_failure())
        return counted(nullptr);
    return counted(std::realloc(p, size ? size : 1));
}

void sysmem_freeptr(void *p) { std::free(p); }
