// Playing a level the way a person would, through the script runner: the rope dragged into the
// rescue target, the press area held, the people and the hero sliding down the real rope.

#include <gmock/gmock.h>

#include "PeopleFixture.h"
#include "engine/script/ScriptRunner.h"
#include "support/QuietScript.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ScriptPlayTest : public PeopleFixture, public QuietScript {};

TEST_F(ScriptPlayTest, ALevelPlayedThroughTheRopeSavesEveryoneAndTheHeroEndsIt) {
    MakeLevel(3, 2, 3);
    EXPECT_TRUE(RunScript(R"({"actions": [
        {"drag": ["target"]},
        {"until": "rope_connected", "timeout": 2},
        {"hold": 1.0},
        {"expect": {"released": 3}},
        {"until": "people_moving", "timeout": 1},
        {"hold": {"until": "hero_arrived", "timeout": 6}},
        {"until": "people_idle", "timeout": 3},
        {"expect": {"saved": 3, "dead": 0}}]})"))
        << Output();
    Frames(5);
    EXPECT_THAT(reports.stars, ElementsAre(3));
    // The path the people took is the rope's, starting at the hero's hand.
    ASSERT_TRUE(humans->positions);
    EXPECT_FLOAT_EQ(humans->positions->front().x, hero->ArmPosition().x);
}

TEST_F(ScriptPlayTest, PressesOnTheRopeAreIgnoredWhilePeopleMove) {
    MakeLevel(3, 1, 3);
    ASSERT_TRUE(RunScript(R"({"actions": [{"drag": ["target"]}, {"until": "rope_connected", "timeout": 2},
        {"hold": 0.6}]})"))
        << Output();
    ASSERT_TRUE(humans->IsHumenMoving());
    std::vector<Vector2> before = rope->positions;
    EXPECT_FALSE(RunScript(R"({"actions": [{"drag": [[0, 0]]}]})"));
    EXPECT_THAT(Output(), HasSubstr("people are moving"));
    EXPECT_FALSE(rope->isMoving);
    EXPECT_EQ(rope->positions.size(), before.size());
    EXPECT_TRUE(rope->isConnected) << "the rope stays in the target";
    // Holding still works meanwhile, and the next person leaves.
    EXPECT_TRUE(RunScript(R"({"actions": [{"hold": 0.5}, {"expect": {"released": 3}}]})")) << Output();
}

TEST_F(ScriptPlayTest, AHoldTheGameDoesNotTakeFailsTheScript) {
    MakeLevel(1, 1, 1);
    game->canPress = false;
    EXPECT_FALSE(RunScript(R"({"actions": [{"hold": 1}]})"));
    EXPECT_THAT(Output(), HasSubstr("canPress is false"));
    game->canPress = true;
    EXPECT_FALSE(RunScript(R"({"actions": [{"hold": {"until": "hero_arrived", "timeout": 0.5}}]})"));
    EXPECT_THAT(Output(), HasSubstr("not reached within"));
    Frame();
    EXPECT_FALSE(game->isClicked) << "a failed hold lets go";
}

}  // namespace
