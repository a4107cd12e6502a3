// Edit benchmarks: one edit by message on channel 1 of an nx.envel of 64
// channels of 1000 points against the same edit on a one-channel nx.envel
// of 1000 points. What an edit costs must follow the channel it touches, not
// the box. The edits are those a patch sends while it reshapes a channel:
// "setvalue 1 set" moving the first points by pairs and "setvalue 1 list"
// replacing one point.
#include <benchmark/benchmark.h>

#include "bench_host.h"

#include <vector>

namespace {

constexpr double DOMAIN = 1000;
constexpr long POINTS = 1000;

envel_box *box_of(long chans)
{
    t_dictionary *d = dictionary_new();
    dictionary_appendlong(d, gensym("chans"), chans);
    dictionary_appendfloat(d, gensym("domain"), DOMAIN);
    envel_box *x = bench::make_box("nx.envel", d);
    object_free(d);
    for (long ch = 0; ch < chans; ch++) {
        bench::append_points(x, ch, POINTS, DOMAIN);
    }
    return x;
}

// "setvalue 1 SELECTOR ATOMS...", the step th time: the values alternate so
// that every call changes the channel and leaves it as the call before.
void edit_channel_one(benchmark::State &state, t_symbol *selector,
                      std::vector<t_atom> (*atoms_for)(long step))
{
    envel_box *x = box_of((long)state.range(0));
    t_symbol *setvalue = gensym("setvalue");
    long step = 0;
    for (auto _ : state) {
        std::vector<t_atom> args(2);
        atom_setlong(&args[0], 1);
        atom_setsym(&args[1], selector);
        std::vector<t_atom> rest = atoms_for(step++);
        args.insert(args.end(), rest.begin(), rest.end());
        object_method_typed(x, setvalue, (long)args.size(), args.data(), nullptr);
    }
    if (!x->envelope.channels[0].ordered) {
        state.SkipWithError("the edit should keep channel 1 in order");
    }
    object_free(x);
}

std::vector<t_atom> set_pairs(long step)
{
    double y = step % 2 ? 0.25 : 0.75;
    return {bench::number(0), bench::number(y), bench::number(0.5), bench::number(y)};
}

std::vector<t_atom> list_replace(long step)
{
    t_atom index;
    atom_setlong(&index, POINTS / 2);
    return {index, bench::number(DOMAIN / 2), bench::number(step % 2 ? 0.25 : 0.75)};
}

void BM_EditSet(benchmark::State &state) { edit_channel_one(state, gensym("set"), set_pairs); }
BENCHMARK(BM_EditSet)->Arg(1)->Arg(64)->ArgName("chans");

void BM_EditList(benchmark::State &state) { edit_channel_one(state, gensym("list"), list_replace); }
BENCHMARK(BM_EditList)->Arg(1)->Arg(64)->ArgName("chans");

} // namespace

BENCHMARK_MAIN();
