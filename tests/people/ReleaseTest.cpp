// Releasing the start group: timing while the press area is held, disconnection, skipping the
// dead, the hero following the last person, path thinning, and the challenge maps' operations.

#include <gmock/gmock.h>

#include <cmath>

#include "PeopleFixture.h"
#include "engine/anim/StickRig.h"
#include "engine/script/ScriptRunner.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;

namespace {

class ReleaseTest : public PeopleFixture {};

// The first hold releases at 0, 0.5, 1.0 and 1.5 seconds, which makes four. The pause adds nobody,
// and a press of no length sends exactly one more, so a short tap is enough for one person.
TEST_F(ReleaseTest, HoldingReleasesEveryHalfSecondAndAPressResumesWithTheNext) {
    MakeLevel(6, 1, 6);
    ConnectStraight();
    std::vector<double> started(6, -1);
    double heroSent = -1;
    EachFrame watch([&] {
        for (int i = 0; i < 6; ++i)
            if (started[static_cast<size_t>(i)] < 0 && person(i)->isMoving)
                started[static_cast<size_t>(i)] = Time::time();
        if (heroSent < 0 && hero->isMove) heroSent = Time::time();
    });
    // The script drives the same frames the watcher samples, so the start times come from real
    // presses. Printing is off, and the runner's last line is shown only if the script fails.
    ScriptRunner runner;
    runner.setPrint(false);
    ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"({"actions": [
        {"hold": 1.5}, {"expect": {"released": 4}},
        {"wait": 1.0}, {"expect": {"released": 4}},
        {"hold": 0}, {"expect": {"released": 5}}]})")))
        << (runner.lines().empty() ? "" : runner.lines().back());
    const double frame = 1.0 / 60;
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(started[static_cast<size_t>(i)] - started[0], 0.5 * i, frame + 1e-6) << "person " << i;
    // Letting go stopped the flow; the next press, a second later, sent the fifth person at
    // once and nobody else.
    EXPECT_NEAR(started[4] - started[3], 1.0 + frame, frame);
    // The sixth person is still at the door, and the hero goes only after the last one, so neither
    // has a start time.
    EXPECT_LT(started[5], 0);
    EXPECT_LT(heroSent, 0);
    // Each slides on the shared path at the controller's speed: about 6.5 units a second.
    Frames(10);
    // Ten frames bring the person about one unit along the long first stretch. The distance
    // between two positions equals the way travelled only on a straight piece, so both samples
    // must lie on it. Six frames are 0.1 seconds, hence 0.65 units.
    Vector2 before = person(4)->transform()->position().xy();
    Frames(6);
    EXPECT_NEAR(Vector2::Distance(before, person(4)->transform()->position().xy()), 6.5 * 0.1, 0.02);
}

// Disconnecting affects the queue at the door, not the people on their way: each slides on the
// path held since the release, whatever the controller's current path is.
TEST_F(ReleaseTest, DisconnectingStopsReleasesWhilePeopleAlreadySlidingGoOn) {
    MakeLevel(4, 1, 4);
    ConnectStraight();
    RopePath firstPath = humans->positions;
    Hold(0.6);  // two people left
    ASSERT_EQ(humans->released, 2);
    humans->OnRopeDisconnected();
    // Read after the disconnection, to be compared after a full second of holding. While
    // connected, that second would have been long enough to run the countdown down and release
    // more people.
    float countdown = humans->loadingTime;
    Hold(1.0);
    EXPECT_EQ(humans->released, 2);
    EXPECT_FLOAT_EQ(humans->loadingTime, countdown) << "the reload waits while disconnected";
    // A new connection makes a new path; the two on the rope keep theirs and arrive.
    Connect({{-2, 2.2f}, {0, 3}, {4.5f, 1.5f}});
    EXPECT_NE(humans->positions, firstPath);
    EXPECT_EQ(person(0)->positions, firstPath);
    EXPECT_TRUE(RunUntil([&] { return person(1)->isWaitingForOther; }, 3));
    // Left half a second before person 1 on the same path, so no further wait is needed.
    EXPECT_TRUE(person(0)->isWaitingForOther);
    EXPECT_EQ(map->totalSavedMan, 2);
}

// Stepping over a dead person uses up a call. The first Move takes currentHuman from 0 to 1 and
// releases nobody; the second releases person 1 and takes it to 2. The released count leaves the
// dead out, so it can differ from currentHuman.
TEST_F(ReleaseTest, ADeadPersonAtTheHeadOfTheQueueIsSkippedInTheSameCall) {
    MakeLevel(3, 1, 3);
    ConnectStraight();
    // An idling person of the start group can be killed.
    person(0)->KillHuman();
    ASSERT_TRUE(person(0)->isDead);
    EXPECT_EQ(map->totalDeadMan, 1);
    humans->Move();
    EXPECT_EQ(humans->currentHuman, 1);
    EXPECT_EQ(humans->released, 0);
    EXPECT_FALSE(person(1)->isMoving);
    humans->Move();
    EXPECT_TRUE(person(1)->isMoving);
    EXPECT_EQ(humans->currentHuman, 2);
}

// The hero takes the next slot of the same rhythm: people at 0 and 0.5 seconds, the hero at 1.0,
// all within one unbroken hold.
TEST_F(ReleaseTest, TheHeroFollowsOnceHalfASecondAfterTheLastPersonAndTheLevelReportsOnce) {
    MakeLevel(2, 2, 2);
    ConnectStraight();
    double lastPerson = -1, heroSent = -1;
    EachFrame watch([&] {
        if (lastPerson < 0 && person(1)->isMoving) lastPerson = Time::time();
        if (heroSent < 0 && hero->isMove) heroSent = Time::time();
    });
    Hold(3.0);
    ASSERT_GT(heroSent, 0);
    EXPECT_NEAR(heroSent - lastPerson, 0.5, 1.0 / 60 + 1e-6);
    // False although the hero has gone, so this flag does not tell whether he was sent;
    // hero->isMove does.
    EXPECT_FALSE(humans->isCallSpider);
    ASSERT_TRUE(RunUntil([&] { return !reports.stars.empty(); }, 5));
    // Pressing again after the report would bring out a second send or a second report.
    Hold(1.0);
    Frames(30);
    EXPECT_THAT(reports.stars, ElementsAre(3));
    EXPECT_TRUE(hero->isFinish);
}

TEST_F(ReleaseTest, ThinningDropsTheMiddleOfThreePointsLessThanTwoTenthsApart) {
    struct Case {
        const char* name;
        std::vector<Vector2> in, out;
    };
    for (const Case& c : {
             Case{"close triple", {{0, 0}, {0.05f, 0}, {0.1f, 0}}, {{0, 0}, {0.1f, 0}}},
             Case{"spread out", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
             Case{"exactly 0.2 stays",
                  {{0, 0}, {0.1f, 0}, {0.2f, 0}, {3, 0}},
                  {{0, 0}, {0.1f, 0}, {0.2f, 0}, {3, 0}}},
             // One pass from the start: after a removal the index still moves on.
             Case{"run of wrap points",
                  {{0, 0}, {0.001f, 0}, {0.002f, 0}, {0.003f, 0}, {2, 0}},
                  {{0, 0}, {0.002f, 0}, {0.003f, 0}, {2, 0}}},
             Case{"two points", {{0, 0}, {0.01f, 0}}, {{0, 0}, {0.01f, 0}}},
         }) {
        // ThinPath changes the vector it is given, so it works on a copy and the table stays as
        // written.
        std::vector<Vector2> p = c.in;
        HumanController::ThinPath(p);
        // Must stop the test on a mismatch, since the loop below indexes both vectors by the size
        // of one.
        ASSERT_EQ(p.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_FLOAT_EQ(p[i].x, c.out[i].x) << c.name << " point " << i;
            EXPECT_FLOAT_EQ(p[i].y, c.out[i].y) << c.name << " point " << i;
        }
    }
}

// Five points go in and four come out. The far first point becomes the hand, and -0.95 is thinned
// away because -1.0 and -0.9 are only 0.1 apart. That leaves -0.9 at index 2.
TEST_F(ReleaseTest, TheConnectedPathStartsAtTheHerosHand) {
    MakeLevel(1, 1, 1);
    Connect({{-9, -9}, {-1.0f, 2.0f}, {-0.95f, 2.0f}, {-0.9f, 2.0f}, {4, 1}});
    ASSERT_TRUE(humans->positions);
    const std::vector<Vector2>& p = *humans->positions;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_FLOAT_EQ(p[0].x, hero->ArmPosition().x);
    EXPECT_FLOAT_EQ(p[0].y, hero->ArmPosition().y);
    EXPECT_FLOAT_EQ(p[2].x, -0.9f);
    // Released people start at the hand.
    humans->Move();
    // No frame has run since Move, so the release itself places the person, at the height of the
    // hand and not yet 0.4 under the line.
    EXPECT_FLOAT_EQ(person(0)->transform()->position().x, p[0].x);
    EXPECT_FLOAT_EQ(person(0)->transform()->position().y, p[0].y);
}

TEST_F(ReleaseTest, TheStartGroupIsTheFirstChildrenOfTheHolderHoppingAboutTheDoor) {
    MakeLevel(3, 1, 3);
    ASSERT_EQ(humans->totalMan, 3);
    // Covers the whole list, not just the group: people beyond the first three must be inactive
    // and hidden but still have a skin. The skins repeat after seven, so index 0 and index 7 both
    // wear skin1.
    for (size_t i = 0; i < humans->humen.size(); ++i) {
        Human* h = humans->humen[i].get();
        EXPECT_EQ(h->active, i < 3) << i;
        EXPECT_EQ(h->gameObject()->activeSelf(), i < 3) << i;
        ASSERT_TRUE(h->ani) << i;
        EXPECT_EQ(h->ani->skin(), "skin" + std::to_string(i % 7 + 1)) << i;
    }
    // Idling stays between the strolling spots and hops at most 0.2 high.
    float lowX = 1e9f, highX = -1e9f, highY = -1e9f, lowY = 1e9f;
    // Ten seconds at 60 frames a second. The limits alone would also hold for somebody standing
    // still, which is why a hop above 0.1 is required at the end.
    for (int f = 0; f < 600; ++f) {
        Frame();
        Vector3 lp = person(0)->transform()->localPosition();
        lowX = std::min(lowX, lp.x), highX = std::max(highX, lp.x);
        lowY = std::min(lowY, lp.y), highY = std::max(highY, lp.y);
    }
    EXPECT_GE(lowX, -1.51f);
    EXPECT_LE(highX, 0.91f);
    EXPECT_GE(lowY, -0.05f);
    EXPECT_LE(highY, 0.2f + 1e-4f);
    EXPECT_GT(highY, 0.1f) << "no hop in ten seconds";
}

TEST_F(ReleaseTest, ChallengeOperationsKillMergeAndReadyThePeople) {
    MakeLevel(
        3, 1, 3,
        R"({"name": "Humen", "children": [{"prefab": "Person", "name": "S", "position": [-1.5, 1.8]}]})");
    ConnectStraight();
    Hold(0.6);  // two sliding; the first picks up the standing person on the way
    ASSERT_TRUE(RunUntil([&] { return !humans->wayHumen.empty(); }, 1));
    std::vector<Human*> killed = humans->KillAllMovingHuman();
    // Two sliders and the standing person picked up by the first; the third of the start group is
    // still at the door and is spared.
    EXPECT_EQ(killed.size(), 3u);
    for (Human* h : killed) EXPECT_TRUE(h->isDead);
    EXPECT_FALSE(humans->IsHumenMoving());
    // Merge moves the picked-up person into the main list right behind the start group, at index
    // 3, and empties wayHumen. At that point totalMan is the length of the whole list;
    // GetAllHumanReady brings it down to the four who are shown, among them the three just killed.
    size_t listed = humans->humen.size();
    humans->Merge();
    EXPECT_EQ(humans->totalMan, static_cast<int>(listed) + 1);
    EXPECT_TRUE(humans->wayHumen.empty());
    EXPECT_EQ(humans->humen[3]->name(), "S");
    humans->GetAllHumanReady();
    EXPECT_EQ(humans->totalMan, 4) << "the shown people: the start group and the one picked up";
}

}  // namespace
