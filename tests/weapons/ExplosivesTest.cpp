// Bombs and TNT crates in a real physics world: who lights them, when they blow, how far a blast
// reaches, and how a row of crates goes off.

#include "WeaponFixture.h"
#include "objects/Bomb.h"
#include "objects/TNT.h"

using namespace zr;
using namespace zr::test;

namespace {

class ExplosivesTest : public WeaponFixture {};

TEST_F(ExplosivesTest, ASliderLightsTheBombWhichBlowsAFifthOfASecondLaterAsFarAsItsScaleSays) {
    struct Case {
        float scale;
        float bystanderBelow;  // how far under the bomb a person of the play stands
        bool bystanderDies;
    };
    const Case cases[] = {{1, 1.0f, true}, {1, 1.6f, false}, {2, 1.6f, true}, {2, 2.9f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.bystanderBelow << " below");
        FrameLoop::ResetWorld();
        Physics2D::ResetSettings();
        SetUp();
        Ref<GameObject> bomb = Place("Bomb", {0, 0});
        bomb->transform()->setLocalScale({c.scale, c.scale, 1});
        Human* bystander = StandingPerson({0, -c.bystanderBelow});
        Frame();
        // The slider hangs 0.4 under the rope, so this rope takes them straight through the bomb.
        Human* slider = Slider({{-3, 0.4f}, {6, 0.4f}});
        Bomb* b = bomb->GetComponent<Bomb>();
        ASSERT_TRUE(FrameLoop::RunUntil([&] { return b->wasExplore; }, 60));
        Seconds(0.15);
        EXPECT_FALSE(bystander->isDead) << "the blast came before its delay";
        EXPECT_TRUE(bomb);
        Seconds(0.1);
        EXPECT_EQ(bystander->isDead, c.bystanderDies);
        EXPECT_FALSE(bomb) << "the bomb is gone after its blast";
        EXPECT_EQ(ExplosionsShown(), 1);
        (void)slider;
    }
}

TEST_F(ExplosivesTest, WaitingPeopleAndBodiesDoNotLightABomb) {
    GameObject* bomb = Place("Bomb", {0, 0});
    Human* waiting = StandingPerson({0, 0.1f});
    Human* body = StandingPerson({0.2f, 3});
    body->KillHuman();  // falls onto the bomb
    Seconds(2);
    EXPECT_TRUE(body->transform()->position().y < -1) << "the body did not fall past the bomb";
    EXPECT_FALSE(bomb->GetComponent<Bomb>()->wasExplore);
    EXPECT_FALSE(waiting->isDead);
}

TEST_F(ExplosivesTest, ARowOfCratesGoesOffOneAfterAnotherAndACrateOutOfReachStays) {
    // Five touching crates, then one standing apart; a block dropped by the first lights it (and only it).
    std::vector<TNT*> row;
    for (int i = 0; i < 5; ++i) row.push_back(Place("TNT", {-3.0f + i, 0})->GetComponent<TNT>());
    TNT* apart = Place("TNT", {4.0f, 0})->GetComponent<TNT>();
    Place("Block", {-3.6f, 2.5f});
    std::vector<int> blownAt(row.size(), -1);
    int frame = 0;
    FrameLoop::RunUntil(
        [&] {
            ++frame;
            for (size_t i = 0; i < row.size(); ++i)
                if (blownAt[i] < 0 && row[i]->blown()) blownAt[i] = frame;
            return blownAt.back() >= 0;
        },
        5 * 60);
    for (size_t i = 0; i < row.size(); ++i) ASSERT_GE(blownAt[i], 0) << "crate " << i << " never blew";
    for (size_t i = 1; i < row.size(); ++i) {
        // 0.1 s is six frames; delayed calls land on the frame boundary after it.
        EXPECT_GE(blownAt[i] - blownAt[i - 1], 6) << "crate " << i;
        EXPECT_LE(blownAt[i] - blownAt[i - 1], 7) << "crate " << i;
    }
    Seconds(1);
    EXPECT_FALSE(apart->blown());
    EXPECT_FALSE(apart->isExploded);
    // A blown crate no longer stands in anyone's way.
    EXPECT_FALSE(row[2]->bc->enabled());
}

}  // namespace
