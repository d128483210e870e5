// One frame of the game scene with 30 people: 15 sliding down a long rope and 15 idling at the
// start, with their physics bodies, triggers and figures. Target: median <= 0.2 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/IOnLevelFinished.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "flow/GameController.h"
#include "flow/GameScenes.h"

using namespace zr;

namespace {

struct NoReports : IOnLevelFinished {
    void OnFinished(LevelMap*, int, bool) override {}
};

constexpr int kPeople = 30;

// Stands the game scene up with a start holder of 30 and a level whose start group is all of them.
LevelMap* SetUpStage(NoReports& listener) {
    FrameLoop::ResetWorld();
    if (!GameScenes::LoadGame()) return nullptr;
    FrameLoop::RunFrames(1);
    HumanController* humans = HumanController::instance;
    for (int i = humans->firedHouse->childCount(); i < kPeople; ++i)
        Prefabs::Instantiate("Person", humans->firedHouse.get())->setName("Man" + std::to_string(i));
    auto root = PrefabLoader::FromText(R"({"name": "Level", "components": [{"type": "LevelMap",
        "totalManInHouse": 30, "totalManRequire": 1, "totalManMax": 30}],
        "children": [{"name": "Template", "children": [{"name": "Dynamic"}, {"name": "Static", "children": [
            {"name": "StartPosition", "position": [-3, 2]}, {"name": "EndPosition", "position": [4, 0]}]}]}]})",
                                       "bench level");
    GameObject* go = World::AddRoot(std::move(root));
    auto* map = go->GetComponent<LevelMap>();
    map->SetUp(LevelData::Make(1, GameMode::Normal), &listener);
    LevelGenerator::Adopt(map);
    FrameLoop::RunFrames(20);
    // A long zigzag rope, so the sliders stay on it for the whole measurement.
    std::vector<Vector2> rope{{-2, 2.2f}};
    for (int i = 0; i < 400; ++i)
        rope.push_back({i % 2 ? 4.0f : -1.0f, 2.2f - static_cast<float>(i) * 0.002f});
    RopeController::instance->positions = rope;
    GameplayController::instance->RopeConnected();
    humans->reloadTime = 0;
    for (int i = 0; i < kPeople / 2; ++i) {
        humans->Move();
        FrameLoop::RunFrames(3);
    }
    return map;
}

void BM_FrameWith30People(benchmark::State& state) {
    Log::SetQuiet(true);
    Paths::SetDataDir(Paths::MakeTempDir("zipline-bench"));
    NoReports listener;
    if (!SetUpStage(listener)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    HumanController* humans = HumanController::instance;
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 60.0);
    state.counters["moving"] = humans->GetTotalMovingMan();
    state.counters["shown"] = [&] {
        int n = 0;
        for (auto& h : humans->humen) n += h && h->active ? 1 : 0;
        return n;
    }();
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_FrameWith30People)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
