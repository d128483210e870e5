// Drawing a real level with the software renderer: the game stood up as a player starts it, a
// level started through a script (as its solution does), then one frame drawn at a time.
// Targets: drawing a level's frame <= 1 ms at 540x960 and <= 3 ms at 1080x1920 (median).
//
// Run: build/bench/level_frame_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Input.h"
#include "flow/GameScenes.h"

using namespace zr;

namespace {

bool StartLevel(int width, int height, int level) {
    Log::SetQuiet(true);
    Paths::SetDataDir(Paths::MakeTempDir("zipline-bench"));
    FrameLoop::ResetWorld();
    Screen::SetSize(width, height, 1.0f);
    RenderSystem::Install();
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    Input::Install();
    nlohmann::json script = {
        {"prefs", {{"CurrentLevel", 12}}},
        {"actions",
         nlohmann::json::array({{{"start", {{"family", "Normal"}, {"level", level}}}}, {{"wait", 1.0}}})}};
    std::string error;
    if (!ScriptRunner::ApplyPreamble(script, error) || !GameScenes::LoadGame()) return false;
    ScriptRunner runner("level_frame_bench");
    return runner.Run(script);
}

// Only the drawing: the scene stands still between pictures.
void BM_DrawLevelFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    if (!StartLevel(w, h, 5)) {
        state.SkipWithError("the level did not start");
        return;
    }
    // Settle: a sprite drawn at a new scale on two frames gets a raster of that scale.
    RenderSystem::SetMode(RenderSystem::Mode::EveryFrame);
    FrameLoop::RunFrames(3);
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    for (auto _ : state) RenderSystem::RenderFrame();
    state.counters["renderers"] = RenderSystem::lastStats().renderers;
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_DrawLevelFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A whole frame of play, drawing included.
void BM_LevelFrame540x960(benchmark::State& state) {
    if (!StartLevel(540, 960, 5)) {
        state.SkipWithError("the level did not start");
        return;
    }
    RenderSystem::SetMode(RenderSystem::Mode::EveryFrame);
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 60.0);
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_LevelFrame540x960)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
