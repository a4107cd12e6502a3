// Preset benchmarks: a patch of two nx.envel boxes of 64 channels of 1000
// points with two slots stored (the second after every point moved), a
// blend of the two slots against recalling one, and the most heap the blend
// holds beyond what was there before it (peak_bytes) beside the heap the two
// stored slots take (slot_bytes). The heap is counted by wrapping this
// program's malloc family: every allocation of the host, the module and the
// standard library goes through it.
#include <benchmark/benchmark.h>

#include "bench_host.h"

#include "app/patch.h"
#include "app/presets.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>

extern "C" {
// These glibc entry points reach the real allocator directly; calling malloc or free from the
// wrappers below would recurse without end.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *p);
}

namespace {

// Sum of the usable sizes of the blocks now held. Constant-initialised, so allocations made before
// main already count correctly.
std::atomic<long long> heap_live{0};
// Highest heap_live seen since the last reset; BM_PresetInterp lowers it before each blend.
std::atomic<long long> heap_peak{0};

// Counts the usable size, not the requested one, because free is given no size and must subtract
// the same number.
void heap_add(void *p)
{
    if (!p)
        return;
    long long now = heap_live += (long long)malloc_usable_size(p);
    long long peak = heap_peak.load();
    // A failed exchange reloads peak, so the loop ends when this thread has stored its value or
    // another has stored one at least as high.
    while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
    }
}

// Must run before the block is released, since the size is read from the block itself.
void heap_remove(void *p)
{
    if (p)
        heap_live -= (long long)malloc_usable_size(p);
}

} // namespace

extern "C" void *malloc(size_t size)
{
    void *p = __libc_malloc(size);
    heap_add(p);
    return p;
}

extern "C" void *calloc(size_t count, size_t size)
{
    void *p = __libc_calloc(count, size);
    heap_add(p);
    return p;
}

extern "C" void *realloc(void *p, size_t size)
{
    // Read now, because p may no longer be valid after the call.
    long long before = p ? (long long)malloc_usable_size(p) : 0;
    void *q = __libc_realloc(p, size);
    // A null result for a nonzero size leaves the old block allocated, so the count stands. The
    // old size comes off before the new one goes on, so the peak never shows both blocks of a
    // moving realloc.
    if (q || size == 0) {
        heap_live -= before;
        heap_add(q);
    }
    return q;
}

extern "C" void free(void *p)
{
    heap_remove(p);
    __libc_free(p);
}

extern "C" void *memalign(size_t alignment, size_t size)
{
    void *p = __libc_memalign(alignment, size);
    heap_add(p);
    return p;
}

extern "C" void *aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

extern "C" int posix_memalign(void **out, size_t alignment, size_t size)
{
    // Goes through the wrapper above, which does the counting.
    void *p = memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

namespace {

constexpr long CHANNELS = 64;
constexpr long POINTS = 1000;

struct Scene {
    hostra::app::Patch patch;
    hostra::app::PresetStore presets;
    long long slot_bytes = 0;
};

// Replaces the points of every channel. The x values stay 0 to 999 whatever the shift; only y
// moves: for channel 0, point 0 has y 0.5 with shift 0 and 0.2 with shift 0.3.
void fill(envel_box *x, double shift)
{
    envel_lock(x);
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        t_linklist *list = envel_points(x, ch);
        linklist_clear(list);
        for (long i = 0; i < POINTS; i++) {
            double y = 0.5 + 0.4 * ((i * 37 + ch) % 101) / 101.0 - shift;
            linklist_append(list, envelpair_make_values(1000.0 * i / POINTS, y, 0));
        }
    }
    envel_unlock(x);
    envel_invalidate(x, 0);
}

// Built on the first call, then shared by both benchmarks and never freed.
Scene &scene()
{
    static Scene *s = [] {
        bench::ensure_host();
        auto *made = new Scene;
        hostra::app::BoxSetup setup;
        t_atom chans;
        atom_setlong(&chans, CHANNELS);
        std::vector<envel_box *> boxes;
        for (int b = 0; b < 2; b++) {
            hostra::app::PatchBox *box = nullptr;
            made->patch.create("n" + std::to_string(b), gensym("nx.envel"), setup, &box);
            // Set before fill runs, which loops over the channel count the box has by then.
            object_attr_setvalueof(box->object, gensym("chans"), 1, &chans);
            boxes.push_back((envel_box *)box->object);
        }
        for (envel_box *x : boxes)
            fill(x, 0);
        long long before_first = heap_live.load();
        made->presets.store(made->patch, 1);
        long long first = heap_live.load() - before_first;
        for (envel_box *x : boxes)
            fill(x, 0.3);
        // Sampled again after the refill, so slot_bytes holds only what the two store calls left
        // allocated.
        long long before_second = heap_live.load();
        made->presets.store(made->patch, 2);
        made->slot_bytes = first + heap_live.load() - before_second;
        return made;
    }();
    return *s;
}

void BM_PresetInterp(benchmark::State &state)
{
    Scene &s = scene();
    long long most = 0;
    double t = 0.25;
    for (auto _ : state) {
        long long before = heap_live.load();
        // Starting the peak at the current level makes the difference below the growth during this
        // blend alone.
        heap_peak = before;
        s.presets.interp(s.patch, 1, 2, t);
        most = std::max(most, heap_peak.load() - before);
        t = 1 - t; // 0.25 and 0.75 in turn
    }
    state.counters["peak_bytes"] = double(most);
    state.counters["slot_bytes"] = double(s.slot_bytes);
}
BENCHMARK(BM_PresetInterp)->Unit(benchmark::kMillisecond);

void BM_PresetRecall(benchmark::State &state)
{
    Scene &s = scene();
    long slot = 1;
    for (auto _ : state) {
        s.presets.recall(s.patch, slot);
        // Alternates 1 and 2, so successive recalls always bring in the other slot's y values.
        slot = 3 - slot;
    }
}
BENCHMARK(BM_PresetRecall)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
