// Portal pairs on real physics: a ball is carried to the paired portal and comes out with the
// velocity, spin and size it went in with; balls handed over together come out one after the
// other; a portal that ignores entries lets a ball through silently; anything else only sounds it.

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "PortalFixture.h"
#include "core/Human.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"

using namespace zr;
using namespace zr::test;

namespace {

class PortalTest : public PortalFixture {
protected:
    // What happened to one ball: the frame it was hidden, and its state on the frame it was
    // given back its motion at the far portal.
    struct Trip {
        int hiddenAt = -1, outAt = -1;
        float xBeforeEntry = 0;
        Vector3 outPosition;
        Vector2 outVelocity;
        float outSpin = 0;
        Vector3 outScale;
    };

    // Runs frames until every ball has come out of a portal (at most `frames`), watching each.
    std::vector<Trip> Watch(const std::vector<Rigidbody2D*>& balls, int frames = 240) {
        std::vector<Trip> trips(balls.size());
        std::vector<bool> hidden(balls.size(), false);
        for (int f = 0; f < frames; ++f) {
            std::vector<float> before;
            for (Rigidbody2D* b : balls) before.push_back(b->transform()->position().x);
            Frame();
            bool all = true;
            for (size_t i = 0; i < balls.size(); ++i) {
                Trip& t = trips[i];
                GameObject* go = balls[i]->gameObject();
                if (!go->activeSelf()) {
                    if (!hidden[i]) t.hiddenAt = f;
                    hidden[i] = true;
                } else if (hidden[i] && t.outAt < 0 && balls[i]->bodyType() == RigidbodyType2D::Dynamic) {
                    t.outAt = f;
                    t.outPosition = go->transform()->position();
                    t.outVelocity = balls[i]->velocity();
                    t.outSpin = balls[i]->angularVelocity();
                    t.outScale = go->transform()->localScale();
                }
                if (!hidden[i]) t.xBeforeEntry = before[i];
                all = all && t.outAt >= 0;
            }
            if (all) break;
        }
        return trips;
    }
};

TEST_F(PortalTest, ABallComesOutOfTheOtherPortalAsItWentInWhateverWayThePortalsFace) {
    struct Case {
        const char* name;
        Vector2 b;
        float degreesA, degreesB;
        Vector2 start, velocity;
    } cases[] = {
        {"moving left, both upright", {0, 4}, 0, 0, {1.3f, 0.1f}, {-3, 0.4f}},
        {"moving left, the far one upside down", {3, -3}, 0, 180, {1.3f, -0.2f}, {-3, 0}},
        {"moving left, turned every way", {-3, 2}, 90, -45, {1.3f, 0}, {-2.5f, -0.5f}},
        {"falling", {2, 3}, 30, 0, {0.1f, 1.4f}, {0, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::ResetWorld();
        SetUp();
        Pair({0, 0}, c.b, c.degreesA, c.degreesB);
        Rigidbody2D* ball = Ball("Ball", c.start, c.velocity, 90, 1.3f);
        Trip t = Watch({ball})[0];
        ASSERT_GE(t.outAt, 0) << "the ball never came out";
        EXPECT_GT(t.outAt, t.hiddenAt);
        EXPECT_EQ(TeleportSounds(), 1);
        // Out at the far mouth's height, as far to the side of it as it was of the near mouth.
        EXPECT_FLOAT_EQ(t.outPosition.y, c.b.y);
        float step = std::fabs(c.velocity.x) * 0.02f + 1e-4f;
        EXPECT_NEAR(t.outPosition.x - c.b.x, t.xBeforeEntry, step);
        // The same world velocity, spin and size as it went in with.
        EXPECT_FLOAT_EQ(t.outVelocity.x, c.velocity.x);
        EXPECT_FLOAT_EQ(t.outVelocity.y, c.velocity.y);
        EXPECT_FLOAT_EQ(t.outSpin, 90);
        EXPECT_FLOAT_EQ(t.outScale.x, 1.3f);
        // It flies on, and the far portal does not send it back.
        Seconds(0.5);
        EXPECT_TRUE(ball->gameObject()->activeSelf());
        Vector2 moved = ball->position() - Vector2{t.outPosition.x, t.outPosition.y};
        EXPECT_GT(Vector2::Dot(moved, c.velocity), 0);
        EXPECT_EQ(TeleportSounds(), 0);
    }
}

TEST_F(PortalTest, BallsHandedOverTogetherComeOutInOrderAFifthOfASecondApart) {
    Pair({0, 0}, {4, 3});
    // Two enter in the same step; a third follows close behind.
    std::vector<Rigidbody2D*> balls = {Ball("BallA", {0.85f, 0.25f}, {-3, 0}),
                                       Ball("BallB", {0.85f, -0.25f}, {-3, 0}),
                                       Ball("BallC", {1.3f, 0}, {-3, 0})};
    // The far portal's queue, as the packages arrive in it.
    std::vector<GameObject*> handedOver;
    auto note = [&] {
        for (const auto& p : B->queue)
            if (std::find(handedOver.begin(), handedOver.end(), p.t.get()) == handedOver.end())
                handedOver.push_back(p.t.get());
    };
    std::vector<Trip> trips(balls.size());
    std::vector<bool> hidden(balls.size(), false);
    for (int f = 0; f < 240; ++f) {
        Frame();
        note();
        for (size_t i = 0; i < balls.size(); ++i) {
            GameObject* go = balls[i]->gameObject();
            if (!go->activeSelf()) hidden[i] = true;
            if (hidden[i] && go->activeSelf() && trips[i].outAt < 0 &&
                balls[i]->bodyType() == RigidbodyType2D::Dynamic) {
                trips[i].outAt = f;
                trips[i].outVelocity = balls[i]->velocity();
            }
        }
    }
    ASSERT_EQ(handedOver.size(), balls.size());
    std::vector<std::pair<int, GameObject*>> out;
    for (size_t i = 0; i < balls.size(); ++i) {
        ASSERT_GE(trips[i].outAt, 0) << balls[i]->name() << " never came out";
        out.emplace_back(trips[i].outAt, balls[i]->gameObject());
        EXPECT_FLOAT_EQ(trips[i].outVelocity.x, -3);
    }
    std::sort(out.begin(), out.end());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].second, handedOver[i]) << "ball " << i << " out of order";
        if (i > 0) {
            EXPECT_GE((out[i].first - out[i - 1].first) / 60.0, 0.2 - 1e-6);
        }
    }
    EXPECT_EQ(TeleportSounds(), 3);
}

TEST_F(PortalTest, APortalIgnoringEntriesLetsABallThroughSilentlyForOneSecond) {
    Pair({0, 0}, {0, 4});
    A->Resett();
    Rigidbody2D* ball = Ball("Ball", {1.3f, 0}, {-3, 0});
    for (int f = 0; f < 50; ++f) {
        Frame();
        ASSERT_TRUE(ball->gameObject()->activeSelf()) << "carried on frame " << f;
    }
    EXPECT_LT(ball->position().x, -0.8f) << "it passed through";
    EXPECT_FLOAT_EQ(ball->velocity().x, -3);
    EXPECT_EQ(TeleportSounds(), 0);
    EXPECT_TRUE(A->Used);
    Seconds(0.25);
    EXPECT_FALSE(A->Used) << "a second after Resett";
    // Another ball now goes in.
    Rigidbody2D* second = Ball("Second", {1.3f, 0}, {-3, 0});
    std::vector<Trip> trips = Watch({second});
    EXPECT_GE(trips[0].hiddenAt, 0);
    EXPECT_EQ(TeleportSounds(), 1);
}

TEST_F(PortalTest, WhatIsNotABallOnlySoundsThePortalAndTheRopesHeadNeverMeetsIt) {
    struct Case {
        const char* name;
        const char* layer;
        const char* tag;
        RigidbodyType2D body;
        bool trigger;
        int sounds;
    } cases[] = {
        {"a person", "Human", "Human", RigidbodyType2D::Kinematic, true, 1},
        {"the rope's segment", "RopeSegment", "Untagged", RigidbodyType2D::Dynamic, false, 1},
        {"a crate", "Block", "Block", RigidbodyType2D::Dynamic, false, 1},
        {"the rope's head", "RopeHead", "Untagged", RigidbodyType2D::Kinematic, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::ResetWorld();
        SetUp();
        Pair({0, 0}, {0, 4});
        GameObject* go = GameObject::Create(c.name);
        go->setLayer(Layers::NameToLayer(c.layer));
        go->setTag(c.tag);
        go->transform()->setPosition({2, 0, 0});
        auto* body = go->AddComponent<Rigidbody2D>();
        body->setBodyType(c.body);
        body->setGravityScale(0);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->setSize({0.3f, 0.3f});
        box->setIsTrigger(c.trigger);
        // Moved through the portal and out the other side.
        for (float x = 2; x > -2; x -= 0.1f) {
            go->transform()->setPosition({x, 0, 0});
            Frame();
            ASSERT_TRUE(go->activeSelf());
            EXPECT_NEAR(go->transform()->position().x, x, 1e-4f) << "carried";
        }
        EXPECT_EQ(TeleportSounds(), c.sounds);
        EXPECT_TRUE(A->queue.empty() && B->queue.empty() && A->currentObjs.empty());
    }
}

}  // namespace
