// Start-up cost of the sound synthesiser: every clip made from scratch, on all cores as the game
// does it and on one core, and each clip alone (to find the expensive recipes).

#include <benchmark/benchmark.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ScoreRenderer.h"

using namespace zr;

namespace {

void BM_AllClipsParallel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ClipLibrary::ResetForTests();
        ClipLibrary::Names();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ClipLibrary::PrepareAll());
    }
}
BENCHMARK(BM_AllClipsParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AllClipsOneThread(benchmark::State& state) {
    ScoreRenderer::SetDefaultThreads(1);
    for (auto _ : state) {
        state.PauseTiming();
        ClipLibrary::ResetForTests();
        ClipLibrary::Names();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ClipLibrary::PrepareAll(1));
    }
    ScoreRenderer::SetDefaultThreads(0);
}
BENCHMARK(BM_AllClipsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneClip(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        state.PauseTiming();
        ClipLibrary::ResetForTests();
        AudioClipPtr clip = ClipLibrary::Find(name);
        state.ResumeTiming();
        clip->Prepare();
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& name : ClipLibrary::Names())
        benchmark::RegisterBenchmark(("BM_OneClip/" + name).c_str(), BM_OneClip, name)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
