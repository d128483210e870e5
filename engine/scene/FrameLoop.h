#pragma once
// One frame of the game, in the engine's fixed order:
//   1. queued main-thread calls, scene loading, Start of newly enabled components, input hooks;
//   2. fixed steps of 0.02 s of scaled game time: FixedUpdate, then the physics hooks (a step and
//      its contact callbacks);
//   3. Update; sequences and delayed calls that are due; LateUpdate; tweens;
//   4. render hooks;
//   5. destroyed objects go; end-of-frame waits resume.
// Subsystems (physics, input, drawing) plug in as hooks so the scene layer knows none of them.

#include <functional>

namespace zr {

class FrameLoop {
public:
    using Hook = std::function<void()>;
    enum class Stage { Input, Physics, PostUpdate, Render, EndOfFrame };

    // Adds a hook to a stage (Physics hooks run once per fixed step); returns an id for RemoveHook.
    static int AddHook(Stage stage, Hook hook);
    static void RemoveHook(int id);

    // Runs one frame that took realDelta real seconds.
    static void RunFrame(double realDelta);
    // Runs n frames of dt seconds each (headless play and tests: 1/60 by default).
    static void RunFrames(int n, double dt = 1.0 / 60.0);
    // Runs frames until the predicate holds or maxFrames have run; true when it held.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames, double dt = 1.0 / 60.0);

    // Clears the world, clocks, sequences, delayed calls, tweens and scene loading. Hooks stay.
    static void ResetWorld();
};

}  // namespace zr
