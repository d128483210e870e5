// Cost of the game's sound: every clip made from scratch, on all cores and on one core, each clip
// alone (to find the expensive recipes; the music pieces are decoded from the build's rendering
// when there is one), and one background piece both ways: decoded, and synthesised by our own
// synthesiser as it is without a rendering.

#include <benchmark/benchmark.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/MusicComposer.h"
#include "engine/audio/RenderedMusic.h"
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

// A background piece as the game makes it from the build's rendering (nothing to decode: 0 ms).
void BM_DecodeRenderedPiece(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RenderedMusic::Load("bg_0"));
}
BENCHMARK(BM_DecodeRenderedPiece)->Unit(benchmark::kMillisecond);

// The same piece synthesised by our own synthesiser, on one core and on the default threads.
void BM_SynthesisePiece(benchmark::State& state) {
    ScoreRenderer::SetDefaultThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(MusicComposer::Render(0));
    ScoreRenderer::SetDefaultThreads(0);
}
BENCHMARK(BM_SynthesisePiece)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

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
