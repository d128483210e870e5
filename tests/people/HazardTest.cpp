// People meeting the level on the way, through real trigger contacts: saws and bombs, fire and
// water, falls and catches, standing people picked up, and the losses the level map decides from
// the people's counts.

#include <gmock/gmock.h>

#include "PeopleFixture.h"
#include "engine/scene/ComponentRegistry.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;

namespace zr::test {
// Stands in for the bomb of the explosives until it exists: only its type name matters here.
class Bomb : public Component {
    ZR_COMPONENT(Bomb)
};
}  // namespace zr::test

namespace {

class HazardTest : public PeopleFixture {
protected:
    // Goes through the registry first, so a registered component with the type name Bomb is the
    // one tested; the local class is added only when the registry finds nothing under that name.
    void AddBomb(GameObject* go) {
        if (ComponentRegistry::Find("Bomb"))
            go->AddComponent(ComponentRegistry::Create("Bomb"));
        else
            go->AddComponent<test::Bomb>();
    }
    // The line the people hang on with the straight path: 0.4 under y = 2.2.
    static constexpr float kHang = 1.8f;
};

// The saw box spans x 0.75 to 1.25 and y 1.3 to 2.3, across the line the people hang on. Both
// passes wait for x > 1.6, clear of the right edge, so surviving means having gone through the
// whole box and not merely having avoided it so far.
TEST_F(HazardTest, ASawKillsOnContactUnlessItIsABomb) {
    for (bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "bomb" : "saw");
        // Restart loads the scene again and refreshes the fixture's pointers. The saw and the
        // person of the first pass belong to the old scene, which is why both are fetched anew
        // inside the loop.
        if (bomb) Restart();
        MakeLevel(1, 1, 1);
        GameObject* saw = Zone("Saw", {1, kHang}, {0.5f, 1});
        if (bomb) AddBomb(saw);
        ConnectStraight();
        humans->Move();
        Human* h = person(0);
        // Until the person is through the saw, or down.
        ASSERT_TRUE(RunUntil([&] { return h->isDead || h->transform()->position().x > 1.6f; }, 2));
        EXPECT_EQ(h->isDead, !bomb);
        EXPECT_EQ(map->totalDeadMan, bomb ? 0 : 1);
    }
}

// Fire does not kill on the way: the dry person slides the whole path and dies at its end. The
// water box covers x -0.3 to 0.3, about halfway, so the fire is out well before the arrival.
TEST_F(HazardTest, ABurningPersonDiesOnArrivalUnlessWaterPutThemOut) {
    for (bool water : {false, true}) {
        SCOPED_TRACE(water ? "through water" : "dry");
        if (water) Restart();
        MakeLevel(1, 1, 1);
        if (water) Zone("Water", {0, kHang}, {0.6f, 1});
        ConnectStraight();
        Human* h = person(0);
        h->SetBurningHuman(true);
        ASSERT_TRUE(h->burnEffect);
        EXPECT_TRUE(h->burnEffect->activeSelf());
        humans->Move();
        // The two passes end on different signals. The only person's death makes the level report
        // at once, while a rescue first sends the hero and the report would come later, so waiting
        // for the report alone would cost the wet pass his whole slide.
        ASSERT_TRUE(RunUntil([&] { return !reports.stars.empty() || hero->isMove; }, 3));
        EXPECT_EQ(h->isDead, !water);
        // A person who burned to death keeps both the flag and the visible effect; only water
        // clears them here.
        EXPECT_EQ(h->isBurning, !water);
        EXPECT_EQ(h->burnEffect->activeSelf(), !water);
        EXPECT_EQ(map->totalSavedMan, water ? 1 : 0);
        if (!water) {
            EXPECT_THAT(reports.stars, ElementsAre(0));
        }
    }
}

// Arrival has two flags with different lifetimes: wasReach is up just while the person settles and
// is down within 0.2 seconds, whereas isWaitingForOther stays up. Code that asks whether somebody
// has arrived needs the second one.
TEST_F(HazardTest, ArrivedPeopleSettleBelowTheEndAndStrollTowardsTheVehicle) {
    MakeLevel(1, 1, 1);
    ConnectStraight();
    humans->Move();
    Human* h = person(0);
    ASSERT_TRUE(RunUntil([&] { return h->wasReach; }, 3));
    EXPECT_TRUE(h->isWaitingForOther);
    // Taken in the frame of the arrival, before the settling moves the person, because the ground
    // level and the strolling spots are measured from this point.
    float arrivedY = h->transform()->localPosition().y;
    float arrivedX = h->transform()->localPosition().x;
    Seconds(0.2);
    EXPECT_FALSE(h->wasReach);
    EXPECT_TRUE(h->isWaitingForOther) << "still counted as arrived";
    EXPECT_NEAR(h->groundLevelPos.y, arrivedY - 0.27f, 1e-4f);
    // The level's rescue point faces right: both strolling spots lie right of the arrival.
    for (const Vector3& p : h->points) {
        EXPECT_GE(p.x, arrivedX - 1e-4f);
        EXPECT_LE(p.x, arrivedX + 1.2f + 1e-4f);
    }
}

// Every fall zone has its own catching piece, 0.8 below it and 0.8 wide, the third one included.
// The third fall is therefore not lost for want of a rope: the count of falls decides it.
TEST_F(HazardTest, TheRopeCatchesTwoFallsAndTheThirdEndsOnTheFloorOrBelowTheLevel) {
    for (bool floor : {true, false}) {
        SCOPED_TRACE(floor ? "onto the floor" : "no floor");
        if (!floor) Restart();
        MakeLevel(1, 1, 1);
        const float zones[] = {-0.5f, 1.0f, 2.5f};
        for (float x : zones) {
            GameObject* fall = Prefabs::Instantiate("FallZone");
            fall->transform()->setPosition({x, 1.2f, 0});
            RopePiece({{x - 0.4f, 0.4f}, {x + 0.4f, 0.4f}});
        }
        if (floor) Prefabs::Instantiate("FallGround")->transform()->setPosition({1, -0.8f, 0});
        ConnectStraight();
        Human* h = person(0);
        int catches = 0;
        bool wasFalling = false;
        // A catch shows as the falling flag going down between two frames. The isDead test keeps a
        // death that clears the flag from counting as a catch. The watcher lives inside the loop
        // body, so its hook is gone before Restart drops the person it reads.
        EachFrame watch([&] {
            if (wasFalling && !h->isFalling && !h->isDead) ++catches;
            wasFalling = h->isFalling;
        });
        humans->Move();
        ASSERT_TRUE(RunUntil([&] { return h->isDead; }, 40));
        EXPECT_EQ(catches, 2);
        EXPECT_FLOAT_EQ(h->fallingCount, 3);
        // On the floor, or 2 units under the view when there is none.
        float diedAt = h->lastPosition.y;
        if (floor)
            EXPECT_GT(diedAt, -1.0f);
        else
            EXPECT_LT(diedAt, RopeRider::LowestPoint() + 0.05f);
        EXPECT_EQ(map->totalDeadMan, 1);
        EXPECT_THAT(reports.stars, ElementsAre(0));
    }
}

// Both stand on the same spot, so the slider touches them in one step and only the staggered start
// can separate them.
TEST_F(HazardTest, StandingPeopleJoinTheSliderOneAfterTheOther) {
    MakeLevel(1, 3, 3, R"({"name": "Humen", "children": [
        {"prefab": "Person", "name": "S1", "position": [0.5, 1.8]},
        {"prefab": "Person", "name": "S2", "position": [0.5, 1.8]}]})");
    // The level was made with 1; setting it up added the two standing people to the count.
    ASSERT_EQ(map->totalManInHouse, 3);
    Human* s[2] = {map->content->FindChild("Static/Humen/S1")->GetComponent<Human>(),
                   map->content->FindChild("Static/Humen/S2")->GetComponent<Human>()};
    // Standing people stay put, weightless, until picked up.
    Vector3 before = s[0]->transform()->position();
    Seconds(1);
    EXPECT_FLOAT_EQ(s[0]->transform()->position().y, before.y);
    EXPECT_FALSE(s[0]->isStartHuman);
    ConnectStraight();
    double joined[2] = {-1, -1}, started[2] = {-1, -1};
    EachFrame watch([&] {
        for (int i = 0; i < 2; ++i) {
            // Joining and starting are separate moments: isMoving goes up at the touch, canUpdate
            // only after the person's own delay. The value -1 means not seen yet, so the first
            // frame of each is kept.
            if (joined[i] < 0 && s[i]->isMoving) joined[i] = Time::time();
            if (joined[i] >= 0 && started[i] < 0 && s[i]->canUpdate) started[i] = Time::time();
        }
    });
    humans->Move();
    ASSERT_TRUE(RunUntil([&] { return started[1] >= 0; }, 2));
    EXPECT_DOUBLE_EQ(joined[0], joined[1]) << "both touched in the same step";
    const double frame = 1.0 / 60;
    // The second person waits 0.08 seconds longer than the first. The watcher samples once a
    // frame, so a measured delay may be off by one frame.
    EXPECT_NEAR(started[0] - joined[0], 0.16, frame + 1e-6);
    EXPECT_NEAR(started[1] - joined[1], 0.24, frame + 1e-6);
    EXPECT_EQ(humans->wayHumen.size(), 2u);
    EXPECT_EQ(person(0)->rescueCount, 2);
    EXPECT_TRUE(s[0]->isStartHuman);
    // All three arrive; the hero is sent and the level reports three stars once.
    ASSERT_TRUE(RunUntil([&] { return !reports.stars.empty(); }, 5));
    EXPECT_EQ(map->totalSavedMan, 3);
    EXPECT_THAT(reports.stars, ElementsAre(3));
}

// Two saved meets the required two, yet the level is lost: the person at y = -1 is far below the
// sliding line and stays behind. The hold of 0.6 seconds covers the releases at 0 and 0.5, so the
// whole start group leaves.
TEST_F(HazardTest, AStandingPersonNeverPickedUpLosesOnceNobodyMoves) {
    MakeLevel(2, 2, 3,
              R"({"name": "Humen", "children": [{"prefab": "Person", "name": "Far", "position": [0, -1]}]})");
    ConnectStraight();
    Hold(0.6);
    ASSERT_TRUE(RunUntil([&] { return !reports.stars.empty(); }, 3));
    EXPECT_EQ(map->totalSavedMan, 2);
    EXPECT_THAT(reports.stars, ElementsAre(0));
    EXPECT_FALSE(hero->isMove);
}

// Of four people three are required. After one death three are left and the level can still be
// won; after the second only two are, so the loss is reported without waiting for those still
// sliding.
TEST_F(HazardTest, TheSecondDeathLosesAtOnceWhileAThirdPersonSlides) {
    MakeLevel(4, 3, 4);
    Zone("Saw", {3, kHang}, {0.5f, 1});
    ConnectStraight();
    OnClickImg* area = World::FindObjectOfType<OnClickImg>();
    // Pressed by hand instead of through Hold, because the report has to be caught while people
    // are still being released.
    area->Press();
    ASSERT_TRUE(RunUntil([&] { return !reports.stars.empty(); }, 4));
    area->Release();
    EXPECT_THAT(reports.stars, ElementsAre(0));
    EXPECT_EQ(map->totalDeadMan, 2);
    EXPECT_TRUE(person(2)->isMoving);
    EXPECT_FALSE(person(2)->isDead);
    EXPECT_FALSE(humans->isCallSpider) << "the hero is not sent after a loss";
}

}  // namespace
