// Transforms (world and local, mirroring, reparenting, rotations), maths, random, wall clock.

#include <gmock/gmock.h>

#include <set>

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/WallClock.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

// Checks transforms, quaternions, random numbers and the pinnable clock against values worked out
// by hand. The transform cases build small hierarchies in a fixture scene, change a pose and read
// it back in world or local terms. The random and clock cases work on static state, so they seed
// or pin it before relying on exact results, and the clock case ends by returning to system time.
// Positions are compared per component within a tolerance, because rotation maths leaves rounding
// errors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public SceneFixture {};

TEST_F(TransformTest, WorldPoseFollowsParentsIncludingMirroring) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent);
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setLocalScale({-1, 1, 1});  // mirrored level
    child->transform()->setLocalPosition({2, 1, 5});
    // The parent's scale flips the local x before its position is added: 10 + (-1 * 2) = 8, while
    // y and z pass through.
    ExpectNear(child->transform()->position(), {8, 1, 5});
    EXPECT_EQ(child->transform()->lossyScale(), Vector3(-1, 1, 1));
    parent->transform()->setLocalEulerAngles({0, 0, 90});
    // Scale acts before rotation: local (2, 1) mirrors to (-2, 1), the quarter turn about z makes
    // that (-1, -2), and adding the parent's x of 10 gives (9, -2).
    ExpectNear(child->transform()->position(), {9, -2, 5});
    ExpectNear(child->transform()->InverseTransformPoint(child->transform()->position()), {0, 0, 0});
    // Writing a world position goes through the parent's inverse.
    child->transform()->setPosition({0, 0, 0});
    ExpectNear(child->transform()->position(), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    a->transform()->setPosition({5, 5, 0});
    a->transform()->setLocalScale({2, 2, 1});
    b->transform()->setPosition({1, 2, 0});
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 2, 0});
    // Keeping the world pose means solving for the local one: (1 - 5) / 2 = -2 and (2 - 5) / 2 =
    // -1.5.
    ExpectNear(b->transform()->localPosition(), {-2, -1.5f, 0});
    // Under a parent scaled by 2 the world scale stays 1 only if the local scale was halved as
    // well.
    EXPECT_EQ(b->transform()->lossyScale(), Vector3(1, 1, 1));
    b->transform()->SetParent(nullptr, false);
    // With false the local numbers are kept, so without a parent they become the world position
    // and the object jumps from (1, 2).
    ExpectNear(b->transform()->position(), {-2, -1.5f, 0});
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(a->childCount(), 0);
}

TEST_F(TransformTest, RotateAroundTranslateAndQuaternions) {
    auto* go = GameObject::Create("G");
    Transform* t = go->transform();
    t->setPosition({2, 0, 0});
    t->RotateAround({0, 0, 0}, Vector3::forward(), 90);
    ExpectNear(t->position(), {0, 2, 0});
    // RotateAround turns the object itself as well as moving it round the pivot; the Translate
    // below depends on that new heading.
    EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3);
    t->Translate({1, 0, 0});  // along its own right axis, now world up
    ExpectNear(t->position(), {0, 3, 0});
    Quaternion q = t->rotation();
    EXPECT_NEAR(q.z, std::sin(Mathf::PI / 4), 1e-5);
    EXPECT_NEAR(q.w, std::cos(Mathf::PI / 4), 1e-5);
    // Euler round trip in the engine's order.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 180, 0}, Vector3{350, 5, 270}}) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // Compares the rotations, not the angles, since different Euler triples can describe the
        // same rotation: (0, 180, 0) equals (180, 0, 180).
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 1e-2);
    }
}

TEST_F(TransformTest, ChildrenByNameIndexAndPathWithSiblingOrder) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root);
    auto* b = GameObject::Create("B", root);
    GameObject::Create("Deep", b);
    EXPECT_EQ(root->FindChild("B/Deep")->name(), "Deep");
    EXPECT_EQ(root->FindChild("B/None"), nullptr);
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject(), b);
    EXPECT_EQ(root->transform()->GetChild(9), nullptr);
    a->transform()->SetAsLastSibling();
    // A moves behind B, so the order is now B, A and index 1 no longer means B.
    EXPECT_EQ(root->child(1), a);
    EXPECT_EQ(b->FindChild("Deep")->path(), "Root/B/Deep");
    LogCapture log;
    EXPECT_EQ(root->RequireChild("Missing"), nullptr);
    EXPECT_TRUE(log.contains("Missing"));
}

TEST(RandomTest, RangesAndSeededReplay) {
    Random::InitState(42);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);  // exclusive top
        seen.insert(v);
        first.push_back(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty integer range returns its lower bound, despite the exclusive top.
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.0f, 2.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    }
    // Seeding again must restart the sequence whatever was drawn in between, here floats and
    // points in the circle and sphere.
    Random::InitState(42);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::Range(0, 5), first[static_cast<size_t>(i)]);
}

TEST(WallClockTest, TextFormRoundTripsToTheSecondWithItsOffset) {
    DateTime t = DateTime::FromLocal(2026, 12, 22, 23, 59, 58, 120);
    EXPECT_EQ(t.ToString(), "2026-12-22T23:59:58+02:00");
    auto back = DateTime::Parse(t.ToString());
    ASSERT_TRUE(back);
    // Exact equality holds because the text keeps whole seconds and t has no fraction of one.
    EXPECT_EQ(back->unixMillis, t.unixMillis);
    EXPECT_EQ(back->utcOffsetMinutes, 120);
    DateTime later = t.AddSeconds(3);
    EXPECT_EQ(later.ToString(), "2026-12-23T00:00:01+02:00");
    EXPECT_EQ(later.SecondsSince(t), 3.0);
    // The sign covers hours and minutes alike: -(5 * 60 + 30) = -330.
    EXPECT_EQ(DateTime::Parse("2026-03-01T10:00:00-05:30")->utcOffsetMinutes, -330);
    EXPECT_EQ(DateTime::Parse("1999-12-31T23:00:00Z")->hour(), 23);
    // Month 13 and an offset of 99 hours are refused for their range; a missing offset is no
    // reason, as the flow fixture parses such a text.
    for (const char* bad : {"", "yesterday", "2026-13-01T00:00:00", "2026-01-01T00:00:00+99:00"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;

    WallClock::Set(t);
    WallClock::Advance(3600);
    EXPECT_EQ(WallClock::Now().ToString(), "2026-12-23T00:59:58+02:00");
    // The pinned time is static and would otherwise carry over into later tests.
    WallClock::UseSystem();
    EXPECT_FALSE(WallClock::IsPinned());
}

}  // namespace
