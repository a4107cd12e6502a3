// Patch file and patch size benchmarks: loading a saved patch against a bare
// nlohmann::json parse of the same file, and against reading the whole file
// at once and running the JSON lexer and grammar over it without building
// anything (nlohmann::json::accept), the parse of objects with many keys
// at two sizes, the whole life of a patch (make every box, free them all)
// at two sizes, per box, and freeing each box of a wired chain one by one.
#include <benchmark/benchmark.h>

#include "bench_host.h"

#include "app/patch.h"
#include "app/patch_file.h"
#include "app/presets.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file in the system's temporary folder (the benchmarks run from anywhere).
std::string scratch(const std::string &name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

std::string file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void send(t_object *box, const char *selector, std::initializer_list<double> values)
{
    std::vector<t_atom> atoms;
    for (double v : values)
        atoms.push_back(bench::number(v));
    object_method_typed(box, gensym(selector), (long)atoms.size(), atoms.data(), nullptr);
}

// What a user's working patch holds: four envel boxes of 2000 drawn points
// in curve format, two nx.envel boxes of 8 channels of 500 points, wired in
// a chain, with four preset slots stored along the way (each slot holds
// every point again as preset lines, as the host writes them). About 4 MB.
const std::string &realistic_patch()
{
    static const std::string path = [] {
        bench::ensure_host();
        hostra::app::Patch patch;
        hostra::app::PresetStore presets;
        hostra::app::PatchBox *previous = nullptr;
        for (int b = 0; b < 6; b++) {
            bool nx = b >= 4;
            hostra::app::BoxSetup setup;
            hostra::app::PatchBox *box = nullptr;
            patch.create("box" + std::to_string(b), gensym(nx ? "nx.envel" : "envel"), setup, &box);
            t_object *o = box->object;
            send(o, "mode", {1});
            send(o, "domain", {10000});
            if (nx)
                send(o, "chans", {8});
            int channels = nx ? 8 : 1, points = nx ? 500 : 2000;
            for (int c = 0; c < channels; c++) {
                if (nx)
                    send(o, "target", {double(c + 1)});
                for (int i = 0; i < points; i++)
                    send(o, "add_with_curve",
                         {10000.0 * i / points, 0.5 + 0.5 * ((i * 37 + c) % 101) / 101.0,
                          double(i % 13 == 0 ? 2 : 0), ((i % 9) - 4) * 0.2});
            }
            if (previous)
                patch.connect(previous, 0, box);
            previous = box;
            if (b % 2 == 1)
                presets.store(patch, b / 2 + 1);
        }
        presets.store(patch, 4);
        std::string file = scratch("bench_files_patch.json"), error;
        if (!hostra::app::patch_save(patch, file, &error, &presets))
            std::fprintf(stderr, "%s\n", error.c_str());
        return file;
    }();
    return path;
}

void BM_PatchLoad(benchmark::State &state)
{
    const std::string &path = realistic_patch();
    for (auto _ : state) {
        hostra::app::Patch patch;
        hostra::app::PresetStore presets;
        std::string error;
        if (!hostra::app::patch_load(patch, path, &error, &presets))
            state.SkipWithError(error.c_str());
        state.PauseTiming();
        patch.clear(); // freeing the patch is not part of its load
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PatchLoad)->Unit(benchmark::kMillisecond);

// Reading the same file and parsing it into nlohmann::json, nothing more.
void BM_BareJsonParse(benchmark::State &state)
{
    const std::string &path = realistic_patch();
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(file_text(path));
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

// The file read in one call into a string, and accepted by the JSON lexer.
void BM_ReadAndLex(benchmark::State &state)
{
    const std::string &path = realistic_patch();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string text(size_t(in.tellg()), '\0');
        in.seekg(0);
        in.read(text.data(), std::streamsize(text.size()));
        bool ok = nlohmann::json::accept(text);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ReadAndLex)->Unit(benchmark::kMillisecond);

// A patch whose one box dictionary holds n keys (a file written by another
// program, or a hostile one): the load refuses nothing and must not search
// the keys on every insert.
void BM_LoadManyKeys(benchmark::State &state)
{
    bench::ensure_host();
    long keys = (long)state.range(0);
    std::string text = R"({"format": "hostra-patch", "version": 1, "boxes": [{"name": "e",
        "class": "envel", "dictionary": {)";
    for (long i = 0; i < keys; i++)
        text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    text += "}}]}";
    std::string path = scratch("bench_files_keys_" + std::to_string(keys) + ".json");
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        hostra::app::Patch patch;
        std::string error;
        if (!hostra::app::patch_load(patch, path, &error))
            state.SkipWithError(error.c_str());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadManyKeys)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Makes n boxes in a patch and frees them all; the time is per box.
void BM_BoxLife(benchmark::State &state)
{
    bench::ensure_host();
    long boxes = (long)state.range(0);
    hostra::app::BoxSetup setup;
    for (auto _ : state) {
        hostra::app::Patch patch;
        for (long i = 0; i < boxes; i++) {
            hostra::app::PatchBox *box = nullptr;
            patch.create("b" + std::to_string(i), gensym("envel"), setup, &box);
        }
        patch.clear();
    }
    state.SetItemsProcessed(state.iterations() * boxes);
    state.counters["per_box"] =
        benchmark::Counter(double(state.iterations() * boxes),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoxLife)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

// Frees each box of a chain of n boxes (each wired to the next) one by one,
// in creation order, or every other one first and then the rest; the time
// is per free, and making the patch is not timed.
void BM_FreeEachBox(benchmark::State &state)
{
    bench::ensure_host();
    long boxes = (long)state.range(0);
    bool every_other = state.range(1) != 0;
    hostra::app::BoxSetup setup;
    for (auto _ : state) {
        state.PauseTiming();
        auto patch = std::make_unique<hostra::app::Patch>();
        std::vector<hostra::app::PatchBox *> made;
        for (long i = 0; i < boxes; i++) {
            hostra::app::PatchBox *box = nullptr;
            patch->create("b" + std::to_string(i), gensym("envel"), setup, &box);
            if (!made.empty())
                patch->connect(made.back(), 0, box);
            made.push_back(box);
        }
        state.ResumeTiming();
        for (int pass = 0; pass < (every_other ? 2 : 1); pass++)
            for (size_t i = size_t(pass); i < made.size(); i += every_other ? 2 : 1)
                patch->free_box(made[i]);
        state.PauseTiming();
        patch.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * boxes);
}
BENCHMARK(BM_FreeEachBox)
    ->ArgNames({"boxes", "every_other"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
