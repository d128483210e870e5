// The pike's and the glove's punch cycle on real prefabs: where the head rests, how it speeds out
// and back with its rests, the snaps onto the track's ends, and the deadly parts (the head, the
// glove, the spikes' points) killing people through real trigger contacts.

#include <vector>

#include "HazardFixture.h"
#include "objects/Boxing.h"
#include "objects/Pike.h"
#include "objects/Spike.h"

using namespace zr;
using namespace zr::test;

namespace {

class PunchTest : public HazardFixture {
protected:
    // A pike or glove whose track runs diagonally, 2 units from (0, 0) to (1.2, 1.6) in its own
    // space, standing turned at (1, 2) in the world (positions along the track are local).
    PunchCycle* Diagonal(const std::string& prefab) {
        Prefabs::Get(prefab)->FindChild("P2")->transform()->setLocalPosition({1.2f, 1.6f, 0});
        GameObject* go = Place(prefab, {1, 2}, 30);
        return go ? go->GetComponent<PunchCycle>() : nullptr;
    }
    static Vector2 Local(const Ref<GameObject>& go) { return go->transform()->localPosition().xy(); }
    static float ShaftLength(const PunchCycle* p) { return p->line->transform()->localScale().x; }
};

const char* const kBoth[] = {"Pike", "Boxing"};

TEST_F(PunchTest, AtRestAPikeShowsThreeQuartersOfShaftAndAGloveNone) {
    for (const char* prefab : kBoth) {
        SCOPED_TRACE(prefab);
        PunchCycle* p = Diagonal(prefab);
        ASSERT_TRUE(p);
        Frame();
        float rest = std::string(prefab) == "Pike" ? 0.75f : 0.0f;
        EXPECT_FLOAT_EQ(p->RestDistance(), rest);
        EXPECT_FLOAT_EQ(p->distanceP, 2);
        EXPECT_NEAR(Local(p->hand).x, 0.6f * rest, 1e-6f);
        EXPECT_NEAR(Local(p->hand).y, 0.8f * rest, 1e-6f);
        EXPECT_NEAR(ShaftLength(p), rest, 1e-6f);
        // The shaft lies midway between the track's start and the head.
        EXPECT_NEAR(Local(p->line).x, 0.3f * rest, 1e-6f);
        EXPECT_NEAR(Local(p->line).y, 0.4f * rest, 1e-6f);
        EXPECT_EQ(p->process, PunchCycle::kRestBeforePunch);
    }
}

TEST_F(PunchTest, OvershootsSnapExactlyOntoTheEndAndBackToRest) {
    for (const char* prefab : kBoth) {
        SCOPED_TRACE(prefab);
        PunchCycle* p = Diagonal(prefab);
        ASSERT_TRUE(p);
        // Fast enough to cross the whole track, either way, in one frame.
        p->accelerationPunch = p->accelerationHandDraw = 1e5f;
        p->delayPunchTime = p->delayHandDrawTime = 0;
        Frame();  // the rest is over at once
        ASSERT_EQ(p->process, PunchCycle::kPunching);
        Frame();
        EXPECT_EQ(p->process, PunchCycle::kRestAtEnd);
        EXPECT_EQ(Local(p->hand), Local(p->p2));
        EXPECT_EQ(p->velocity, 0);
        EXPECT_NEAR(ShaftLength(p), 2, 1e-5f);
        EXPECT_NEAR(Local(p->line).x, 0.6f, 1e-5f);
        EXPECT_NEAR(Local(p->line).y, 0.8f, 1e-5f);
        Frame();
        ASSERT_EQ(p->process, PunchCycle::kDrawingBack);
        Frame();
        EXPECT_EQ(p->process, PunchCycle::kRestBeforePunch);
        EXPECT_EQ(p->velocity, 0);
        float rest = p->RestDistance();
        EXPECT_FLOAT_EQ(Local(p->hand).x, 0.6f * rest);
        EXPECT_FLOAT_EQ(Local(p->hand).y, 0.8f * rest);
        EXPECT_NEAR(ShaftLength(p), rest, 1e-6f);
    }
}

TEST_F(PunchTest, TheCycleRestsAndSpeedsUpAsAuthoredOnGameTime) {
    // The glove's prefab: 40 out, 6 back (units / s^2), rests of 2 s and 0.5 s, a 2.2 track.
    GameObject* go = Place("Boxing", {0, 0});
    auto* p = go->GetComponent<PunchCycle>();
    const float dt = 1.0f / 60;
    std::vector<int> phases;
    std::vector<double> enteredAt;
    double outStep = -1, backStep = -1;
    float before = 0;
    int last = -1;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Frame();
        float d = Vector2::Distance(Local(p->hand), Local(p->p1));
        if (p->process != last) {
            phases.push_back(p->process);
            enteredAt.push_back(Time::time());
        } else if (p->process == PunchCycle::kPunching && outStep < 0) {
            outStep = d - before;
        } else if (p->process == PunchCycle::kDrawingBack && backStep < 0) {
            backStep = before - d;
        }
        last = p->process;
        before = d;
    }
    ASSERT_GE(phases.size(), 5u);
    EXPECT_EQ(std::vector<int>(phases.begin(), phases.begin() + 5), (std::vector<int>{0, 1, 2, 3, 0}));
    const double frame = 1.0 / 60;
    EXPECT_NEAR(enteredAt[1] - enteredAt[0], 2.0, 1.5 * frame) << "rest before the punch";
    EXPECT_NEAR(enteredAt[2] - enteredAt[1], std::sqrt(2 * 2.2 / 40), 1.5 * frame) << "punching out";
    EXPECT_NEAR(enteredAt[3] - enteredAt[2], 0.5, 1.5 * frame) << "rest at the end";
    EXPECT_NEAR(enteredAt[4] - enteredAt[3], std::sqrt(2 * 2.2 / 6), 1.5 * frame) << "drawing back";
    // The speed takes the frame's acceleration before it moves the head.
    EXPECT_NEAR(outStep, 40 * dt * dt, 1e-5);
    EXPECT_NEAR(backStep, 6 * dt * dt, 1e-5);
    // Paused mid-cycle, nothing moves.
    Vector2 at = Local(p->hand);
    int phase = p->process;
    Time::setTimeScale(0);
    Seconds(3);
    EXPECT_EQ(Local(p->hand), at);
    EXPECT_EQ(p->process, phase);
}

TEST_F(PunchTest, TheDeadlyPartsKillWhomTheyReachThroughTheirSawContacts) {
    struct Case {
        const char* prefab;
        Vector2 victim, bystander;
        double seconds;  // long enough for a whole cycle
    };
    // Pike: track 2.4 with its point 0.68 beyond the head; glove: 2.2 with 0.63 of glove beyond.
    const Case cases[] = {
        {"Pike", {2.9f, 0}, {3.6f, 0}, 3.5},
        {"Boxing", {2.6f, 0}, {3.3f, 0}, 4.5},
        {"Spike", {0.4f, 0.4f}, {1.25f, 0.3f}, 0.5},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        if (!first) {
            FrameLoop::ResetWorld();
            Physics2D::ResetSettings();
        }
        first = false;
        Human* victim = StandingPerson(c.victim);
        Human* bystander = StandingPerson(c.bystander);
        GameObject* hazard = Place(c.prefab, {0, 0});
        bool punches = std::string(c.prefab) != "Spike";
        Frame();
        if (punches) {
            EXPECT_FALSE(victim->isDead) << "not before the head reaches them";
        }
        Seconds(c.seconds);
        EXPECT_TRUE(victim->isDead);
        EXPECT_FALSE(bystander->isDead);
        if (!punches) {
            EXPECT_TRUE(hazard->GetComponent<Spike>());
            EXPECT_EQ(hazard->tag(), "Spike") << "balls and glass know spikes by their body's tag";
        }
    }
}

TEST_F(PunchTest, AMissingTrackPartIsReportedAndTheRestStandsStill) {
    ProblemLog log;
    GameObject* templ = Prefabs::Get("Pike");
    templ->GetComponent<Pike>()->line = nullptr;
    GameObject* go = Place("Pike", {0, 0});
    auto* p = go->GetComponent<Pike>();
    Vector2 head = Local(p->hand);
    Seconds(3.5);
    EXPECT_TRUE(log.contains("needs p1, p2, hand and line"));
    EXPECT_EQ(Local(p->hand), head);
    EXPECT_EQ(p->process, PunchCycle::kRestBeforePunch);
}

}  // namespace
