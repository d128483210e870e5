#pragma once
// Game clocks. Game time runs at the time scale (0 pauses it); unscaled and real time do not.
// Fixed steps of 0.02 s of game time are counted in integer ticks so a replay is bit-identical.

#include <cstdint>

namespace zr {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int64_t kFixedStepMicros = 20000;
    // A long frame (a stall, a breakpoint) advances game time by at most this much.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    // Fixed steps run per frame at most (enough for kMaxDeltaTime).
    static constexpr int kMaxFixedStepsPerFrame = 17;

    // Seconds of game time this frame (0.02 inside FixedUpdate; 0 while paused).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Game seconds since start (the fixed-step time inside FixedUpdate).
    static double time();
    static double unscaledTime();
    // Real seconds since start, not clamped (the virtual clock in headless runs).
    static double realtimeSinceStartup();
    static float timeScale();
    // Values below 0 are taken as 0.
    static void setTimeScale(float scale);
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static double fixedTime();
    static int64_t frameCount();
    static int64_t fixedTicks();
    static bool inFixedStep();

    // ---- Frame loop only.
    // Starts a frame that took realDelta seconds of real time.
    static void BeginFrame(double realDelta);
    // Takes one fixed step out of the accumulator if one is due (and the per-frame cap allows).
    static bool TakeFixedStep();
    static void SetInFixedStep(bool inside);
    // Back to time zero, scale 1 (tests, scene reset).
    static void Reset();
};

}  // namespace zr
