// Failure injection for the C++ allocations the host makes inside its C
// calls (container storage): the nth operator new from now throws
// std::bad_alloc. Replaces the global operator new of the test_host program
// (failing_new.cpp); off unless a test turns it on. Main thread.
#pragma once

namespace host_test {

// n >= 1 arms the failure; 0 turns it off.
void new_fail_nth(long n);
// False where the replacement cannot reach the host library (a DLL keeps
// its own operator new).
constexpr bool new_failure_reaches_host()
{
#if defined(_WIN32)
    return false;
#else
    return true;
#endif
}

} // namespace host_test
