// Creating the rope, dragging it, and connecting it inside the rescue target (or not), with the
// head's trigger meeting the target's through the physics layer.

#include <gmock/gmock.h>

#include "rope/RopeFixture.h"

namespace zr::test {
namespace {

using RopeConnect = RopeFixture;

TEST_F(RopeConnect, CreationPutsTheHeadOnTheHandWithTheLineHidden) {
    ASSERT_EQ(rope->positions.size(), 2u);
    EXPECT_EQ(rope->positions[0], kHand);
    EXPECT_EQ(rope->positions[1], kHand);
    EXPECT_EQ(Head(), kHand);
    EXPECT_FLOAT_EQ(rope->ropeHead->transform()->position().z, -1.0f);
    EXPECT_FALSE(rope->isTap);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(rope->handObj->activeSelf());
    EXPECT_FALSE(rope->handObj2->activeSelf());
    // The whole-rope trigger takes the two equal points as one: no shape yet.
    EXPECT_EQ(rope->ropeKinematicTrigger->pointCount(), 1);
    // The head keeps to the hand while the rope has not been touched.
    hero->startArm->transform()->setPosition({-1.5f, 2.5f, 0});
    Frames(2);
    EXPECT_EQ(Head(), Vector2(-1.5f, 2.5f));
}

TEST_F(RopeConnect, ADragThatEndsShortLeavesTheRopeThereAndTheNextPressContinuesIt) {
    Drag({{0, 1}});
    EXPECT_TRUE(rope->isTap);
    EXPECT_TRUE(line->enabled());
    EXPECT_FALSE(rope->isMoving);
    EXPECT_FALSE(rope->isConnected);
    Vector2 end = Head();
    EXPECT_NEAR((end - Vector2{0, 1}).magnitude(), 0.0f, 0.011f);
    EXPECT_EQ(rope->positions.back(), end);
    Frames(30);
    EXPECT_EQ(Head(), end);

    // A press far from the end: the head sets off from where it was, not from the hand.
    Press({0, -2});
    Frames(2);
    EXPECT_LT((Head() - end).magnitude(), 0.5f);
    EXPECT_LT(Head().y, end.y);
    EXPECT_GT((Head() - kHand).magnitude(), 1.5f);
    EXPECT_EQ(rope->positions.front(), kHand);
    Release();
}

TEST_F(RopeConnect, ReleaseInsideTheTargetConnectsAndSnapsTheHead) {
    int hints = 0;
    rope->RegisterFirstConnectEvent([&] { ++hints; });
    Press(Head());
    ASSERT_TRUE(HeadTo(kTarget + Vector2{0.3f, 0.2f}));
    EXPECT_TRUE(rope->atTheEndPos);
    EXPECT_TRUE(rope->wasHeadTrigger);
    EXPECT_EQ(rope->GetLastEndPos().xy(), kTarget);
    EXPECT_EQ(line->sharedMaterial(), rope->connectMaterial);
    Release();

    EXPECT_TRUE(rope->isConnected);
    EXPECT_EQ(Head(), kTarget);
    EXPECT_EQ(rope->positions.back(), kTarget);
    EXPECT_TRUE(humans->wasConnected);
    EXPECT_EQ(hints, 1);
    EXPECT_NEAR(rope->idleTimer, 5.0f, 0.021f);
    // The whole-rope trigger follows the rope's points.
    auto* trig = rope->ropeKinematicTrigger.get();
    ASSERT_EQ(trig->pointCount(), 2);
    EXPECT_EQ(trig->points().back(), kTarget);

    // A second connection does not call the hint again.
    Drag({kTarget + Vector2{0.2f, 0}});
    EXPECT_TRUE(rope->isConnected);
    EXPECT_EQ(hints, 1);
}

TEST_F(RopeConnect, ReleaseJustOutsideTheTargetDoesNotConnect) {
    // The target is a unit box around kTarget; the head's trigger has radius 0.12.
    Drag({kTarget + Vector2{0.5f + 0.12f + 0.05f, 0}});
    EXPECT_FALSE(rope->atTheEndPos);
    EXPECT_FALSE(rope->isConnected);
    EXPECT_FALSE(humans->wasConnected);
    EXPECT_EQ(line->sharedMaterial(), rope->unConnectMaterial);
}

TEST_F(RopeConnect, DraggingAConnectedRopeOutOfTheTargetDisconnectsIt) {
    Drag({kTarget});
    ASSERT_TRUE(rope->isConnected);
    ASSERT_TRUE(humans->wasConnected);
    Press(Head());
    ASSERT_TRUE(HeadTo(kTarget + Vector2{0, 1.5f}));
    EXPECT_FALSE(rope->atTheEndPos);
    EXPECT_FALSE(rope->isConnected);
    EXPECT_FALSE(humans->wasConnected);
    EXPECT_EQ(line->sharedMaterial(), rope->unConnectMaterial);
    Release();
    EXPECT_FALSE(rope->isConnected);
    // Back in and released: connected again.
    Drag({kTarget});
    EXPECT_TRUE(rope->isConnected);
}

TEST_F(RopeConnect, AConnectionStraightensBendsTheSnapNoLongerNeeds) {
    // A peg just left of the target: the way into the target's lower-left corner bends over it,
    // and the snap to the target's centre leaves the rope running clear of it.
    Round({0.7f, -3.0f}, 0.2f);
    Drag({{2.6f, -2.0f}});
    Press(Head());
    ASSERT_TRUE(HeadTo({1.15f, -3.4f}));
    ASSERT_EQ(rope->nodes.size(), 1u) << "the way in should bend over the peg";
    ASSERT_TRUE(rope->atTheEndPos);
    Release();
    EXPECT_TRUE(rope->isConnected);
    EXPECT_TRUE(rope->nodes.empty());
    ASSERT_EQ(rope->positions.size(), 2u);
    EXPECT_EQ(rope->positions.back(), kTarget);
    // The segment is laid straight from the hand to the target and stays clear of the peg.
    Frames(10);
    EXPECT_TRUE(rope->nodes.empty());
    EXPECT_NEAR(rope->ropeRigi->rotation(), Vector2::Angle({1, 0}, kTarget - kHand) * -1.0f + 360.0f, 1e-2f);
}

TEST_F(RopeConnect, PressesAreIgnoredWhenTheRopeIsInactiveOrTheLevelIsDone) {
    rope->active = false;
    Press(Head());
    EXPECT_FALSE(rope->isMoving);
    Release();
    rope->active = true;
    FinishLevel();
    Press(Head());
    EXPECT_FALSE(rope->isMoving);
    // A release after the level is done leaves the rope as it is.
    ReopenLevel();
    Press(Head());
    ASSERT_TRUE(rope->isMoving);
    FinishLevel();
    Release();
    EXPECT_TRUE(rope->isMoving);
}

TEST_F(RopeConnect, ClearAndTheFollowingRoundsRope) {
    Drag({kTarget});
    ASSERT_TRUE(rope->isConnected);
    rope->Clear();
    EXPECT_TRUE(rope->positions.empty());
    EXPECT_FALSE(rope->isConnected);
    EXPECT_FALSE(rope->ropeCollider->enabled());
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_EQ(rope->ropeKinematicTrigger->pointCount(), 0);
    EXPECT_FLOAT_EQ(rope->Dir(), 0.0f);
    EXPECT_FLOAT_EQ(rope->GetRopeLength(), 0.0f);

    // The next round starts at the target last entered, 0.7 to its right.
    rope->Create();
    ASSERT_EQ(rope->positions.size(), 2u);
    EXPECT_EQ(rope->positions[0], kTarget);
    EXPECT_EQ(rope->positions[1], (kTarget + Vector2{0.7f, 0}));
    EXPECT_EQ(Head(), (kTarget + Vector2{0.7f, 0}));
    EXPECT_FLOAT_EQ(rope->Dir(), 0.7f);
    EXPECT_TRUE(rope->isTap);
    EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(RopeConnect, LengthsCountEverySegmentOrAllButTheFreeOne) {
    struct Case {
        std::vector<Vector2> points;
        float length, fixed;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{1, 1}}, 0, 0},
        {{{0, 0}, {3, 4}}, 5, 0},
        {{{0, 0}, {3, 4}, {3, 6}}, 7, 5},
        {{{0, 0}, {0, 1}, {0, 2}, {1, 2}}, 3, 2},
    };
    for (const Case& c : cases) {
        rope->positions = c.points;
        EXPECT_FLOAT_EQ(rope->GetRopeLength(), c.length);
        EXPECT_FLOAT_EQ(rope->currentRopeLength, c.length);
        EXPECT_FLOAT_EQ(rope->GetStaticRopeLength(), c.fixed);
    }
}

}  // namespace
}  // namespace zr::test
