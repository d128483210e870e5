// Bending the rope around round obstacles and straightening it again, with real physics: the
// free segment's collider meets the obstacle, the obstacle hands the contact to the rope.

#include <gmock/gmock.h>

#include "rope/RopeFixture.h"

namespace zr::test {
namespace {

class RopeWrap : public RopeFixture {
protected:
    // The hand at (-2, 2): a drag right along y = 2 passes well above an obstacle at (0, 0.6) of
    // radius 0.5; swinging the head down to the right then bends the rope over its top.
    static constexpr Vector2 kAbove{2.5f, 2.0f};
    static constexpr Vector2 kBelow{2.5f, -0.6f};
};

TEST_F(RopeWrap, OneObstacleAddsTwoPointsAndOneNodeAndDraggingBackRemovesThem) {
    GameObject* peg = Round({0, 0.6f}, 0.5f);
    Drag({kAbove});
    ASSERT_EQ(rope->positions.size(), 2u);
    ASSERT_TRUE(rope->nodes.empty());

    Press(Head());
    ASSERT_TRUE(HeadTo(kBelow));
    ASSERT_EQ(rope->nodes.size(), 1u);
    ASSERT_EQ(rope->positions.size(), 4u);
    const NodeInfo& n = rope->nodes[0];
    EXPECT_EQ(n.obstance.get(), peg);
    EXPECT_EQ(n.prePos, rope->positions[0]);
    EXPECT_EQ(rope->positions[1], n.linearPos1);
    EXPECT_EQ(rope->positions[2], n.linearPos2);
    // The bend lies on the obstacle's top, pushed out by offsetCenterDistance; its two points
    // are a hair apart.
    Vector2 c{0, 0.6f};
    EXPECT_NEAR((n.collisionPosition - c).magnitude(), 0.5f, 1e-3f);
    EXPECT_NEAR((n.linearPos1 - c).magnitude(), 0.6f, 1e-3f);
    EXPECT_GT(n.linearPos1.y, 1.0f);
    EXPECT_LT((n.linearPos2 - n.linearPos1).magnitude(), 0.01f);
    // The drawn line follows the points and stops 1/6 short of the head.
    ASSERT_EQ(line->positionCount(), 4);
    EXPECT_EQ(line->GetPosition(1).xy(), n.linearPos1);
    EXPECT_NEAR((line->GetPosition(3).xy() - Head()).magnitude(), 1.0f / 6.0f, 1e-3f);
    // Only the free segment is solid: the edge runs from the bend to the head.
    EXPECT_EQ(rope->ropeRigi->position(), n.linearPos2);

    ASSERT_TRUE(HeadTo(kAbove));
    Release();
    EXPECT_TRUE(rope->nodes.empty());
    ASSERT_EQ(rope->positions.size(), 2u);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(rope->positions[1], Head());
}

TEST_F(RopeWrap, RepeatedContactsAtTheLastBendAddNothing) {
    // With bend points right on the outline the free segment keeps touching the obstacle next to
    // its last bend; re-laying the segment every step makes each of those a fresh contact enter.
    // Only contacts more than minNodeDistance from the last bend may bend the rope again.
    rope->offsetCenterDistance = 0;
    GameObject* peg = Round({0, 0.6f}, 0.5f);
    Drag({kAbove});
    Press(Head());
    ASSERT_TRUE(HeadTo(kBelow));
    ASSERT_TRUE(HeadTo({0.3f, -1.5f}));
    Release();
    int enters = peg->GetComponent<EnterCounter>()->enters;
    size_t bends = rope->nodes.size();
    ASSERT_GE(bends, 2u);
    EXPECT_GT(enters, static_cast<int>(bends) * 5);
    for (size_t i = 1; i < bends; ++i) {
        const NodeInfo& was = rope->nodes[i - 1];
        const NodeInfo& n = rope->nodes[i];
        EXPECT_EQ(n.obstance.get(), peg);
        EXPECT_GT((n.collisionPosition - was.linearPos2).magnitude(), rope->minNodeDistance);
        EXPECT_EQ(n.prePos, was.linearPos2);
    }
}

TEST_F(RopeWrap, SquareObstacleDoesNotBendTheRope) {
    GameObject* block = Square({0, 0.6f}, 1.0f);
    Drag({kAbove, kBelow});
    EXPECT_GT(block->GetComponent<EnterCounter>()->enters, 0);
    EXPECT_TRUE(rope->nodes.empty());
    EXPECT_EQ(rope->positions.size(), 2u);
}

TEST_F(RopeWrap, ThreeBendsLetGoInTheSameStep) {
    // Three pegs down a diagonal; swinging the head down past them wraps them one after another.
    GameObject* pegs[] = {Round({-0.5f, 1.2f}, 0.3f), Round({0.8f, 0.0f}, 0.3f), Round({2.0f, -1.2f}, 0.3f)};
    Drag({{3.0f, 2.5f}, {3.0f, -4.0f}});
    ASSERT_EQ(rope->nodes.size(), 3u);
    ASSERT_EQ(rope->positions.size(), 8u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rope->nodes[static_cast<size_t>(i)].obstance.get(), pegs[i]);

    // The head jumps back above the rope's start: the next drag step lets all three go.
    Press(Head());
    rope->ropeHead->transform()->setPosition({-1.0f, 3.0f, -1});
    Move({-1.0f, 3.0f});
    EXPECT_TRUE(rope->nodes.empty());
    EXPECT_EQ(rope->positions.size(), 2u);
    EXPECT_EQ(line->positionCount(), 2);
    Release();
}

// The repeated-contact and direction rules, one contact record at a time, after one real bend.
TEST_F(RopeWrap, ContactRulesAtTheLastBend) {
    GameObject* peg = Round({0, 0.6f}, 0.5f);
    GameObject* other = Round({2.0f, -2.0f}, 0.3f);
    Drag({kAbove});
    Press(Head());
    ASSERT_TRUE(HeadTo(kBelow));
    ASSERT_EQ(rope->nodes.size(), 1u);
    const NodeInfo n = rope->nodes[0];
    Vector2 along = (n.linearPos2 - n.linearPos1).normalized();
    Vector2 side = Vector2::Perpendicular(along);

    struct Case {
        const char* what;
        GameObject* obstacle;
        Vector2 point;
        bool bends;
    };
    const Case cases[] = {
        {"same obstacle at the bend", peg, n.collisionPosition, false},
        {"same obstacle within 0.2", peg, n.linearPos2 + along * 0.19f, false},
        {"another obstacle within 0.2", other, n.linearPos2 + along * 0.19f, true},
        {"same obstacle beyond 0.2", peg, n.linearPos2 + along * 0.3f + side * 0.1f, true},
        {"behind the rope's direction", other, n.linearPos2 - along * 0.5f, false},
    };
    for (const Case& c : cases) {
        rope->nodes = {n};
        rope->positions = {rope->positions[0], n.linearPos1, n.linearPos2, Head()};
        Collision2D hit;
        ContactPoint2D cp;
        cp.point = c.point;
        hit.AddContact(cp);
        rope->OnRopeCollider(hit, c.obstacle);
        EXPECT_EQ(rope->nodes.size(), c.bends ? 2u : 1u) << c.what;
    }
    Release();
}

}  // namespace
}  // namespace zr::test
