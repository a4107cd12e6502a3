// The test program's global operator new and delete: malloc and free, with
// the injected failure of failing_new.h. Every form is replaced so that
// allocation and release always pair up (the sanitizer build checks this).
#include "failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations_until_failure{0};

bool injected_failure()
{
    long left = allocations_until_failure.load(std::memory_order_relaxed);
    while (left > 0) {
        if (allocations_until_failure.compare_exchange_weak(left, left - 1))
            return left == 1;
    }
    return false;
}

void *allocate(std::size_t size) noexcept
{
    if (injected_failure())
        return nullptr;
    return std::malloc(size ? size : 1);
}

} // namespace

namespace host_test {

void new_fail_nth(long n) { allocations_until_failure.store(n > 0 ? n : 0); }

} // namespace host_test

void *operator new(std::size_t size)
{
    if (void *p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
