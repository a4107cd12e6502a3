// Host dispatch benchmarks: a float message sent by name through
// object_method_typed against the same handler called directly (fetched
// once with object_getmethod), on a small envelope so that the dispatch
// itself is a visible share of the cost.
#include <benchmark/benchmark.h>

#include "bench_host.h"

namespace {

envel_box *small_envelope()
{
    envel_box *x = bench::make_box("envel");
    bench::append_points(x, 0, 10, 1000);
    return x;
}

void BM_FloatByName(benchmark::State &state)
{
    envel_box *x = small_envelope();
    t_symbol *sel = gensym("float");
    double at = 0;
    for (auto _ : state) {
        t_atom a = bench::number(at);
        object_method_typed(x, sel, 1, &a, nullptr);
        at = at >= 990 ? 0 : at + 9.7;
    }
    object_free(x);
}
BENCHMARK(BM_FloatByName);

void BM_FloatDirect(benchmark::State &state)
{
    envel_box *x = small_envelope();
    using float_handler = void (*)(envel_box *, double);
    auto handler = (float_handler)(void (*)())object_getmethod(x, gensym("float"));
    if (!handler) {
        state.SkipWithError("no float handler");
        object_free(x);
        return;
    }
    double at = 0;
    for (auto _ : state) {
        t_atom a = bench::number(at);
        benchmark::DoNotOptimize(a);
        handler(x, atom_getfloat(&a));
        at = at >= 990 ? 0 : at + 9.7;
    }
    object_free(x);
}
BENCHMARK(BM_FloatDirect);

} // namespace

BENCHMARK_MAIN();
