// Clocks, fixed steps, tweens and paths.

#include <gmock/gmock.h>

#include "TestComponents.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

class TimeTest : public SceneFixture {};

// Follows the tick count through three time scales: normal, stopped and doubled.
TEST_F(TimeTest, FixedStepsCountTicksReadTheirDeltaAndStopAtTimeScaleZero) {
    auto* r = GameObject::Create("R")->AddComponent<Recorder>();
    r->quietFrames = true;
    Frames(60);  // 1 s at 60 fps: 50 steps of 0.02 s
    EXPECT_EQ(Time::fixedTicks(), 50);
    EXPECT_EQ(r->fixedUpdates, 50);
    // Recorder reads Time::deltaTime() inside FixedUpdate, where it gives the fixed step and not
    // the frame's length.
    EXPECT_FLOAT_EQ(r->lastFixedDelta, 0.02f);
    Time::setTimeScale(0);
    Frames(30);
    EXPECT_EQ(Time::fixedTicks(), 50);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    Time::setTimeScale(2);
    Frames(60);
    // 60 frames at double speed are 2 s of game time, or 100 steps, on top of the first 50.
    EXPECT_EQ(Time::fixedTicks(), 150);
}

// Only game time is clamped: the real clock moves by the full 5 s while game time moves by 1/3 s.
// That leaves room for at most 16 whole steps of 0.02 s.
TEST_F(TimeTest, ALongFrameIsClampedAndItsStepsBounded) {
    FrameLoop::RunFrame(5.0);  // a stall
    EXPECT_NEAR(Time::deltaTime(), Time::kMaxDeltaTime, 1e-6);
    EXPECT_LE(Time::fixedTicks(), Time::kMaxFixedStepsPerFrame);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-9);
    EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-6);
}

class TweenTest : public SceneFixture {};

TEST_F(TweenTest, MoveArrivesOnTimeWithItsEaseAndCallsComplete) {
    auto* go = GameObject::Create("G");
    bool done = false;
    Tweens::Move(go->transform(), {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Frame();  // a tween made this frame starts in the next
    Seconds(0.25);
    // Half of the 0.5 s gives half of the 3 units. At 6 units per second one frame is 0.1, so the
    // tolerance allows for being one frame off.
    EXPECT_NEAR(go->transform()->position().x, 1.5, 0.11);
    EXPECT_FALSE(done);
    Seconds(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 0));
}

// The object's own position is point 0 and the three listed points follow, with a closing side
// back to the start. That makes four sides of 2 units, covered at 4 units per second.
TEST_F(TweenTest, ClosedPathTakesItsLoopTimeAndRestartsAtPointZero) {
    auto* go = GameObject::Create("Platform");
    go->transform()->setPosition({0, 0, 0});
    // A square circuit of length 8 in 2 s, looping: after each 2 s it is back at the start.
    auto tw =
        Tweens::Path(go->transform(), {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 2.0f, {PathType::Linear, true, 10})
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    Frame();
    FrameLoop::RunFrames(60);  // 1 s: half way round, at the opposite corner
    Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, 2, 0.1);
    EXPECT_NEAR(p.y, 2, 0.1);
    FrameLoop::RunFrames(60);  // 2 s: back at point 0
    p = go->transform()->position();
    EXPECT_NEAR(p.x, 0, 0.1);
    EXPECT_NEAR(p.y, 0, 0.1);
    EXPECT_EQ(tw.CompletedLoops(), 1);
    FrameLoop::RunFrames(600);  // 10 s more: five whole loops, no drift
    p = go->transform()->position();
    EXPECT_NEAR(p.x, 0, 0.1);
    EXPECT_NEAR(p.y, 0, 0.1);
    // 12 s in all at 2 s a loop.
    EXPECT_EQ(tw.CompletedLoops(), 6);
}

TEST_F(TweenTest, CurvedPathsPassThroughTheirPoints) {
    PathCurve cr({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, PathType::CatmullRom, false, 20);
    EXPECT_NEAR(cr.PointAt(0).x, 0, 1e-5);
    EXPECT_NEAR(cr.PointAt(1).x, 2, 1e-5);
    EXPECT_NEAR(cr.PointAt(0.5f).y, 1, 0.02);  // the middle point, by symmetry
    // Two straight lines through the points measure 2 times the square root of 2, and a curve
    // through them cannot be shorter. The 0.01 allows for sampling.
    EXPECT_GT(cr.length(), 2 * std::sqrt(2.0f) - 0.01f);
    // Bezier: start, then (end, control 1, control 2).
    PathCurve bz({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}}, PathType::CubicBezier, false, 16);
    EXPECT_NEAR(bz.PointAt(1).x, 2, 1e-5);
    // Both controls have y 1 and weigh 3/8 each at the middle, while the ends have y 0, so y is
    // 0.75.
    EXPECT_NEAR(bz.PointAt(0.5f).y, 0.75, 0.05);
}

TEST_F(TweenTest, PauseResumeAndKillPerTargetAndTargetDestruction) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    Tweens::Move(a->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    // Five seconds is long enough for this tween to be still running when its target is destroyed.
    auto tb = Tweens::Scale(b->transform(), 2.0f, 5);
    Tweens::Pause(a->transform());
    Seconds(0.5);
    EXPECT_EQ(a->transform()->position().x, 0);
    Tweens::Play(a->transform());
    Seconds(0.5);
    // The paused half second did not count, so half of the 1 s move is done.
    EXPECT_NEAR(a->transform()->position().x, 5, 0.1);
    // Returns how many tweens it ended. The object stays where it was and does not jump to the end
    // value.
    EXPECT_EQ(Tweens::Kill(a->transform()), 1);
    float x = a->transform()->position().x;
    Seconds(0.5);
    EXPECT_EQ(a->transform()->position().x, x);
    EXPECT_TRUE(tb.IsActive());
    GameObject::Destroy(b);
    Frames(2);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensMoveWhilePaused) {
    auto* a = GameObject::Create("A");
    // SetUpdate(true) makes the tween follow unscaled time, so it finishes its 0.2 s although the
    // time scale is 0.
    Tweens::Scale(a->transform(), 2.0f, 0.2f).SetUpdate(true);
    Time::setTimeScale(0);
    Frame();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.0f);
}

TEST(Ease, EndsAreFixedAndCurvesStayOrdered) {
    // Relies on the enum values running without gaps from 0 to InOutBounce; a curve added after
    // that one would not be tested.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-4) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-4) << e;
    }
    // At the halfway point InQuad gives 0.25 and OutQuad 0.75, so swapping the two would fail.
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoot
}

}  // namespace
