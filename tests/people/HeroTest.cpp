// The hero: facing the rope, sliding on the rope line above the people, shrugging off hazards,
// and ending the play with one report even when he falls off the level.

#include <gmock/gmock.h>

#include <cmath>

#include "PeopleFixture.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;

namespace {

class HeroTest : public PeopleFixture {
protected:
    // Saves the one person of a one-person level, which sends the hero.
    void SaveTheGroup() {
        humans->Move();
        ASSERT_TRUE(RunUntil([&] { return hero->isMove; }, 3));
    }
};

TEST_F(HeroTest, TurnsToFaceTheRope) {
    MakeLevel(1, 1, 1);
    EXPECT_TRUE(hero->isRight);
    EXPECT_LT(hero->transform()->localScale().x, 0);
    Vector2 hand = hero->ArmPosition().xy();
    struct Step {
        std::vector<Vector2> rope;
        bool turns, right;
    };
    for (const Step& s :
         {Step{{hand, hand + Vector2{-1, 0.2f}}, true, false},
          Step{{hand, hand + Vector2{-2, -1}}, false, false}, Step{{hand, hand + Vector2{1, 0}}, true, true},
          Step{{hand}, false, true}, Step{{}, false, true}}) {
        rope->positions = s.rope;
        EXPECT_EQ(hero->CheckDir(), s.turns) << s.rope.size() << " points";
        EXPECT_EQ(hero->isRight, s.right);
        EXPECT_FLOAT_EQ(hero->transform()->localScale().x, s.right ? -0.18962f : 0.18962f);
        EXPECT_FLOAT_EQ(hero->transform()->localScale().y, 0.18962f);
    }
}

TEST_F(HeroTest, SlidesOnTheRopeLineFourTenthsAboveThePeople) {
    MakeLevel(2, 2, 2);
    ConnectStraight();
    // The long first stretch of the rope, from the hand to (4, 2.2).
    Vector2 a = (*humans->positions)[0], b = (*humans->positions)[1];
    auto ropeY = [&](float x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
    float heroOff = 0, personOff = 0;
    int heroSamples = 0, personSamples = 0;
    EachFrame watch([&] {
        auto onStretch = [&](const Transform* t) {
            return t->position().x > a.x + 1 && t->position().x < b.x - 0.5f;
        };
        if (hero->isMoving && onStretch(hero->transform())) {
            Vector3 p = hero->transform()->position();
            heroOff = std::max(heroOff, std::fabs(p.y - ropeY(p.x)));
            ++heroSamples;
        }
        if (person(1)->isMoving && onStretch(person(1)->transform())) {
            Vector3 p = person(1)->transform()->position();
            personOff = std::max(personOff, std::fabs(p.y - (ropeY(p.x) - 0.4f)));
            ++personSamples;
        }
    });
    Hold(1.2);
    ASSERT_TRUE(RunUntil([&] { return hero->isFinish; }, 3));
    EXPECT_GT(heroSamples, 10);
    EXPECT_GT(personSamples, 10);
    EXPECT_LT(heroOff, 1e-3f);
    EXPECT_LT(personOff, 1e-3f);
}

TEST_F(HeroTest, SawsFloorsAndWaterOnHisWayLeaveHimUnharmed) {
    MakeLevel(1, 1, 1);
    // Thin strips on the rope line: the hero passes through them, the people hang below them.
    for (const char* tag : {"Saw", "FallGround", "Water"})
        Zone(tag, {tag[0] == 'S' ? 0.0f : 1.5f, 2.4f}, {0.4f, 0.2f});
    ConnectStraight();
    SaveTheGroup();
    ASSERT_TRUE(RunUntil([&] { return !reports.stars.empty(); }, 3));
    EXPECT_TRUE(hero->isFinish);
    EXPECT_FALSE(hero->isDead);
    EXPECT_THAT(reports.stars, ElementsAre(3));
}

TEST_F(HeroTest, AHeroFallingOffTheLevelArrivesAtTheRescuePointAndTheLevelReportsOnce) {
    MakeLevel(1, 1, 1);
    Zone("Fall", {1, 2.4f}, {0.5f, 0.2f});
    ConnectStraight();
    SaveTheGroup();
    ASSERT_TRUE(RunUntil([&] { return hero->isFalling; }, 2));
    ASSERT_TRUE(RunUntil([&] { return !reports.stars.empty(); }, 40));
    EXPECT_TRUE(hero->isFinish);
    EXPECT_FALSE(hero->isFalling);
    Vector2 end = humans->positions->back();
    EXPECT_NEAR(hero->transform()->position().x, end.x, 1e-3f);
    Seconds(2);
    EXPECT_THAT(reports.stars, ElementsAre(3));
    // Settled 0.67 below the end of the rope, standing still.
    EXPECT_NEAR(hero->transform()->position().y, end.y - 0.67f, 1e-3f);
}

TEST_F(HeroTest, IsSentOncePerPlay) {
    MakeLevel(1, 1, 1);
    ConnectStraight();
    hero->MoveFinish(nullptr);
    ASSERT_TRUE(hero->isMoving);
    Seconds(0.3);
    Vector3 at = hero->transform()->position();
    int pos = hero->currentPos;
    hero->MoveFinish(nullptr);
    EXPECT_EQ(hero->currentPos, pos) << "a second send does not restart him";
    EXPECT_EQ(hero->transform()->position().x, at.x);
}

}  // namespace
