// Moving platforms on real physics and tweens: the loop built from a holder, its time, the three
// path kinds, the wait for normal speed, carrying and facing, and the ball-started run.

#include <algorithm>

#include "BlocksFixture.h"
#include "objects/MoveablePlatform.h"
#include "objects/TouchMove.h"

using namespace zr;
using namespace zr::test;

namespace {

class PlatformTest : public BlocksFixture {
protected:
    // A MoveablePlatform prefab at `at` whose holder (moved to `holderAt`) gets these children.
    MoveablePlatform* Platform(Vector2 at, Vector2 holderAt, const std::vector<Vector2>& children,
                               int pathType, float speed) {
        GameObject* root = Place("MoveablePlatform", at);
        GameObject* holder = root->FindChild("WayPoints");
        holder->transform()->setLocalPosition({holderAt.x, holderAt.y, 0});
        GameObject::DestroyImmediate(holder->child(0));
        for (Vector2 c : children)
            GameObject::Create("P", holder)->transform()->setLocalPosition({c.x, c.y, 0});
        auto* mp = root->FindChild("Platform")->GetComponent<MoveablePlatform>();
        mp->pathType = pathType;
        mp->speed = speed;
        return mp;
    }
    static Vector3 Guide(PathFollower* p) { return p->_target->transform()->position(); }
};

TEST_F(PlatformTest, AHolderOfNChildrenMakesALoopOfNPlusOnePointsTimedWithoutTheClosingSegment) {
    // Points in the group's space: the platform at (0, 0); the holder at (0.5, 0) adds to each child.
    const std::vector<Vector2> children = {{2.5f, 0}, {2.5f, 4}, {-0.5f, 4}};
    const std::vector<Vector3> points = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 0}};
    struct Case {
        int n;
        float openLength, closing;
    } cases[] = {{1, 3, 3}, {2, 7, 5}, {3, 10, 4}};
    const Vector3 group{1, -2, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        FrameLoop::ResetWorld();
        MoveablePlatform* mp = Platform(group.xy(), {0.5f, 0},
                                        std::vector<Vector2>(children.begin(), children.begin() + c.n), 0, 2);
        Frame();
        ASSERT_TRUE(mp->init);
        ASSERT_EQ(mp->wayPoints.size(), static_cast<size_t>(c.n + 1));
        for (int i = 0; i <= c.n; ++i)
            EXPECT_EQ(mp->wayPoints[static_cast<size_t>(i)], points[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(mp->time, c.openLength / 2);
        EXPECT_FLOAT_EQ(mp->pathTween().Duration(), mp->time);
        // The loop covers the closing segment too, in the same time: the guide reaches point 1
        // after 3 / (open + closing) of the loop and is back at point 0 when the loop ends.
        float circuit = c.openLength + c.closing;
        float step = circuit / mp->time / 60.0f;
        ASSERT_TRUE(
            FrameLoop::RunUntil([&] { return mp->pathTween().Elapsed() >= mp->time * 3 / circuit; }, 600));
        EXPECT_LE(Vector3::Distance(Guide(mp), group + points[1]), 1.5f * step);
        ASSERT_TRUE(FrameLoop::RunUntil([&] { return mp->pathTween().CompletedLoops() >= 1; }, 600));
        EXPECT_LE(Vector3::Distance(Guide(mp), group), 1.5f * step);
        // The body rides on the guide, a physics step behind at most.
        Frames(2);
        EXPECT_LE(Vector2::Distance(mp->rb->position(), Guide(mp).xy()), circuit / mp->time * 0.021f);
    }
}

TEST_F(PlatformTest, EachPathKindFollowsItsOwnCurve) {
    struct Probe {
        Vector2 at;
        bool near;  // the guide passes within 0.08 of it, or stays 0.25 off
    };
    struct Case {
        int kind;
        std::vector<Vector2> children;
        std::vector<Probe> probes;
    } cases[] = {
        // Straight: along the chord, through both corners.
        {0, {{3, 0}, {3, 3}}, {{{3, 0}, true}, {{3, 3}, true}, {{1.5f, 0}, true}}},
        // Catmull-Rom: through both corners, bowed off the chord between them.
        {1, {{3, 0}, {3, 3}}, {{{3, 0}, true}, {{3, 3}, true}, {{1.5f, 0}, false}}},
        // Bezier: end (3, 3) pulled by controls (3, -2) and (5, 1); its middle is (3.375, 0), and
        // it keeps well clear of the straight leg up x = 3 (the way back to the start is straight).
        {2, {{3, 3}, {3, -2}, {5, 1}}, {{{3, 3}, true}, {{3.375f, 0}, true}, {{3, 1.5f}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FrameLoop::ResetWorld();
        MoveablePlatform* mp = Platform({0, 0}, {0, 0}, c.children, c.kind, 1);
        Frame();
        std::vector<Vector2> trail;
        while (mp->pathTween().CompletedLoops() < 1 && trail.size() < 3000) {
            trail.push_back(Guide(mp).xy());
            Frame();
        }
        for (const Probe& p : c.probes) {
            float best = 1e9f;
            for (Vector2 q : trail) best = std::min(best, Vector2::Distance(q, p.at));
            if (p.near)
                EXPECT_LT(best, 0.08f) << p.at.x << ", " << p.at.y;
            else
                EXPECT_GT(best, 0.25f) << p.at.x << ", " << p.at.y;
        }
    }
}

TEST_F(PlatformTest, ThePathWaitsForTheGameToRunAtNormalSpeed) {
    for (float scale : {0.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        FrameLoop::ResetWorld();
        Time::setTimeScale(scale);
        MoveablePlatform* mp = Platform({0, 0}, {0, 0}, {{3, 0}}, 0, 3);
        Frames(20);
        EXPECT_FALSE(mp->pathTween().IsActive());
        EXPECT_FALSE(mp->canMove);
        EXPECT_EQ(mp->rb->position(), (Vector2{0, 0}));
        Time::setTimeScale(1);
        Frame();
        EXPECT_TRUE(mp->pathTween().IsActive());
        EXPECT_TRUE(mp->canMove);
    }
}

TEST_F(PlatformTest, CarriesItsLoadAndFacesTheWayItGoes) {
    MoveablePlatform* mp = Platform({0, 0}, {0, 0}, {{4, 0}}, 0, 2);
    mp->canRotate = true;
    GameObject* load = GameObject::Create("Load", mp->gameObject()->parent());
    load->transform()->setLocalPosition({0.5f, 1, 0});
    mp->carriedObject = load;
    // Out to the right for 1 s, back for 1 s.
    Seconds(0.5);
    // The load keeps its offset from the body as it was before the step (a step is 0.08 here).
    EXPECT_NEAR(load->transform()->position().x, mp->rb->position().x + 0.5f, 0.1f);
    EXPECT_NEAR(load->transform()->position().y, 1.0f, 0.01f);
    EXPECT_GT(mp->rb->position().x, 1.0f);
    EXPECT_LT(mp->transform()->right().x, -0.99f) << "faces right (turned half round)";
    Seconds(1);
    EXPECT_GT(mp->transform()->right().x, 0.99f) << "faces left again";
    // The load goes; the platform does not mind.
    GameObject::Destroy(load);
    Frame();
    float x = mp->rb->position().x;
    Seconds(0.25);
    EXPECT_NE(mp->rb->position().x, x);
    // Stopped, the path animation is gone.
    mp->Stop();
    EXPECT_FALSE(mp->pathTween().IsActive());
}

TEST_F(PlatformTest, ABallStartsTheRunOnceAndTheRunEndsAfterSpeedTimesConHalves) {
    struct Case {
        float con;
        float run;  // seconds: speed x con x 0.5
    } cases[] = {{0, 0}, {6, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.con);
        FrameLoop::ResetWorld();
        GameObject* root = Place("TouchMove", {0, 0});
        auto* tm = root->FindChild("Platform")->GetComponent<TouchMove>();
        tm->speed = 1;
        tm->con = c.con;
        // Idle until a ball touches it.
        Seconds(0.5);
        EXPECT_FALSE(tm->_target);
        EXPECT_EQ(tm->rb->position(), (Vector2{0, 0}));
        Ball({0, 1.5f}, {0, -6});
        ASSERT_TRUE(FrameLoop::RunUntil([&] { return tm->isTouchBall; }, 60));
        EXPECT_TRUE(tm->init);
        GameObject* guide = tm->_target.get();
        ASSERT_TRUE(guide);
        if (c.run == 0) {
            // Stops on the frame after it started, and stays while the guide goes on unseen.
            Frame();
            EXPECT_FALSE(tm->canMove);
            EXPECT_TRUE(tm->rb->isKinematic());
            Vector2 at = tm->rb->position();
            Seconds(0.5);
            EXPECT_EQ(tm->rb->position(), at);
            EXPECT_GT(Vector2::Distance(Guide(tm).xy(), at), 0.3f);
            continue;
        }
        // A second ball a second later changes nothing: same guide, same loop, same end.
        Seconds(1);
        float elapsed = tm->pathTween().Elapsed();
        Vector2 p = tm->rb->position();
        Ball({p.x, p.y + 0.8f}, {0, -10});
        Seconds(0.3);
        EXPECT_EQ(tm->_target.get(), guide);
        EXPECT_GT(tm->pathTween().Elapsed(), elapsed);
        EXPECT_TRUE(tm->canMove);
        Seconds(c.run - 1.3 - 0.1);
        EXPECT_TRUE(tm->canMove);
        Seconds(0.2);
        EXPECT_FALSE(tm->canMove);
        Vector2 at = tm->rb->position();
        Seconds(0.5);
        EXPECT_EQ(tm->rb->position(), at);
    }
}

}  // namespace
