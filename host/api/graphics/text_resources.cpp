// Counts live fonts and layouts. pango keeps a default font map and
// fontconfig its configuration for the life of the process; they are
// caches, deliberately not torn down at exit: pango initialises fontconfig
// on a thread of its own, and tearing the caches down while that thread may
// still hold them aborts inside cairo. Leak checkers are told about them in
// tests/lsan.supp instead.
#include "api/graphics/text_resources.h"

#include <atomic>

namespace hostra {
namespace {

std::atomic<long> g_live{0};

} // namespace

void text_object_created() { g_live.fetch_add(1); }

void text_object_destroyed() { g_live.fetch_sub(1); }

} // namespace hostra
