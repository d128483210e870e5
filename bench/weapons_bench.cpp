// A level busy with weapons: ten guns firing across the view and a row of five TNT crates that a
// gun sets off, so the crates chain while the bullets fly. The game stood up as a player starts
// it, the level started through a script, then the first three seconds of play, drawing included.
// Target: a frame with physics and drawing <= 4 ms at 540x960 (median of the frame times).
//
// Run: build/bench/weapons_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/LevelGenerator.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Input.h"
#include "flow/GameScenes.h"
#include "objects/Bullet.h"
#include "objects/BulletManager.h"
#include "objects/TNT.h"

using namespace zr;

namespace {

constexpr int kFrames = 180;

std::string LevelText() {
    std::string pieces;
    for (int i = 0; i < 10; ++i)
        pieces += R"(,{"prefab": "Gun", "name": "Gun)" + std::to_string(i) + R"(", "position": [-4.8, )" +
                  std::to_string(-4.0 + 0.5 * i) +
                  R"(], "set": {"Gun": {"reloadTime": 1.25, "loadingTime": )" + std::to_string(0.12 * i) +
                  "}}}";
    for (int i = 0; i < 5; ++i)
        pieces += R"(,{"prefab": "TNT", "name": "TNT)" + std::to_string(i) + R"(", "position": [)" +
                  std::to_string(0.5 + i) + ", -3.87]}";
    return R"({"name": "Level 1", "components": [{"type": "LevelMap", "totalManInHouse": 3, "totalManRequire": 2, "totalManMax": 3}],
      "children": [{"name": "Template", "children": [{"name": "Dynamic"}, {"name": "Static", "children": [
        {"name": "StartPosition", "position": [-2.6, 1.8]}, {"name": "EndPosition", "position": [3.2, -5.0]},
        {"prefab": "StartLedge", "position": [-2.6, 1.8]}, {"prefab": "EndLedge", "position": [3.2, -5.0]})" +
           pieces + "]}]}]}";
}

bool StartLevel() {
    Log::SetQuiet(true);
    Paths::SetDataDir(Paths::MakeTempDir("zipline-bench"));
    std::string levels = Paths::MakeTempDir("zipline-bench-levels");
    std::filesystem::create_directories(levels + "/NormalRemote1");
    std::ofstream(levels + "/NormalRemote1/Level 1.json") << LevelText();
    LevelGenerator::SetLevelsDir(levels);
    FrameLoop::ResetWorld();
    Screen::SetSize(540, 960, 1.0f);
    RenderSystem::Install();
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    Input::Install();
    nlohmann::json script = {
        {"actions", nlohmann::json::array({{{"start", {{"family", "Normal"}, {"level", 1}}}}})}};
    std::string error;
    if (!ScriptRunner::ApplyPreamble(script, error) || !GameScenes::LoadGame()) return false;
    ScriptRunner runner("weapons_bench");
    return runner.Run(script);
}

// Each iteration is the first three seconds of the level, started afresh; the counter is the
// time of one frame.
void BM_WeaponsLevelFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        bool started = StartLevel();
        RenderSystem::SetMode(RenderSystem::Mode::EveryFrame);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the level did not start");
            break;
        }
        FrameLoop::RunFrames(kFrames);
        state.PauseTiming();
        // The measure counts only when the guns were firing and the whole row went off.
        int flying = 0, blown = 0;
        if (BulletManager* pool = BulletManager::Find())
            for (auto& b : pool->bullets) flying += b->IsActive();
        for (TNT* t : World::FindObjectsOfType<TNT>()) blown += t->blown();
        if (flying < 5 || blown != 5) {
            state.SkipWithError(("the guns were not firing or the crates did not chain: " +
                                 std::to_string(flying) + " flying, " + std::to_string(blown) + " blown")
                                    .c_str());
            break;
        }
        RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
        FrameLoop::ResetWorld();
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    LevelGenerator::SetLevelsDir("");
}
BENCHMARK(BM_WeaponsLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
