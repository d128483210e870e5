// What the rope tells the player besides its shape: the sounds, the reel and the hand hints.

#include <gmock/gmock.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/time/Time.h"
#include "rope/RopeFixture.h"

namespace zr::test {
namespace {

using RopeFeedback = RopeFixture;

TEST_F(RopeFeedback, AFastDragWhooshesAtMostOncePerHalfSecondAndSpinsTheReel) {
    Sound();
    GameObject* reel = GameObject::Create("Reel");
    rope->wheelTransform = reel;
    // The head jumps straight to the pointer, so every step is as fast as the pointer.
    rope->headMoveSpeed = 50;
    Press(Head());
    std::vector<double> whooshes;
    int seen = Played(rope->fastWhooshSFX);
    // 2 s of a pointer swinging 3 units every frame: about 180 units per second.
    for (int i = 0; i < 120; ++i) {
        Move({i % 2 ? -1.5f : 1.5f, 0});
        int now = Played(rope->fastWhooshSFX);
        if (now > seen) whooshes.push_back(Time::time());
        seen = now;
    }
    Release();
    ASSERT_GE(whooshes.size(), 3u);
    EXPECT_LE(whooshes.size(), 5u);
    for (size_t i = 1; i < whooshes.size(); ++i) EXPECT_GE(whooshes[i] - whooshes[i - 1], 0.5 - 1e-6);
    // The reel turned clockwise with the head's speed.
    EXPECT_NE(reel->transform()->localEulerAngles().z, 0.0f);

    // A slow drag makes no whoosh.
    rope->headMoveSpeed = 3;
    seen = Played(rope->fastWhooshSFX);
    Frames(40);
    Drag({{0.5f, 0.5f}});
    EXPECT_EQ(Played(rope->fastWhooshSFX), seen);
}

TEST_F(RopeFeedback, EnteringLeavingAndConnectingPlayTheirSounds) {
    Sound();
    Press(Head());
    ASSERT_TRUE(HeadTo(kTarget));
    EXPECT_EQ(Played(rope->strapSFX), 1);
    // Staying inside does not replay it.
    Frames(20);
    EXPECT_EQ(Played(rope->strapSFX), 1);
    Release();
    EXPECT_EQ(Played(rope->unbuckleSFX), 1);
    Press(Head());
    ASSERT_TRUE(HeadTo(kTarget + Vector2{0, 2}));
    EXPECT_EQ(Played(rope->strap2SFX), 1);
    Release();
    EXPECT_EQ(Played(rope->unbuckleSFX), 1);
}

TEST_F(RopeFeedback, TheHoldHintShowsAfterAConnectionLeftAloneAndHidesAgain) {
    rope->handObj->SetActive(true);
    Press(Head());
    EXPECT_FALSE(rope->handObj->activeSelf());
    ASSERT_TRUE(HeadTo(kTarget));
    Release();
    ASSERT_TRUE(rope->isConnected);
    // 5 s after the connection the hold hint shows, for 4 s.
    Seconds(4.9);
    EXPECT_FALSE(rope->handObj2->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(rope->handObj2->activeSelf());
    Seconds(3.8);
    EXPECT_TRUE(rope->handObj2->activeSelf());
    Seconds(0.3);
    EXPECT_FALSE(rope->handObj2->activeSelf());
    // Then nothing until a long spell of inactivity.
    Seconds(10);
    EXPECT_FALSE(rope->handObj2->activeSelf());

    // Holding the press area (the game controller's timers) hides a shown hint at once.
    rope->idleTimer = 0.01f;
    Frames(3);
    ASSERT_TRUE(rope->handObj2->activeSelf());
    rope->idleTimer = 20;
    rope->hideTimer = 0;
    Frames(3);
    EXPECT_FALSE(rope->handObj2->activeSelf());
}

TEST_F(RopeFeedback, TheRopeIsDrawnTanAndTurnsGreenWhenConnected) {
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    Drag({{0, -3.0f}});
    ASSERT_FALSE(rope->isConnected);
    // The middle of the rope, on screen (y down from the top).
    auto colourAt = [&](Vector2 world) {
        Vector2 s = Screen(world);
        auto shot = RenderSystem::Capture();
        return shot->GetPixel(static_cast<int>(s.x), shot->height() - 1 - static_cast<int>(s.y));
    };
    Color tan = colourAt((kHand + Head()) * 0.5f);
    EXPECT_GT(tan.r, tan.g);
    EXPECT_GT(tan.g, tan.b);
    EXPECT_GT(tan.r, 0.5f);
    Drag({kTarget});
    ASSERT_TRUE(rope->isConnected);
    Color green = colourAt((kHand + kTarget) * 0.5f);
    EXPECT_GT(green.g, green.r + 0.2f);
    EXPECT_GT(green.g, green.b + 0.2f);
}

TEST_F(RopeFeedback, RemovingTheRopeReelsTheDrawnLineInAndReportsOnce) {
    Round({0, 0.6f}, 0.5f);
    Drag({{2.5f, 2.0f}, {2.5f, -0.6f}});
    ASSERT_EQ(line->positionCount(), 4);
    int calls = 0;
    rope->RemoveRope([&](bool done) { calls += done ? 1 : 100; });
    Frames(3);
    EXPECT_EQ(calls, 0);
    rope->OnRemoveRope();
    // The start creeps towards the bend, 3 % of the gap a frame, and the bend drops out at 0.08.
    Frames(2);
    EXPECT_EQ(line->positionCount(), 4);
    EXPECT_GT(line->GetPosition(0).x, kHand.x);
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return line->positionCount() <= 2; }, 600));
    Frames(2);
    // Both sequences report, each once.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rope->positions.size(), 4u);
}

}  // namespace
}  // namespace zr::test
