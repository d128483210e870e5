// The limited rope: the free segment may only take up what the fixed part leaves of the maximum,
// the line warns in red near the limit, the HUD shows what is left, and a rope at its maximum
// does not connect.

#include <gmock/gmock.h>

#include "rope/RopeFixture.h"

namespace zr::test {
namespace {

class RopeLimit : public RopeFixture {
protected:
    // A rope of maximum 10 whose fixed part (hand to B) is 7 long; the head starts at B.
    void SetUp() override {
        RopeFixture::SetUp();
        Drag({{-1.0f, 2.0f}});
        b = kHand + Vector2{0.6f, -0.8f} * 7.0f;
        rope->positions = {kHand, b, b};
        rope->ropeHead->transform()->setPosition({b.x, b.y, -1});
        rope->isLimitRope = true;
        rope->maxRopeLength = 10;
        // The target exactly 3 to the left of B.
        target->parent()->transform()->setPosition({b.x - 3.0f, b.y, 0});
        Frame();
    }
    Color LineColour() const { return line->startColor; }
    Vector2 b;
};

TEST_F(RopeLimit, TheFreeSegmentStopsAtWhatTheFixedPartLeaves) {
    ASSERT_FLOAT_EQ(rope->GetStaticRopeLength(), 7.0f);
    Press(Head());
    // Well inside the limit the line is white and the HUD counts down what is left.
    HeadTo(b + Vector2{0, 1.5f});
    EXPECT_EQ(LineColour(), Color::white());
    EXPECT_EQ(line->endColor, Color::white());
    EXPECT_NEAR(ui->lengthMeter, 1.5f, 0.05f);
    EXPECT_NEAR(ui->lengthTime, 0.15f, 0.005f);

    // Pulled 5 away, the head stops 3 from B and the line turns red.
    Move(b + Vector2{0, 5.0f});
    Frames(240);
    EXPECT_NEAR((Head() - b).magnitude(), 3.0f, 1e-3f);
    EXPECT_LE((Head() - b).magnitude(), 3.0f + 1e-4f);
    EXPECT_NEAR(rope->GetRopeLength(), 10.0f, 1e-3f);
    EXPECT_NE(LineColour(), Color::white());
    EXPECT_GT(LineColour().r, 0.8f);
    EXPECT_LT(LineColour().g, 0.4f);
    EXPECT_NEAR(ui->lengthMeter, 0.0f, 1e-3f);

    // Red starts 0.05 short of the limit: at 2.9 it is white again.
    HeadTo(b + Vector2{0, 2.9f}, 0.005f);
    EXPECT_EQ(LineColour(), Color::white());
    HeadTo(b + Vector2{0, 2.97f}, 0.005f);
    EXPECT_NE(LineColour(), Color::white());
    Release();
}

TEST_F(RopeLimit, ARopeAtItsMaximumInsideTheTargetDoesNotConnect) {
    Press(Head());
    Move(b + Vector2{-4.0f, 0});
    Frames(240);
    ASSERT_NEAR(rope->GetRopeLength(), 10.0f, 1e-3f);
    ASSERT_TRUE(rope->atTheEndPos);
    // Inside the target below the limit would be green; at the limit the warning wins.
    EXPECT_GT(LineColour().r, 0.8f);
    Release();
    EXPECT_FALSE(rope->isConnected);
    EXPECT_FALSE(humans->wasConnected);
    // It keeps the connected look while the head is in the target.
    EXPECT_EQ(line->sharedMaterial(), rope->connectMaterial);
    EXPECT_TRUE(rope->atTheEndPos);

    // Shorter than the maximum inside the target: green, and the release connects.
    Press(Head());
    HeadTo(b + Vector2{-2.6f, 0}, 0.005f);
    EXPECT_TRUE(rope->atTheEndPos);
    EXPECT_GT(LineColour().g, 0.5f);
    EXPECT_LT(LineColour().r, 0.5f);
    Release();
    EXPECT_TRUE(rope->isConnected);
    EXPECT_TRUE(humans->wasConnected);
}

TEST_F(RopeLimit, ANewRopeIsNotLimited) {
    rope->Create({kHand.x, kHand.y, 0}, {kTarget.x, kTarget.y, 0}, true);
    EXPECT_FALSE(rope->isLimitRope);
    EXPECT_TRUE(rope->CheckRopeLength());
    rope->positions = {{0, 0}, {0, 10}};
    rope->maxRopeLength = 10;
    EXPECT_FALSE(rope->CheckRopeLength());
    rope->maxRopeLength = 10.5f;
    EXPECT_TRUE(rope->CheckRopeLength());
}

}  // namespace
}  // namespace zr::test
