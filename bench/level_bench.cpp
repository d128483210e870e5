// Level loading and replay set-up. Targets for a level of 60 objects: loading the asset (read,
// parse, build) <= 5 ms; a replay set-up (a fresh copy from the template) <= 1 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/LevelMap.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"

using namespace zr;

namespace {

// A level with 60 objects: root, template, Dynamic with 28 pieces, Static with markers and 25 props.
std::string LevelText() {
    std::string dyn, props;
    for (int i = 0; i < 28; ++i)
        dyn += std::string(i ? "," : "") + R"({"name": "Piece)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(i % 5) + ", " + std::to_string(i / 5) + "]}";
    for (int i = 0; i < 25; ++i)
        props += R"(,{"name": "Prop)" + std::to_string(i) +
                 R"(", "position": [1, 2], "rotation": 15, "scale": 0.5})";
    return R"({"name": "Level 1", "components": [{"type": "LevelMap", "totalManInHouse": 3, "totalManRequire": 2, "totalManMax": 3}],
      "children": [{"name": "Template", "children": [{"name": "Dynamic", "children": [)" +
           dyn + R"(]},
        {"name": "Static", "children": [{"name": "StartPosition"}, {"name": "EndPosition"})" +
           props + R"(]}]}]})";
}

void BM_LoadLevelAsset(benchmark::State& state) {
    Log::SetQuiet(true);
    std::string path = Paths::MakeTempDir("zipline-bench") + "/Level 1.json";
    std::ofstream(path) << LevelText();
    for (auto _ : state) {
        auto root = PrefabLoader::FromFile(path);
        benchmark::DoNotOptimize(root.get());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLevelAsset)->Unit(benchmark::kMicrosecond);

void BM_ReplaySetUp(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    auto root = PrefabLoader::FromText(LevelText(), "bench");
    GameObject* go = World::AddRoot(std::move(root));
    auto* map = go->GetComponent<LevelMap>();
    map->Init();
    for (auto _ : state) {
        map->Clean();
        map->Attach(map->tempMap.get());
        state.PauseTiming();
        World::FlushDestroyed();
        state.ResumeTiming();
    }
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_ReplaySetUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
