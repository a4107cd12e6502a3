// Restore benchmarks: creating an envel box from a box dictionary holding
// "addpoints" groups (x y flags, in x order as a save writes them), and, for
// the add path, adding the same points by message in ascending and in
// scattered x order.
#include <benchmark/benchmark.h>

#include "bench_host.h"

#include <vector>

namespace {

void BM_RestorePoints(benchmark::State &state)
{
    bench::ensure_host();
    long points = (long)state.range(0);
    std::vector<t_atom> groups;
    groups.reserve((size_t)points * 3);
    for (long i = 0; i < points; i++) {
        groups.push_back(bench::number((double)i));
        groups.push_back(bench::number((i % 10) * 0.1));
        t_atom flags;
        atom_setlong(&flags, 0);
        groups.push_back(flags);
    }
    t_dictionary *d = dictionary_new();
    dictionary_appendfloat(d, gensym("domain"), (double)points);
    dictionary_appendatoms(d, gensym("addpoints"), (long)groups.size(), groups.data());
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
BENCHMARK(BM_RestorePoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Adds points by the "add" message; scattered x visits the list in a fixed
// pseudo-random order (a multiplicative step coprime with the count).
void add_by_message(benchmark::State &state, bool scattered)
{
    bench::ensure_host();
    long points = (long)state.range(0);
    t_symbol *add = gensym("add");
    for (auto _ : state) {
        state.PauseTiming();
        envel_box *x = bench::make_box("envel");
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
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_AddAscending(benchmark::State &state) { add_by_message(state, false); }
BENCHMARK(BM_AddAscending)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddScattered(benchmark::State &state) { add_by_message(state, true); }
BENCHMARK(BM_AddScattered)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
