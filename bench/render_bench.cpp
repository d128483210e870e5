// Cost of the presentation layer with the software renderer.
// Targets: one frame of a busy scene at 540x960 (200 sprites, 20 lines, 50 texts, a particle
// burst) <= 2.5 ms median; `zipline --headless --frames 1` from process start to exit <= 150 ms
// median (run it pinned to two cores as well: taskset -c 0,1), and <= 100 ms of CPU.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace zr;

namespace {

// Spins its object, as saws and fans do, so rotated drawing is part of the frame.
class BenchSpinner : public Component {
    ZR_COMPONENT(BenchSpinner)
public:
    float speed = 120;
    void Update() override { transform()->Rotate(Vector3{0, 0, speed * Time::deltaTime()}); }
};
ZR_REGISTER_COMPONENT(BenchSpinner);

void BuildBusyScene() {
    Random::InitState(42);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 9.6f;
    auto* bg = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
    bg->sprite = Sprites::Get("bg_sky");
    bg->sortingLayerName = "Background";
    // 200 sprites of the game's art at assorted sizes; a quarter of them spinning.
    const char* art[] = {"block_wood", "block_metal", "saw",  "coin",      "star",
                         "bomb",       "spike",       "fire", "rope_head", "cloud"};
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->setPosition({Random::Range(-5.0f, 5.0f), Random::Range(-9.0f, 9.0f)});
        float s = Random::Range(0.5f, 1.1f);
        go->transform()->setLocalScale({s, s, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprites::Get(art[i % 10]);
        sr->sortingOrder = i % 7;
        sr->flipX = (i % 5) == 0;
        if (i % 4 == 0) go->AddComponent<BenchSpinner>();
    }
    // 20 ropes of 30 points.
    for (int l = 0; l < 20; ++l) {
        auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
        std::vector<Vector3> pts;
        for (int k = 0; k < 30; ++k)
            pts.push_back({-5.0f + 10.0f * k / 29.0f, -9 + l * 0.9f + 0.4f * std::sin(k * 0.5f + l), 0});
        line->SetPositions(pts);
        line->setWidth(0.15f);
        line->startColor = Color::Hex("#D9A066");
        line->endColor = l % 2 ? Color::Hex("#2EAD5B") : Color::Hex("#D9A066");
        line->sortingOrder = 8;
    }
    // 25 world labels and 25 UI labels.
    for (int t = 0; t < 25; ++t) {
        GameObject* go = GameObject::Create("Label");
        go->transform()->setPosition({Random::Range(-4.0f, 4.0f), Random::Range(-8.0f, 8.0f)});
        auto* tm = go->AddComponent<TextMesh>();
        tm->text = "+" + std::to_string(5 * (t + 1));
        tm->fontSize = 0.5f;
        tm->sortingOrder = 9;
    }
    GameObject* canvasGo = GameObject::Create("HUD");
    canvasGo->AddComponent<Canvas>();
    for (int t = 0; t < 25; ++t) {
        GameObject* go = GameObject::Create("Text", canvasGo);
        auto* rt = go->AddComponent<RectTransform>();
        rt->setSizeDelta({200, 40});
        rt->setAnchoredPosition({t % 2 ? -120.0f : 120.0f, 440.0f - 36.0f * t});
        auto* text = go->AddComponent<Text>();
        text->text = t == 0 ? "LEVEL <color=#F05F0C>7</color>" : "SAVE " + std::to_string(t) + " PEOPLE";
        text->fontSize = 24;
    }
    // A burst of 200 particles every second.
    GameObject* boom = GameObject::Create("Explosion");
    boom->SetActive(false);
    auto* ps = boom->AddComponent<ParticleSystem>();
    ps->duration = 1;
    ps->looping = true;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, MinMax(200), 1, 0.01f}};
    ps->startLifetime = {0.8f, 1.0f};
    ps->startSpeed = {2, 6};
    ps->startSize = {0.1f, 0.35f};
    ps->shape = ParticleShape::Point;
    ps->startColor = Color::Hex("#FF9A1F");
    ps->colorOverLifetime = Color(1, 0.3f, 0.1f, 0);
    ps->sortingOrder = 10;
    boom->SetActive(true);
}

void BM_BusyFrame540x960(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    Screen::SetSize(540, 960, 1.0f);
    RenderSystem::Install();
    RenderSystem::SetMode(RenderSystem::Mode::EveryFrame);
    BuildBusyScene();
    // Settle: rasters for every sprite's scale, text layouts, the first burst.
    FrameLoop::RunFrames(30);
    int renderers = 0;
    for (auto _ : state) {
        FrameLoop::RunFrame(1.0 / 60.0);
        renderers = RenderSystem::lastStats().renderers;
    }
    state.counters["renderers"] = renderers;
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_BusyFrame540x960)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Process start to exit of a one-frame headless run, measured from outside.
void BM_StartupHeadlessOneFrame(benchmark::State& state) {
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "zipline";
    if (!std::filesystem::exists(exe)) {
        state.SkipWithError("build/zipline not found beside build/bench");
        return;
    }
    std::string cmd = "'" + exe + "' --headless --frames 1 >/dev/null 2>&1";
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(cmd.c_str());
        auto end = std::chrono::steady_clock::now();
        if (rc != 0) {
            state.SkipWithError("zipline --headless --frames 1 failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_StartupHeadlessOneFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
