// Mouse benchmarks through a headless view, as the host delivers events: a
// hover and a press (down and up) on an envel box of 600 by 300 showing a
// smooth envelope of 100 or 100000 points, the positions taken along the
// drawn line, where a pointer goes to take a point; the same hover off the
// line, where the answer is that nothing is there; each also on uneven x
// (x = domain (i / n)^3, crowded at the start); and a hover over an
// nx.envel of 64 channels whose inactive channels may be clicked.
#include <benchmark/benchmark.h>

#include "bench_host.h"
#include "geometry/geometry.h"
#include "mouse/mouse.h"

#include <math.h>

namespace {

constexpr double BOX_W = 600;
constexpr double BOX_H = 300;
constexpr double DOMAIN = 1000;

double swell(double v) { return 0.5 + 0.4 * sin(6.0 * v / DOMAIN); }

// count points of the swell over the domain, appended in x order, evenly
// spaced or crowded at the start.
void fill_smooth(envel_box *x, long ch, long count, double phase, bool uneven = false)
{
    envel_lock(x);
    t_linklist *list = envel_points(x, ch);
    for (long i = 0; i < count; i++) {
        double t = (double)i / (double)count;
        double v = uneven ? DOMAIN * t * t * t : DOMAIN * t;
        linklist_append(list, envelpair_make_values(v, swell(v + phase), 0));
    }
    envel_unlock(x);
}

struct Scene {
    envel_box *x = nullptr;
    t_object *view = nullptr;
    plot_area p{};
};

Scene scene(const char *cls, long chans, long count, bool uneven = false)
{
    t_dictionary *d = dictionary_new();
    dictionary_appendfloat(d, gensym("domain"), DOMAIN);
    if (chans > 1) {
        dictionary_appendlong(d, gensym("chans"), chans);
        dictionary_appendlong(d, gensym("clickinactive"), 1);
    }
    Scene s;
    s.x = bench::make_box(cls, d);
    object_free(d);
    hostra::box_resize((t_object *)s.x, BOX_W, BOX_H);
    for (long ch = 0; ch < s.x->envelope.chans; ch++) {
        fill_smooth(s.x, ch, count, 40.0 * ch, uneven);
    }
    s.view = hostra::view_new((t_object *)s.x);
    plot_area_for_view(s.x, s.view, &s.p);
    return s;
}

void free_scene(Scene &s)
{
    hostra::view_free(s.view);
    object_free(s.x);
}

// The k th of 97 positions spread over the plot: on the line, or a third of
// the plot height above or below it.
t_pt position(const Scene &s, long k, bool on_line)
{
    double v = DOMAIN * (0.5 + (double)(k % 97)) / 97;
    double u = swell(v);
    if (!on_line) {
        u += u > 0.5 ? -0.33 : 0.33;
    }
    return t_pt{value_to_px(&s.p, v), value_to_py(&s.p, u)};
}

void hover(benchmark::State &state, const char *cls, long chans, bool on_line, bool uneven = false)
{
    bench::ensure_host();
    Scene s = scene(cls, chans, (long)state.range(0), uneven);
    long k = 0;
    for (auto _ : state) {
        envel_mousemove(s.x, s.view, position(s, k++, on_line), 0);
    }
    free_scene(s);
}

void BM_HoverOnLine(benchmark::State &state) { hover(state, "envel", 1, true); }
BENCHMARK(BM_HoverOnLine)->Arg(100)->Arg(100000);

void BM_HoverOffLine(benchmark::State &state) { hover(state, "envel", 1, false); }
BENCHMARK(BM_HoverOffLine)->Arg(100)->Arg(100000);

void BM_HoverOnLineUneven(benchmark::State &state) { hover(state, "envel", 1, true, true); }
BENCHMARK(BM_HoverOnLineUneven)->Arg(100)->Arg(100000);

void BM_HoverOffLineUneven(benchmark::State &state) { hover(state, "envel", 1, false, true); }
BENCHMARK(BM_HoverOffLineUneven)->Arg(100)->Arg(100000);

void BM_HoverInactive64(benchmark::State &state) { hover(state, "nx.envel", 64, false); }
BENCHMARK(BM_HoverInactive64)->Arg(10)->Arg(1000);

// A click on a point: the press takes it, the release lets it go.
void press_point(benchmark::State &state, bool uneven)
{
    bench::ensure_host();
    long count = (long)state.range(0);
    Scene s = scene("envel", 1, count, uneven);
    long k = 0;
    for (auto _ : state) {
        long i = (k++ * 7919) % count;
        envel_lock(s.x);
        envelpair *e = channel_point(envel_points(s.x, 0), i);
        t_pt pt = {value_to_px(&s.p, e->x), value_to_py(&s.p, e->y)};
        envel_unlock(s.x);
        envel_mousedown(s.x, s.view, pt, 0);
        envel_mouseup(s.x, s.view, pt, 0);
    }
    if (linklist_getsize(envel_points(s.x, 0)) != count) {
        state.SkipWithError("a press added or removed a point");
    }
    free_scene(s);
}

void BM_PressPoint(benchmark::State &state) { press_point(state, false); }
BENCHMARK(BM_PressPoint)->Arg(100)->Arg(100000);

void BM_PressPointUneven(benchmark::State &state) { press_point(state, true); }
BENCHMARK(BM_PressPointUneven)->Arg(100)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
