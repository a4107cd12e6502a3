// The window core without a display: a frame of a large patch against a
// small one in the same window, the memory a window adds per box, a click
// gesture on a box of many points, and what the undo history holds after
// many one-point gestures. Boxes are envel boxes made by the runner as a
// script makes them; the window is 800 x 600.
#include "bench_host.h"

#include "app/patch_file.h"
#include "app/runner.h"
#include "window/patcher.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <sstream>

namespace {

using hostra::tool::Event;

std::ostream &quiet()
{
    static std::ostringstream sink;
    sink.str("");
    return sink;
}

size_t heap_in_use() { return mallinfo2().uordblks; }

// A runner with `boxes` boxes of 200 x 100 in rows of 20, each with a few
// points, and `points` points in a first box of 400 x 300 when points > 0.
struct Scene {
    hostra::Host *host = nullptr;
    std::ostringstream out, err;
    std::unique_ptr<hostra::app::Runner> runner;

    Scene(long boxes, long points)
    {
        bench::ensure_host();
        host = hostra::host_current();
        runner = std::make_unique<hostra::app::Runner>(host, out, err);
        std::ostringstream script;
        if (points > 0)
            script << "new big envel @domain 1000 @patching_rect 10 10 400 300\n";
        for (long i = 0; i < boxes; i++)
            script << "new b" << i << " envel @patching_rect " << 10 + 210 * (i % 20) << ' '
                   << 320 + 110 * (i / 20) << " 200 100\nb" << i << " list 0 0 500 1 1000 0\n";
        std::istringstream in(script.str());
        runner->run(in, "bench");
        if (points > 0) {
            hostra::app::PatchBox *big = runner->patch().find("big");
            bench::append_points((envel_box *)big->object, 0, points, 1000);
        }
    }
};

struct Window {
    hostra::tool::ConsoleLog log;
    hostra::tool::WindowOptions options;
    std::unique_ptr<hostra::tool::Patcher> patcher;

    Scene &scene;

    explicit Window(Scene &scene) : scene(scene)
    {
        options.screenshot_path = "unused.png"; // offscreen: no display
        patcher = std::make_unique<hostra::tool::Patcher>(scene.host, *scene.runner, log,
                                                          quiet(), options, nullptr, 800, 600);
        patcher->start();
        // The host's reports reach the patcher as they do in the window.
        hostra::host_set_observer(scene.host, patcher->make_observer(patcher->printing_observer()));
        Event size;
        size.kind = Event::Kind::resize;
        size.x = 800;
        size.y = 600;
        patcher->handle(size);
        patcher->render(nullptr);
    }
    ~Window() { hostra::host_set_observer(scene.host, scene.runner->printing_observer()); }
};

void BM_WindowFrame(benchmark::State &state)
{
    Scene scene(state.range(0), 0);
    Window window(scene);
    Event expose;
    expose.kind = Event::Kind::expose;
    for (auto _ : state) {
        window.patcher->handle(expose);
        window.patcher->render(nullptr);
    }
}
BENCHMARK(BM_WindowFrame)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

// Bytes a box costs in the runner, and in a window showing the patch (the
// runner's boxes included), per box.
void BM_RunnerMemoryPerBox(benchmark::State &state)
{
    for (auto _ : state) {
        size_t before = heap_in_use();
        Scene scene(state.range(0), 0);
        state.counters["bytes_per_box"] =
            double(heap_in_use() - before) / double(state.range(0));
    }
}
BENCHMARK(BM_RunnerMemoryPerBox)
    ->Arg(10000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

void BM_WindowMemoryPerBox(benchmark::State &state)
{
    for (auto _ : state) {
        size_t before = heap_in_use();
        Scene scene(state.range(0), 0);
        Window window(scene);
        state.counters["bytes_per_box"] =
            double(heap_in_use() - before) / double(state.range(0));
    }
}
BENCHMARK(BM_WindowMemoryPerBox)
    ->Arg(10000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

Event pointer(Event::Kind kind, double x, double y)
{
    Event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

// A press and release on the plot of the large box (the first one adds a
// point, the rest grab it), then the frame that shows it.
void BM_WindowClick(benchmark::State &state)
{
    Scene scene(0, state.range(0));
    Window window(scene);
    for (auto _ : state) {
        window.patcher->handle(pointer(Event::Kind::pointer_down, 210, 100));
        window.patcher->handle(pointer(Event::Kind::pointer_up, 210, 100));
        window.patcher->render(nullptr);
    }
}
BENCHMARK(BM_WindowClick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Clicks that each add a point at an x of their own, with the undo step
// and the frame: what a click costs when it changes the box.
void BM_WindowClickAdds(benchmark::State &state)
{
    Scene scene(0, state.range(0));
    Window window(scene);
    long i = 0;
    for (auto _ : state) {
        double x = 20 + double(i * 37 % 3800) / 10, y = 60 + double(i % 200);
        window.patcher->handle(pointer(Event::Kind::pointer_down, x, y));
        window.patcher->handle(pointer(Event::Kind::pointer_up, x, y));
        window.patcher->render(nullptr);
        i++;
    }
}
BENCHMARK(BM_WindowClickAdds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One frame of a drag: a point of the large box is held and each move
// shows it at its new place.
void BM_WindowDragFrame(benchmark::State &state)
{
    Scene scene(0, state.range(0));
    Window window(scene);
    window.patcher->handle(pointer(Event::Kind::pointer_down, 210, 100));
    window.patcher->handle(pointer(Event::Kind::pointer_up, 210, 100));
    window.patcher->handle(pointer(Event::Kind::pointer_down, 210, 100));
    long i = 0;
    for (auto _ : state) {
        window.patcher->handle(pointer(Event::Kind::pointer_move, 210, 100 + double(i % 2) * 40));
        window.patcher->render(nullptr);
        i++;
    }
    window.patcher->handle(pointer(Event::Kind::pointer_up, 210, 100));
}
BENCHMARK(BM_WindowDragFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 200 clicks, each adding a point at its own x: the bytes the undo history
// then holds against the size of the saved patch.
void BM_UndoMemory(benchmark::State &state)
{
    for (auto _ : state) {
        Scene scene(0, state.range(0));
        Window window(scene);
        for (int i = 0; i < 200; i++) {
            double x = 20 + (i * 37) % 380;
            window.patcher->handle(pointer(Event::Kind::pointer_down, x, 60 + i % 200));
            window.patcher->handle(pointer(Event::Kind::pointer_up, x, 60 + i % 200));
        }
        size_t file = 0;
        for (const auto &box : scene.runner->patch().boxes())
            file += hostra::app::box_state_text(*box).size();
        state.counters["undo_bytes"] = double(window.patcher->undo_bytes());
        state.counters["file_bytes"] = double(file);
    }
}
BENCHMARK(BM_UndoMemory)->Arg(100000)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
