// The preference store's costs: a set (one synced SQLite transaction) and a get (a hash-map read).
// Targets: median set <= 100 us, get <= 0.1 us. A set waits for the disk to confirm the write
// (fdatasync), so its figure is bounded below by the disk's sync latency. The store lives in a
// fresh folder under the system's temporary directory (set ZIPLINE_BENCH_DIR to measure another
// disk, e.g. a RAM disk to see the store's own cost).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"

namespace {
using namespace zr;

std::string BenchDir() {
    if (const char* d = std::getenv("ZIPLINE_BENCH_DIR")) return d;
    return Paths::MakeTempDir("zipline-prefs-bench");
}

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("StarLevel" + std::to_string(i) + "Limit");
    return keys;
}

// Times every set on its own, to report the median and the 99th percentile besides the mean.
template <class SetFn>
void RunSets(benchmark::State& state, SetFn set) {
    const std::string dir = BenchDir();
    PlayerPrefs::Open(dir);
    const auto keys = Keys(100);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        set(keys[static_cast<size_t>(i % 100)], i);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++i;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    PlayerPrefs::Close();
    std::error_code ec;
    if (!std::getenv("ZIPLINE_BENCH_DIR")) std::filesystem::remove_all(dir, ec);
}

void BM_SetInt(benchmark::State& state) {
    RunSets(state, [](const std::string& key, int i) { PlayerPrefs::SetInt(key, i); });
}
BENCHMARK(BM_SetInt)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
    RunSets(state, [](const std::string& key, int i) {
        // A new value each time: the store skips the disk for a set that changes nothing.
        PlayerPrefs::SetString(key, "2031-03-09T23:59:58+05:30#" + std::to_string(i));
    });
}
BENCHMARK(BM_SetString)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    const std::string dir = BenchDir();
    PlayerPrefs::Open(dir);
    const auto keys = Keys(100);
    for (int i = 0; i < 100; ++i) PlayerPrefs::SetInt(keys[static_cast<size_t>(i)], i);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys[i], -1));
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    PlayerPrefs::Close();
    std::error_code ec;
    if (!std::getenv("ZIPLINE_BENCH_DIR")) std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GetInt)->Iterations(1000000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
    benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
