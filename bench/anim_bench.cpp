// Cost of the animation layer per frame: a level's worth of stick figures (50 people and the hero
// playing their looping animations, with the shapes for drawing built) and 100 frame animators
// stepping through states with tracks and events. Target: the whole frame's animation work at or
// below 0.5 ms, a small share of a 16 ms frame. Drawing those 51 figures at 540x960 with the
// software renderer: at or below 3 ms (one cairo shape per limb chain, head, band and shirt).

#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/StickRig.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"

using namespace zr;

namespace {

std::vector<StickRig*> MakeFigures(int n) {
    std::vector<StickRig*> rigs;
    const char* anims[] = {"scare", "rope", "fall", "happy"};
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Person" + std::to_string(i));
        go->transform()->setLocalScale({0.18962f, 0.18962f, 1});
        StickRig* r = go->AddComponent<StickRig>();
        r->setRig(i == 0 ? "Hero" : "Person");
        r->SetSkin("skin" + std::to_string(i % 7 + 1));
        r->SetAnimation(0, anims[i % 4], true);
        rigs.push_back(r);
    }
    return rigs;
}

void BM_Advance51Figures(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    std::vector<StickRig*> rigs = MakeFigures(51);
    FrameLoop::RunFrame(1.0 / 60.0);
    size_t shapes = 0;
    // The rigs' own work only (what their LateUpdate does, and the shapes drawing asks for).
    for (auto _ : state) {
        for (StickRig* r : rigs) {
            r->Advance(1.0f / 60.0f);
            shapes += r->LocalShapes().size();
        }
    }
    benchmark::DoNotOptimize(shapes);
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_Advance51Figures)->Unit(benchmark::kMicrosecond);

void BM_Advance100Animators(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    const char* controllers[] = {"Panel", "Star", "Portal", "TNT", "RescueTarget"};
    std::vector<Animator*> anims;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Animated" + std::to_string(i));
        Animator* a = go->AddComponent<Animator>();
        a->setController(controllers[i % 5]);
        anims.push_back(a);
    }
    FrameLoop::RunFrame(1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        // Keep transitions happening: portals take things in, targets light up and go dark.
        if (++frame % 30 == 0)
            for (size_t i = 2; i < anims.size(); i += 5) anims[i]->SetTrigger("Active");
        for (Animator* a : anims) a->Advance(1.0f / 60.0f);
    }
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_Advance100Animators)->Unit(benchmark::kMicrosecond);

void BM_Draw51FiguresAt540x960(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    Screen::SetSize(540, 960, 1.0f);
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->setPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 9.6f;
    cam->backgroundColor = Color::white();
    std::vector<StickRig*> rigs = MakeFigures(51);
    // Spread over the view, as people waiting, sliding and saved would be.
    for (size_t i = 0; i < rigs.size(); ++i)
        rigs[i]->transform()->setPosition({-4.8f + 1.2f * (i % 9), -8.0f + 2.8f * (i / 9), 0});
    FrameLoop::RunFrame(1.0 / 60.0);
    for (auto _ : state) {
        FrameLoop::RunFrame(1.0 / 60.0);
        RenderSystem::RenderFrame();
    }
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_Draw51FiguresAt540x960)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
