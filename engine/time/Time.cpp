/*
 * Turns each frame's real duration into clamped unscaled time, scaled game time and whole 0.02 s
 * fixed steps. BeginFrame advances the clocks and feeds the accumulator, then repeated
 * TakeFixedStep calls drain it, while SetInFixedStep switches what deltaTime and time report. Game
 * time is summed in integer microseconds, so adding frames loses nothing to float rounding.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace zr {
namespace {
struct Clock {
    float scale = 1.0f;
    float delta = 0, unscaledDelta = 0;
    int64_t gameMicros = 0;
    int64_t unscaledMicros = 0;
    double real = 0;
    int64_t accumulator = 0;
    int64_t ticks = 0;
    int64_t frames = 0;
    int stepsThisFrame = 0;
    bool inFixed = false;
};
Clock& C() {
    static Clock c;
    return c;
}
}  // namespace

float Time::deltaTime() {
    return C().inFixed ? kFixedDeltaTime : C().delta;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDelta;
}
double Time::time() {
    // TakeFixedStep counts the tick first, so the first fixed step already sees 0.02.
    return C().inFixed ? fixedTime() : static_cast<double>(C().gameMicros) / 1e6;
}
double Time::unscaledTime() {
    return static_cast<double>(C().unscaledMicros) / 1e6;
}
double Time::realtimeSinceStartup() {
    return C().real;
}
float Time::timeScale() {
    return C().scale;
}
void Time::setTimeScale(float scale) {
    // NaN or infinity falls back to 1.
    C().scale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}
double Time::fixedTime() {
    return static_cast<double>(C().ticks) * (kFixedStepMicros / 1e6);
}
int64_t Time::frameCount() {
    return C().frames;
}
int64_t Time::fixedTicks() {
    return C().ticks;
}
bool Time::inFixedStep() {
    return C().inFixed;
}

void Time::BeginFrame(double realDelta) {
    Clock& c = C();
    // Written negated so that NaN also becomes 0.
    if (!(realDelta >= 0)) realDelta = 0;
    c.real += realDelta;
    ++c.frames;
    double unscaled = std::min(realDelta, static_cast<double>(kMaxDeltaTime));
    int64_t unscaledUs = std::llround(unscaled * 1e6);
    int64_t scaledUs = std::llround(static_cast<double>(unscaledUs) * c.scale);
    // Clamped again because a scale above 1 can pass the cap: 0.3 s at scale 2 is 600000, cut to
    // 333333.
    scaledUs = std::min<int64_t>(scaledUs, std::llround(kMaxDeltaTime * 1e6));
    c.unscaledDelta = static_cast<float>(unscaledUs / 1e6);
    c.delta = static_cast<float>(scaledUs / 1e6);
    c.unscaledMicros += unscaledUs;
    c.gameMicros += scaledUs;
    c.accumulator += scaledUs;
    c.stepsThisFrame = 0;
}

bool Time::TakeFixedStep() {
    Clock& c = C();
    if (c.accumulator < kFixedStepMicros) return false;
    if (c.stepsThisFrame >= kMaxFixedStepsPerFrame) {
        // Fall behind no further than one step: drop the rest.
        c.accumulator = std::min<int64_t>(c.accumulator, kFixedStepMicros - 1);
        return false;
    }
    c.accumulator -= kFixedStepMicros;
    ++c.ticks;
    ++c.stepsThisFrame;
    return true;
}

void Time::SetInFixedStep(bool inside) {
    C().inFixed = inside;
}

void Time::Reset() {
    // The frame count restarts as well, so entries stamped with higher frame numbers wait until it
    // passes them.
    C() = Clock{};
}

}  // namespace zr
