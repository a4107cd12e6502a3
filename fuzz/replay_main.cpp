// Replay driver for the fuzz targets in builds without libFuzzer (gcc, the
// sanitizer build of the test command): runs every file of the corpus
// folders given, a few byte-level mutations of each, then a fixed number of
// pseudo-random inputs from a fixed seed. Deterministic, so a failure
// reproduces; the input that failed is written to fuzz-failure.bin first.
//
//   fuzz_X_replay [--count N] [--seed S] [CORPUS_DIR_OR_FILE...]
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

struct Random {
    uint64_t state;
    uint64_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t below(size_t n) { return n ? (size_t)(next() % n) : 0; }
};

// Keeps the input on disk while it runs, so a crash leaves it behind.
void run(const std::vector<uint8_t> &input)
{
    if (FILE *f = fopen("fuzz-failure.bin", "wb")) {
        if (!input.empty())
            fwrite(input.data(), 1, input.size(), f);
        fclose(f);
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

std::vector<uint8_t> read_file(const std::filesystem::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::vector<uint8_t> mutate(std::vector<uint8_t> v, Random &rng)
{
    int edits = 1 + (int)rng.below(8);
    for (int i = 0; i < edits; i++) {
        switch (rng.below(4)) {
        case 0:
            if (!v.empty())
                v[rng.below(v.size())] = (uint8_t)rng.next();
            break;
        case 1:
            v.insert(v.begin() + (long)rng.below(v.size() + 1), (uint8_t)rng.next());
            break;
        case 2:
            if (!v.empty())
                v.erase(v.begin() + (long)rng.below(v.size()));
            break;
        default:
            if (!v.empty()) {
                size_t at = rng.below(v.size()), len = 1 + rng.below(16);
                std::vector<uint8_t> copy(v.begin() + (long)at,
                                          v.begin() + (long)std::min(v.size(), at + len));
                v.insert(v.begin() + (long)rng.below(v.size() + 1), copy.begin(), copy.end());
            }
            break;
        }
    }
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    long count = 2000;
    Random rng{12345};
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--count") && i + 1 < argc) {
            count = atol(argv[++i]);
        } else if (!strcmp(argv[i], "--seed") && i + 1 < argc) {
            rng.state = strtoull(argv[++i], nullptr, 10);
        } else if (std::filesystem::is_directory(argv[i])) {
            for (auto &e : std::filesystem::directory_iterator(argv[i]))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else {
            files.push_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    long runs = 0;
    std::vector<std::vector<uint8_t>> corpus;
    for (auto &p : files) {
        corpus.push_back(read_file(p));
        run(corpus.back());
        runs++;
    }
    for (long i = 0; i < count; i++) {
        std::vector<uint8_t> input;
        if (!corpus.empty() && rng.below(2)) {
            input = mutate(corpus[rng.below(corpus.size())], rng);
        } else {
            input.resize(rng.below(512));
            for (auto &b : input)
                b = (uint8_t)rng.next();
        }
        run(input);
        runs++;
    }
    remove("fuzz-failure.bin");
    printf("%ld inputs ran clean (%zu corpus files)\n", runs, files.size());
    return 0;
}
