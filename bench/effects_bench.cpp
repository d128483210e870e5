// Cost of the shared effects with the software renderer: a frame with the six win fireworks,
// three pooled blasts and a water splash in the air at once over a chapter background, drawing
// included, at 540x960. Target: <= 4 ms median.

#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "objects/BackGroundManager.h"
#include "objects/EffectAbstract.h"
#include "objects/EffectController.h"
#include "objects/EffectManager.h"

using namespace zr;

namespace {

struct EffectsScene {
    EffectController* fx = nullptr;
    EffectManager* pool = nullptr;
    GameObject* water = nullptr;

    void Build() {
        Random::InitState(42);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->setTag("MainCamera");
        camGo->transform()->setPosition({0, 0, -10});
        camGo->AddComponent<Camera>()->orthographicSize = 9.6f;
        Prefabs::Instantiate("Backgrounds");
        if (BackGroundManager* bg = BackGroundManager::Find()) bg->SetGameBG(0, false, false);
        GameObject* effects = GameObject::Create("Effects");
        effects->SetActive(false);
        GameObject* win = Prefabs::Instantiate("WinFireworks", effects);
        fx = effects->AddComponent<EffectController>();
        for (int i = 1; i <= EffectController::kFireWorks; ++i)
            fx->fireWorks.emplace_back(win->FindChild("FireWork" + std::to_string(i)));
        fx->waterSplash = Prefabs::Instantiate("WaterSplash", effects)->GetComponent<ParticleSystem>();
        pool = effects->AddComponent<EffectManager>();
        pool->effectTemplates.emplace_back(Prefabs::Get("ExplodeEffect"));
        effects->SetActive(true);
        water = GameObject::Create("Water");
        water->transform()->setPosition({-2, -4});
    }
    void Fire() {
        fx->StartFireWork();
        for (float x : {-2.5f, 0.0f, 2.5f})
            pool->GetEffect(EffectType::Explode)
                ->Active(Vector3{x, 1.5f - 0.4f * x, 0}, Color::white(), false);
        fx->WaterSplash(water->transform(), {0, -3.4f, 0});
    }
};

void BM_EffectsFrame540x960(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    Screen::SetSize(540, 960, 1.0f);
    RenderSystem::Install();
    RenderSystem::SetMode(RenderSystem::Mode::EveryFrame);
    EffectsScene scene;
    scene.Build();
    // Settle: rasters of every piece of art at its drawn scale.
    scene.Fire();
    FrameLoop::RunFrames(40);
    int frame = 0, particles = 0;
    for (auto _ : state) {
        // Everything goes off again every 24 frames, so each timed frame has all of it in the air
        // (the blasts last 0.6 s).
        if (frame++ % 24 == 0) {
            state.PauseTiming();
            scene.Fire();
            FrameLoop::RunFrames(2);
            state.ResumeTiming();
        }
        FrameLoop::RunFrame(1.0 / 60.0);
    }
    for (const auto& fw : scene.fx->fireWorks)
        for (ParticleSystem* ps : fw->GetComponentsInChildren<ParticleSystem>())
            particles += ps->particleCount();
    state.counters["firework_particles"] = particles;
    state.counters["renderers"] = RenderSystem::lastStats().renderers;
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_EffectsFrame540x960)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
