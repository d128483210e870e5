// Physics in real levels: a shipped level's solution played as the replays play it, with the
// physics layer's time split into Box2D's own work (pair finding and the step) and ours around
// it (transform sync, contact and trigger bookkeeping, the dispatch). Target: the whole step
// within 1.3x of Box2D's part. "dispatch" is the share of our time spent in the game's callbacks.
//
// Run: build/bench/level_physics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "flow/GameScenes.h"

using namespace zr;

namespace {

// Plays the level's solution from a fresh world; false when it does not start or fails.
bool PlaySolution(int level) {
    Paths::SetDataDir(Paths::MakeTempDir("zipline-bench"));
    FrameLoop::ResetWorld();
    SceneManager::Reset();
    Input::Reset();
    Random::InitState(1);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight, 1.0f);
    RenderSystem::Install();
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    Input::Install();
    std::string file = "assets/levels/NormalRemote1/Level " + std::to_string(level) + ".solution.json";
    nlohmann::json script;
    std::string error;
    if (!ScriptRunner::Load(file, script, error) || !ScriptRunner::ApplyPreamble(script, error) ||
        !GameScenes::LoadGame())
        return false;
    for (int i = 0; i < 600 && Controller::Instance && !Controller::Instance->startedUp; ++i)
        FrameLoop::RunFrame(1.0 / 60.0);
    ScriptRunner runner(file);
    runner.setPrint(false);
    return runner.Run(script);
}

void BM_SolutionPhysics(benchmark::State& state) {
    Log::SetQuiet(true);
    auto& timing = physics::PhysicsWorld::Get().timing;
    timing = {};
    timing.on = true;
    for (auto _ : state)
        if (!PlaySolution(static_cast<int>(state.range(0)))) {
            state.SkipWithError("the solution did not play through");
            break;
        }
    timing.on = false;
    if (timing.steps > 0 && timing.box2dSeconds > 0) {
        double ours = timing.totalSeconds - timing.box2dSeconds;
        state.counters["stepUs"] = 1e6 * timing.totalSeconds / static_cast<double>(timing.steps);
        state.counters["box2dUs"] = 1e6 * timing.box2dSeconds / static_cast<double>(timing.steps);
        state.counters["ratio"] = timing.totalSeconds / timing.box2dSeconds;
        state.counters["dispatch"] = ours > 0 ? timing.dispatchSeconds / ours : 0;
    }
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_SolutionPhysics)->Arg(3)->Arg(5)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
