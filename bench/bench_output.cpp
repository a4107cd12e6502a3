// Output benchmarks: the float lookup through the host's dispatch by name
// for envelopes of 10 to 100000 points, at evenly spaced x and at uneven x
// (x = n (i / n)^3, crowded at the start as a recording of an attack is),
// beside a bare std::upper_bound over the same x with the segment formula;
// bang playback of 10000 points into an outlet that goes nowhere, and, as
// the baseline for ratios, copying the same atoms into such an outlet.
#include <benchmark/benchmark.h>

#include "bench_host.h"
#include "output/segment.h"

#include <algorithm>
#include <vector>

namespace {

// Point i of n: at x = i, or at n (i / n)^3 on uneven x.
double point_x(long i, long n, bool uneven)
{
    double t = (double)i / (double)n;
    return uneven ? n * t * t * t : (double)i;
}

// An envel box holding `points` points at point_x in curve mode with the
// classic formula, so every lookup evaluates a curved segment.
envel_box *make_envelope(long points, bool uneven = false)
{
    t_dictionary *d = dictionary_new();
    dictionary_appendlong(d, gensym("mode"), 1);
    dictionary_appendlong(d, gensym("classic_curve"), 1);
    dictionary_appendfloat(d, gensym("domain"), (double)points);
    envel_box *x = bench::make_box("envel", d);
    object_free(d);
    // Appended directly: adding by message sorts each point in from the
    // front, which would make setting up 100000 points quadratic.
    envel_lock(x);
    t_linklist *list = envel_points(x, 0);
    for (long i = 0; i < points; i++) {
        linklist_append(list,
                        envelpair_make_values(point_x(i, points, uneven), (i % 10) * 0.1, 0.5));
    }
    envel_unlock(x);
    return x;
}

// Looks up x values stepping through 0 .. points in 97 strides (every
// segment visited in turn, none twice running), then frees x.
void lookup_across(benchmark::State &state, envel_box *x, long points)
{
    t_symbol *sel = gensym("float");
    double at = 0;
    double step = points / 97.0;
    for (auto _ : state) {
        t_atom a = bench::number(at);
        object_method_typed(x, sel, 1, &a, nullptr);
        at += step;
        if (at >= points) {
            at -= points;
        }
    }
    state.SetItemsProcessed(state.iterations());
    object_free(x);
}

void BM_Lookup(benchmark::State &state)
{
    long points = (long)state.range(0);
    lookup_across(state, make_envelope(points), points);
}
BENCHMARK(BM_Lookup)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_LookupUneven(benchmark::State &state)
{
    long points = (long)state.range(0);
    lookup_across(state, make_envelope(points, true), points);
}
BENCHMARK(BM_LookupUneven)->Arg(10)->Arg(100000);

// The least a lookup can cost: std::upper_bound over the x values held in
// one vector, then the classic formula on the segment found, at the same x
// values as lookup_across.
void bare_lookup(benchmark::State &state, bool uneven)
{
    long points = (long)state.range(0);
    std::vector<double> xs, ys;
    for (long i = 0; i < points; i++) {
        xs.push_back(point_x(i, points, uneven));
        ys.push_back((i % 10) * 0.1);
    }
    double at = 0;
    double step = points / 97.0;
    for (auto _ : state) {
        size_t j = (size_t)(std::upper_bound(xs.begin(), xs.end(), at) - xs.begin());
        double y = j == 0           ? ys.front()
                   : j == xs.size() ? ys.back()
                                    : segment_classic(xs[j - 1], ys[j - 1], xs[j], ys[j], 0.5, at);
        benchmark::DoNotOptimize(y);
        at += step;
        if (at >= points) {
            at -= points;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BareLookup(benchmark::State &state) { bare_lookup(state, false); }
BENCHMARK(BM_BareLookup)->Arg(100000);

void BM_BareLookupUneven(benchmark::State &state) { bare_lookup(state, true); }
BENCHMARK(BM_BareLookupUneven)->Arg(100000);

// The same lookup on channel 1 of a two-channel nx.envel whose channel 2 a
// "set" left out of x order, as a patch that reshapes one channel by pairs
// does: the order of one channel must not slow the others.
void BM_LookupBesideDisordered(benchmark::State &state)
{
    long points = (long)state.range(0);
    t_dictionary *d = dictionary_new();
    dictionary_appendlong(d, gensym("chans"), 2);
    dictionary_appendfloat(d, gensym("domain"), (double)points);
    envel_box *x = bench::make_box("nx.envel", d);
    object_free(d);
    bench::append_points(x, 0, points, (double)points);
    bench::append_points(x, 1, 10, (double)points);
    t_atom disorder[4] = {bench::number(2), bench::number(0.5), bench::number(points * 0.9),
                          bench::number(0.5)};
    t_atom setvalue[6];
    atom_setlong(setvalue, 2);
    atom_setsym(setvalue + 1, gensym("set"));
    for (int k = 0; k < 4; k++) {
        setvalue[2 + k] = disorder[k];
    }
    object_method_typed(x, gensym("setvalue"), 6, setvalue, nullptr);
    if (x->envelope.channels[1].ordered || !x->envelope.channels[0].ordered) {
        state.SkipWithError("channel 2 should be out of order, channel 1 in order");
    }
    lookup_across(state, x, points);
}
BENCHMARK(BM_LookupBesideDisordered)->Arg(10)->Arg(10000);

void BM_Bang(benchmark::State &state)
{
    envel_box *x = make_envelope((long)state.range(0));
    t_symbol *sel = gensym("bang");
    for (auto _ : state) {
        object_method_typed(x, sel, 0, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    object_free(x);
}
BENCHMARK(BM_Bang)->Arg(10000);

// What a walk costs at least: filling the same curve-format atoms into a
// buffer obtained per call and sending them out of the box's list outlet.
void BM_OutletCopy(benchmark::State &state)
{
    long points = (long)state.range(0);
    envel_box *x = make_envelope(points);
    std::vector<double> values;
    for (long i = 0; i < points; i++) {
        values.push_back((i % 10) * 0.1);
    }
    t_symbol *list = gensym("list");
    for (auto _ : state) {
        auto *atoms = (t_atom *)sysmem_newptr((size_t)points * 3 * sizeof(t_atom));
        long used = 0;
        for (long i = 1; i < points; i++) {
            atom_setfloat(atoms + used++, values[(size_t)i]);
            atom_setfloat(atoms + used++, 1);
            atom_setfloat(atoms + used++, 0.5);
        }
        outlet_float(x->list_outlet, 0);
        outlet_list(x->list_outlet, list, (short)(used < 32767 ? used : 32766), atoms);
        sysmem_freeptr(atoms);
    }
    state.SetItemsProcessed(state.iterations() * points);
    object_free(x);
}
BENCHMARK(BM_OutletCopy)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
