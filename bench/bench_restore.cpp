// Restore benchmarks: creating an envel box from a box dictionary holding
// "addpoints" groups (x y flags), as a patch load does: in x order as a save
// writes them, under each autosustain value, and in random order (a list
// that "set" left out of order saves so); and, for the add path, adding the
// same points by message in ascending and in scattered x order; and, as the
// floor of a restore, reading the same groups into a plain vector.
#include <benchmark/benchmark.h>

#include "bench_host.h"

#include <math.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A recorded envelope of n points over x 0 .. n: a smooth swell, one sustain
// mark two thirds in, every group x y flags as a save writes it; shuffled
// when the list was saved out of order.
t_dictionary *saved_box(long n, long autosustain, bool shuffled)
{
    std::vector<long> order((size_t)n);
    for (long i = 0; i < n; i++) {
        order[(size_t)i] = i;
    }
    if (shuffled) {
        std::mt19937 rng(20);
        std::shuffle(order.begin(), order.end(), rng);
    }
    std::vector<t_atom> groups;
    groups.reserve((size_t)n * 3);
    for (long i : order) {
        groups.push_back(bench::number((double)i));
        groups.push_back(bench::number(0.5 + 0.45 * sin(6.0 * i / (double)n)));
        t_atom flags;
        atom_setlong(&flags, i == 2 * n / 3 ? ENVEL_SUSTAIN : 0);
        groups.push_back(flags);
    }
    t_dictionary *d = dictionary_new();
    dictionary_appendfloat(d, gensym("domain"), (double)n);
    dictionary_appendlong(d, gensym("autosustain"), autosustain);
    dictionary_appendatoms(d, gensym("addpoints"), (long)groups.size(), groups.data());
    return d;
}

void restore(benchmark::State &state, long autosustain, bool shuffled)
{
    bench::ensure_host();
    long points = (long)state.range(0);
    t_dictionary *d = saved_box(points, autosustain, shuffled);
    for (auto _ : state) {
        envel_box *x = bench::make_box("envel", d);
        benchmark::DoNotOptimize(x);
        state.PauseTiming();
        if (!x || linklist_getsize(envel_points(x, 0)) != points) {
            state.SkipWithError("restore lost points");
        }
        object_free(x);
        state.ResumeTiming();
    }
    object_free(d);
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_RestorePoints(benchmark::State &state) { restore(state, 0, false); }

// The least a restore can do: read every group of the same dictionary into
// a vector of x, y and flags.
void BM_BareVectorFill(benchmark::State &state)
{
    bench::ensure_host();
    long points = (long)state.range(0);
    t_dictionary *d = saved_box(points, 0, false);
    struct Point {
        double x, y;
        long flags;
    };
    for (auto _ : state) {
        long argc = 0;
        t_atom *argv = nullptr;
        dictionary_getatoms(d, gensym("addpoints"), &argc, &argv);
        std::vector<Point> kept;
        for (long i = 0; i + 2 < argc; i += 3) {
            kept.push_back({atom_getfloat(argv + i), atom_getfloat(argv + i + 1),
                            (long)atom_getlong(argv + i + 2)});
        }
        benchmark::DoNotOptimize(kept.data());
    }
    object_free(d);
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_BareVectorFill)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestorePoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RestoreNextToLastSustain(benchmark::State &state) { restore(state, 1, false); }
BENCHMARK(BM_RestoreNextToLastSustain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RestoreAnySingleSustain(benchmark::State &state) { restore(state, 2, false); }
BENCHMARK(BM_RestoreAnySingleSustain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RestoreShuffled(benchmark::State &state) { restore(state, 0, true); }
BENCHMARK(BM_RestoreShuffled)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RestoreShuffledNextToLastSustain(benchmark::State &state) { restore(state, 1, true); }
BENCHMARK(BM_RestoreShuffledNextToLastSustain)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Adds points by the "add" message, as a preset recall does; scattered x
// visits the list in a fixed pseudo-random order (a multiplicative step
// coprime with the count).
void add_by_message(benchmark::State &state, bool scattered, long autosustain = 0)
{
    bench::ensure_host();
    long points = (long)state.range(0);
    t_symbol *add = gensym("add");
    t_dictionary *d = dictionary_new();
    dictionary_appendlong(d, gensym("autosustain"), autosustain);
    for (auto _ : state) {
        state.PauseTiming();
        envel_box *x = bench::make_box("envel", d);
        state.ResumeTiming();
        for (long i = 0; i < points; i++) {
            long k = scattered ? (long)(((long long)i * 7919) % points) : i;
            t_atom a[2] = {bench::number((double)k), bench::number(0.5)};
            object_method_typed(x, add, 2, a, nullptr);
        }
        state.PauseTiming();
        object_free(x);
        state.ResumeTiming();
    }
    object_free(d);
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_AddAscending(benchmark::State &state) { add_by_message(state, false); }
BENCHMARK(BM_AddAscending)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddScattered(benchmark::State &state) { add_by_message(state, true); }
BENCHMARK(BM_AddScattered)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddAscendingNextToLastSustain(benchmark::State &state) { add_by_message(state, false, 1); }
BENCHMARK(BM_AddAscendingNextToLastSustain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
