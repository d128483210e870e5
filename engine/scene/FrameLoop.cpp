/*
 * Runs the scene systems through one frame in a fixed sequence, calling registered hooks between
 * them by stage. The hooks of all stages share one list, so within a stage they run in the order
 * they were added. A reset clears the scene systems and the clock but leaves that list alone.
 */
#include "engine/scene/FrameLoop.h"

#include <algorithm>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Coroutine.h"
#include "engine/time/Invoker.h"
#include "engine/time/MainThread.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"

namespace zr {
namespace {
struct HookEntry {
    int id;
    FrameLoop::Stage stage;
    FrameLoop::Hook hook;
};
// Built on first use, so a static initialiser in another file can already add a hook.
std::vector<HookEntry>& Hooks() {
    static std::vector<HookEntry> h;
    return h;
}
int gNextHook = 1;

void RunStage(FrameLoop::Stage stage) {
    // Copy: a hook may add or remove hooks.
    auto hooks = Hooks();
    // Because of the copy, a hook removed during this pass still runs in it, and one added waits
    // for the stage's next run.
    for (auto& h : hooks)
        if (h.stage == stage) h.hook();
}
}  // namespace

int FrameLoop::AddHook(Stage stage, Hook hook) {
    int id = gNextHook++;
    Hooks().push_back({id, stage, std::move(hook)});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    std::erase_if(Hooks(), [id](const HookEntry& h) { return h.id == id; });
}

void FrameLoop::RunFrame(double realDelta) {
    // The preference writes of one frame are one transaction, committed as the frame ends.
    PlayerPrefs::Batch prefsBatch;
    Time::BeginFrame(realDelta);
    MainThread::Drain();
    SceneManager::Tick();
    World::ProcessStarts();
    RunStage(Stage::Input);

    while (Time::TakeFixedStep()) {
        Time::SetInFixedStep(true);
        World::FixedUpdate();
        RunStage(Stage::Physics);
        Time::SetInFixedStep(false);
    }

    World::Update();
    Coroutines::Tick();
    Invoker::Tick();
    World::LateUpdate();
    Tweens::Tick();
    RunStage(Stage::PostUpdate);

    RunStage(Stage::Render);

    // Follows rendering, so objects queued for destruction during Update still exist while the
    // render hooks run.
    World::FlushDestroyed();
    Coroutines::TickEndOfFrame();
    RunStage(Stage::EndOfFrame);
}

void FrameLoop::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) RunFrame(dt);
}

bool FrameLoop::RunUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        RunFrame(dt);
    }
    // One last test after the final frame: with maxFrames 3, done() is called up to four times.
    return done();
}

void FrameLoop::ResetWorld() {
    Coroutines::Reset();
    Invoker::Reset();
    Tweens::Reset();
    World::Reset();
    // The second round drops anything queued while the world was being torn down.
    Coroutines::Reset();
    Invoker::Reset();
    Tweens::Reset();
    Time::Reset();
    Time::setTimeScale(1.0f);
}

}  // namespace zr
