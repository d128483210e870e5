// The rope's per-step cost while dragging. Target: one drag step with 20 bends on the rope
// <= 20 us median (the rope's own work: head move, unwrap test, line, segment collider, reel).
// The limited rope adds its two length passes; the full fixed step adds the physics step.

#include <benchmark/benchmark.h>

#include "core/RopeController.h"
#include "engine/base/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Paths.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "objects/Obstance.h"

using namespace zr;

namespace {

// The shipped rope with 20 bends over a row of pegs that curves gently downwards, the head
// resting below the last one where every bend holds.
RopeController* RopeWith20Bends() {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    Physics2D::ResetSettings();
    Paths::SetAssetsDir(std::string(ZIPLINE_SOURCE_DIR) + "/assets");
    auto* rope = Prefabs::Instantiate("Rope")->GetComponent<RopeController>();
    rope->OnStart();
    Vector2 hand{-4.0f, 3.0f};
    rope->Create({hand.x, hand.y, 0}, {3, -4, 0}, true);
    rope->active = true;
    rope->isTap = true;
    Vector2 head{-3.8f, 2.9f};
    rope->ropeHead->transform()->setPosition({head.x, head.y, -1});
    rope->positions = {hand, head};
    for (int i = 0; i < 20; ++i) {
        float x = -3.5f + 0.35f * static_cast<float>(i);
        Vector2 c{x, 2.5f - 0.012f * static_cast<float>(i * i)};
        GameObject* peg = Prefabs::Instantiate("Obstance");
        peg->transform()->setPosition({c.x, c.y, 0});
        peg->GetComponent<CircleCollider2D>()->setRadius(0.1f);
        // The head swings below the peg just ahead; the contact is on the peg's top.
        Vector2 next = c + Vector2{0.3f, -0.4f};
        rope->ropeHead->transform()->setPosition({next.x, next.y, -1});
        Collision2D hit;
        ContactPoint2D cp;
        cp.point = c + Vector2{0, 0.1f};
        hit.AddContact(cp);
        rope->OnRopeCollider(hit, peg);
    }
    // The pointer holds where the head is, so each step keeps every bend.
    Input::Install();
    Input::Reset();
    Input::SimulatePointerMove(rope->HeadPosition());
    FrameLoop::RunFrame(1.0 / 60.0);
    rope->isMoving = true;
    return rope;
}

void BM_DragStep20Bends(benchmark::State& state) {
    RopeController* rope = RopeWith20Bends();
    rope->isLimitRope = state.range(0) != 0;
    rope->maxRopeLength = 100;
    size_t nodes = rope->nodes.size();
    for (auto _ : state) rope->DragStep();
    if (rope->nodes.size() != nodes || nodes != 20)
        state.SkipWithError("the rope lost bends while measuring");
    state.counters["bends"] = static_cast<double>(rope->nodes.size());
    FrameLoop::ResetWorld();
    Prefabs::Clear();
}
BENCHMARK(BM_DragStep20Bends)->Arg(0)->Arg(1)->ArgName("limited")->Unit(benchmark::kMicrosecond);

// The whole fixed step while dragging: every component's FixedUpdate, the physics step with the
// rope's fresh segment and the contact callbacks.
void BM_FixedStepWhileDragging20Bends(benchmark::State& state) {
    RopeController* rope = RopeWith20Bends();
    size_t nodes = rope->nodes.size();
    for (auto _ : state) FrameLoop::RunFrame(Time::fixedDeltaTime());
    if (rope->nodes.size() != nodes) state.SkipWithError("the rope lost bends while measuring");
    FrameLoop::ResetWorld();
    Prefabs::Clear();
}
BENCHMARK(BM_FixedStepWhileDragging20Bends)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
