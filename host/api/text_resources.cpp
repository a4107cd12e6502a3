// Releases the font caches at process exit. pango keeps a default font map
// and fontconfig its configuration for the life of the process; both are
// caches, but leak checkers report them. They are released only when no
// font or layout is alive any more, since releasing them under a live
// object would break it.
#include "text_resources.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace hostra {
namespace {

std::atomic<long> g_live{0};

void release_at_exit()
{
    if (g_live.load() != 0)
        return;
    pango_cairo_font_map_set_default(nullptr); // this thread's default map
    cairo_debug_reset_static_data();
#if !defined(_WIN32)
    // fontconfig comes in through pango; looked up rather than linked.
    using fini_fn = void (*)();
    if (void *fini = dlsym(RTLD_DEFAULT, "FcFini"))
        reinterpret_cast<fini_fn>(fini)();
#endif
}

} // namespace

void text_object_created()
{
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(release_at_exit); });
    g_live.fetch_add(1);
}

void text_object_destroyed()
{
    g_live.fetch_sub(1);
}

} // namespace hostra
