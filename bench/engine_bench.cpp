// Frame cost of the scene runtime and the cost of instantiating a prefab.
// Targets: a frame with 10,000 active objects each carrying an updating component <= 1 ms;
// instantiating a 200-object prefab <= 0.5 ms.

#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

using namespace zr;

namespace {

class Spinner : public Component {
    ZR_COMPONENT(Spinner)
public:
    float speed = 90.0f;
    float angle = 0;
    Ref<GameObject> buddy;
    void visit(FieldVisitor& v) override {
        Component::visit(v);
        v.field("speed", speed);
        v.field("buddy", buddy);
    }
    void Update() override { angle += speed * 0.016f; }
};
ZR_REGISTER_COMPONENT(Spinner);

void BM_FrameWith10kUpdatingObjects(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    for (int i = 0; i < 10000; ++i) GameObject::Create("Obj")->AddComponent<Spinner>();
    FrameLoop::RunFrame(1.0 / 60.0);  // Start everything
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 60.0);
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_FrameWith10kUpdatingObjects)->Unit(benchmark::kMicrosecond);

// 1 root, 9 groups of 22 leaves (200 objects), each with a component referencing a sibling.
std::unique_ptr<GameObject> MakePrefab() {
    auto root = std::make_unique<GameObject>("Prefab");
    root->AddComponent<Spinner>();
    for (int g = 0; g < 9; ++g) {
        GameObject* group = root->AddChild(std::make_unique<GameObject>("Group" + std::to_string(g)));
        GameObject* prev = group;
        for (int k = 0; k < 21; ++k) {
            GameObject* leaf = group->AddChild(std::make_unique<GameObject>("Leaf" + std::to_string(k)));
            leaf->AddComponent<Spinner>()->buddy = prev;
            prev = leaf;
        }
    }
    return root;
}

void BM_Instantiate200ObjectPrefab(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    auto prefab = MakePrefab();
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefab.get());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        GameObject::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_Instantiate200ObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
