// The teleport booster on the real game scene: who it carries, what a second press and a level
// clear do to a run, where the hero ends up, and that the level reports once however the hero
// arrives.

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "people/PeopleFixture.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;

namespace {

// Expected local scale of a person at rest and of the hero after arriving; comparing with it
// proves that a teleport leaves nobody shrunk, enlarged or mirrored.
constexpr float kScale = 0.18962f;

class BoosterTest : public PeopleFixture {
protected:
    Transform* In() const { return gameplay->startTeleportTrans->transform(); }
    Transform* Out() const { return gameplay->endTeleportTrans->transform(); }
    // Where teleported people are put: the rescue point's first child.
    Vector2 Spot() const { return gameplay->endPos->child(0)->transform()->position().xy(); }
    // Runs until the booster's run is over and everyone it moved has arrived.
    void FinishRun() {
        // ASSERT_TRUE returns from this helper only, so after a timeout the calling test still
        // runs its remaining checks.
        ASSERT_TRUE(RunUntil([&] { return !humans->isTeleport; }, 8)) << "the run never ended";
        // isTeleport can drop while the last people are still on their way, so this extra time
        // lets their arrival be handled before a test reads positions and counts.
        Seconds(1.2);
    }
    // True only for a person the booster has not touched: every travel and death flag is clear and
    // the size is back to normal, so someone caught halfway through a teleport fails.
    bool Waiting(int i) const {
        const Human* h = person(i);
        return h->isWaiting && !h->isWaitingForOther && !h->isTeleport && !h->isDead &&
               std::fabs(h->transform()->localScale().x - kScale) < 1e-5f;
    }
};

TEST_F(BoosterTest, CarriesUpToFiveLivingPeopleToTheRescuePointAndSkipsTheDead) {
    struct Case {
        const char* name;
        int group;
        std::set<int> dead, passed;
        // Index the booster would take next once the run is over. When it equals group nobody is
        // left behind, and those are the cases where the hero is expected to travel too.
        int next;
        bool hero;
    } cases[] = {
        {"three waiting", 3, {}, {0, 1, 2}, 3, true},
        {"seven, the second dead", 7, {1}, {0, 2, 3, 4, 5}, 6, false},
        {"six, two dead", 6, {0, 3}, {1, 2, 4, 5}, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MakeLevel(c.group, 1, c.group);
        // Killed before the press, so the run meets them as already dead. With seven people and
        // person 1 dead, the five carried are 0, 2, 3, 4 and 5, which leaves currentHuman at 6 and
        // person 6 waiting.
        for (int i : c.dead) person(i)->KillHuman();
        // Where each person was when their arrival was handled.
        std::vector<Vector2> arrivedAt(static_cast<size_t>(c.group), Vector2{1e9f, 1e9f});
        // Samples every frame and keeps only the first position seen with wasReach set: 1e9 marks
        // an empty slot, and once a real position is stored the 1e8 test fails, so later movement
        // cannot overwrite it.
        EachFrame watch([&] {
            for (int i = 0; i < c.group; ++i)
                if (person(i)->wasReach && arrivedAt[static_cast<size_t>(i)].x > 1e8f)
                    arrivedAt[static_cast<size_t>(i)] = person(i)->transform()->position().xy();
        });
        humans->OnTele();
        EXPECT_TRUE(humans->isTeleport);
        Seconds(0.4);
        EXPECT_FLOAT_EQ(In()->localScale().x, 1) << "the entry is open";
        EXPECT_FLOAT_EQ(Out()->localScale().x, 1) << "the exit is open";
        FinishRun();
        EXPECT_FLOAT_EQ(In()->localScale().x, 0);
        EXPECT_FLOAT_EQ(Out()->localScale().x, 0);
        EXPECT_EQ(humans->currentHuman, c.next);
        // The hero is not counted here: with three waiting, the hero finishes as well and the
        // total is still 3.
        EXPECT_EQ(map->totalSavedMan, static_cast<int>(c.passed.size()));
        for (int i = 0; i < c.group; ++i) {
            SCOPED_TRACE("person " + std::to_string(i));
            if (c.dead.count(i)) continue;
            if (c.passed.count(i)) {
                EXPECT_TRUE(person(i)->isWaitingForOther);
                Vector2 expect = Spot() + person(i)->offset;
                EXPECT_NEAR(arrivedAt[static_cast<size_t>(i)].x, expect.x, 1e-3f);
                EXPECT_NEAR(arrivedAt[static_cast<size_t>(i)].y, expect.y, 1e-3f);
                EXPECT_NEAR(person(i)->transform()->localScale().x, kScale, 1e-5f);
            } else {
                EXPECT_TRUE(Waiting(i)) << "still waits at the start";
            }
        }
        EXPECT_EQ(hero->isFinish, c.hero);
    }
}

TEST_F(BoosterTest, APressWhileARunIsUnderWayIsIgnored) {
    MakeLevel(8, 1, 8);
    std::vector<std::string> lines;
    // The sink writes into the local lines by reference, so it has to be removed before the test
    // ends.
    int sink = Log::AddSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    humans->OnTele();
    Seconds(1.2);
    humans->OnTele();
    Log::RemoveSink(sink);
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("ignored")));
    FinishRun();
    // One run takes at most five, so 5 of 8 shows that the second press neither extended the run
    // nor queued another.
    EXPECT_EQ(humans->currentHuman, 5);
    for (int i = 5; i < 8; ++i) EXPECT_TRUE(Waiting(i)) << "person " << i;
    // Once it is over, the booster carries the rest, and the hero after them.
    humans->OnTele();
    FinishRun();
    EXPECT_EQ(humans->currentHuman, 8);
    EXPECT_EQ(map->totalSavedMan, 8);
    EXPECT_TRUE(RunUntil([&] { return !reports.stars.empty(); }, 3));
    EXPECT_THAT(reports.stars, ElementsAre(3));
}

TEST_F(BoosterTest, ClearingTheLevelStopsARunAndHidesBothDrawingsAtOnce) {
    MakeLevel(8, 1, 8);
    humans->OnTele();
    Seconds(1.2);
    // Guards the checks below: had the portals not been open, a zero scale after the clear would
    // prove nothing.
    ASSERT_FLOAT_EQ(In()->localScale().x, 1);
    gameplay->Clear();
    // No frame runs between Clear and these checks, so the flag and both scales must change inside
    // the call itself.
    EXPECT_FALSE(humans->isTeleport);
    EXPECT_EQ(In()->localScale(), Vector3::zero());
    EXPECT_EQ(Out()->localScale(), Vector3::zero());
    Seconds(3);
    EXPECT_EQ(In()->localScale(), Vector3::zero()) << "no tween grows it back";
    EXPECT_EQ(Out()->localScale(), Vector3::zero());
    EXPECT_EQ(humans->currentHuman, 0);
    // Two had gone in before the clear; nobody went after it.
    for (int i = 2; i < 8; ++i) EXPECT_TRUE(Waiting(i)) << "person " << i;
}

TEST_F(BoosterTest, AfterATeleportTheRopeIsGoneAndTheHeroStandsUnmirroredAtTheRescuePoint) {
    MakeLevel(2, 2, 2);
    ConnectStraight();
    ASSERT_TRUE(rope->gameObject()->activeSelf());
    ASSERT_LT(hero->transform()->localScale().x, 0) << "facing right, mirrored";
    humans->OnTele();
    ASSERT_TRUE(RunUntil([&] { return hero->isFinish; }, 6));
    EXPECT_FALSE(rope->gameObject()->activeSelf());
    EXPECT_TRUE(rope->isTap);
    // An exact comparison with a positive x, so it fails if the mirroring seen before the teleport
    // survives.
    EXPECT_EQ(hero->transform()->localScale(), (Vector3{kScale, kScale, kScale}));
    // Leaves time for a leftover rope slide to show itself by pulling the hero away from the
    // rescue point.
    Seconds(0.5);
    EXPECT_NEAR(hero->transform()->position().x, Spot().x, 1e-3f);
    EXPECT_FALSE(hero->isMoving) << "not sliding on the rope as well";
}

TEST_F(BoosterTest, TheLevelReportsOnceWhetherTheHeroArrivesByTheRopeOrThroughThePortals) {
    enum class Play { Rope, Portals, RopeThenPortals, PortalsThenRope };
    struct Case {
        const char* name;
        int group;
        Play play;
    } cases[] = {
        {"by the rope", 2, Play::Rope},
        {"through the portals", 2, Play::Portals},
        {"two by the rope, the rest and the hero through the portals", 4, Play::RopeThenPortals},
        {"five through the portals, the rest and the hero by the rope", 7, Play::PortalsThenRope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MakeLevel(c.group, c.group, c.group);
        switch (c.play) {
            case Play::Rope:
                ConnectStraight();
                Hold(1.2);
                break;
            case Play::Portals:
                humans->OnTele();
                break;
            case Play::RopeThenPortals:
                ConnectStraight();
                // Half the hold of the plain rope case, so only part of the group has left by rope
                // when the booster is pressed with the rope still connected.
                Hold(0.6);
                humans->OnTele();
                break;
            case Play::PortalsThenRope:
                humans->OnTele();
                // The run must end before the rope is joined: five of the seven are carried, and
                // the last two are left for the rope.
                FinishRun();
                ConnectStraight();
                Hold(1.2);
                break;
        }
        ASSERT_TRUE(RunUntil([&] { return !reports.stars.empty(); }, 10)) << "no report";
        // Keeps running past the first report so that a second one would be recorded;
        // ElementsAre(3) accepts exactly one entry.
        Seconds(3);
        EXPECT_THAT(reports.stars, ElementsAre(3));
        EXPECT_EQ(map->reports(), 1);
        EXPECT_TRUE(hero->isFinish);
        EXPECT_EQ(map->totalSavedMan, c.group);
    }
}

TEST_F(BoosterTest, APersonInThePortalsIsOutOfHarmsWayButABurningOneStillDiesOnArrival) {
    MakeLevel(2, 1, 2);
    person(0)->SetBurningHuman(true);
    humans->OnTele();
    // Person 1 goes in at 1 s; a hazard strikes while they are inside.
    Seconds(1.2);
    // Confirms the person really is inside, since the next check depends on KillHuman having no
    // effect during a teleport.
    ASSERT_TRUE(person(1)->isTeleport);
    person(1)->KillHuman();
    EXPECT_FALSE(person(1)->isDead);
    FinishRun();
    EXPECT_TRUE(person(0)->isDead);
    EXPECT_FALSE(person(0)->isWaitingForOther);
    EXPECT_TRUE(person(1)->isWaitingForOther);
    // The burning person travels but counts as dead rather than saved, so the two totals add up to
    // the group of two.
    EXPECT_EQ(map->totalDeadMan, 1);
    EXPECT_EQ(map->totalSavedMan, 1);
}

}  // namespace
