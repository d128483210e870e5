// The three challenge maps played on the real game scene through the script runner (real pointer
// input, the real HUD and the game controller's continue offer): the limited rope, the timed
// level's clock, time-out and single continue, and the rounds down to the plane.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/GameplayController.h"
#include "core/HardChallengeLevelMap.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/LimitLevelMap.h"
#include "core/RopeController.h"
#include "core/TimeLevelMap.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "flow/GameUI.h"

using namespace zr;

namespace {

class ChallengeMapsTest : public test::ScriptedFlowFixture {
protected:
    // A level of a family: the map component, then the template's Static children and any
    // further template children (StartPoints, MidPoints).
    void WriteFamilyLevel(GameMode mode, int level, const nlohmann::json& map, const nlohmann::json& statics,
                          const nlohmann::json& more = nlohmann::json::array()) {
        nlohmann::json tmpl = {
            {"name", "Template"},
            {"children",
             nlohmann::json::array({{{"name", "Dynamic"}}, {{"name", "Static"}, {"children", statics}}})}};
        for (const auto& c : more) tmpl["children"].push_back(c);
        nlohmann::json root = {{"name", "Level " + std::to_string(level)},
                               {"components", nlohmann::json::array({map})},
                               {"children", nlohmann::json::array({tmpl})}};
        std::filesystem::path to = levels + "/" + LevelAssetName(mode, level) + ".json";
        std::filesystem::create_directories(to.parent_path());
        std::ofstream(to) << root.dump();
    }
    static nlohmann::json Ends(float sx, float sy, float ex, float ey) {
        return nlohmann::json::array({{{"name", "StartPosition"}, {"position", {sx, sy}}},
                                      {{"name", "EndPosition"}, {"position", {ex, ey}}},
                                      {{"prefab", "StartLedge"}, {"position", {sx, sy}}},
                                      {{"prefab", "EndLedge"}, {"position", {ex, ey}}}});
    }
    void StartFamily(GameMode mode, int level) {
        ASSERT_TRUE(Play(R"({"start": {"family": ")" + std::string(GameModeName(mode)) + R"(", "level": )" +
                         std::to_string(level) + "}}"))
            << Output();
    }
    static RopeController* Rope() { return RopeController::instance; }
};

// ---- The limited rope.

TEST_F(ChallengeMapsTest, ALimitedRopeShowsItsWholeMetresStopsAtItsLengthInRedAndCannotReachAFarTarget) {
    Boot();
    // The target is about 8.4 from the hero's hand in a straight line; the rope is 7.5 long.
    WriteFamilyLevel(GameMode::Limit, 1,
                     {{"type", "LimitLevelMap"},
                      {"totalManInHouse", 3},
                      {"totalManRequire", 2},
                      {"totalManMax", 3},
                      {"maxLength", 7.5}},
                     Ends(-2.6f, 1.8f, 4.2f, -4.6f));
    StartFamily(GameMode::Limit, 1);
    ASSERT_TRUE(dynamic_cast<LimitLevelMap*>(game->levelMap()));
    EXPECT_EQ(GameUI::instance->lengthMeter, 7.0f);
    EXPECT_TRUE(Rope()->isLimitRope);
    EXPECT_EQ(Rope()->maxRopeLength, 7.5f);

    ASSERT_TRUE(Play(R"({"drag": ["target"]}, {"wait": 0.5})")) << Output();
    EXPECT_FALSE(Rope()->isConnected);
    EXPECT_LE(Rope()->GetRopeLength(), 7.5f + 1e-3f);
    EXPECT_GT(Rope()->GetRopeLength(), 7.3f);
    Color line = Rope()->ropeLine->startColor;
    EXPECT_GT(line.r, 0.8f);
    EXPECT_LT(line.g, 0.4f);
    // Nothing was released, nothing reported.
    EXPECT_EQ(HumanController::instance->released, 0);
    EXPECT_EQ(game->levelMap()->reports(), 0);
}

// ---- The timed level.

class TimedTest : public ChallengeMapsTest {
protected:
    void StartTimed(int people, int require, int seconds) {
        Boot();
        WriteFamilyLevel(GameMode::Time, 1,
                         {{"type", "TimeLevelMap"},
                          {"totalManInHouse", people},
                          {"totalManRequire", require},
                          {"totalManMax", people},
                          {"targetTime", seconds}},
                         Ends(-2.6f, 1.8f, 3.0f, -2.6f));
        ASSERT_TRUE(app->StartLevel(GameMode::Time, 1, screen::menuchap));
        map = dynamic_cast<TimeLevelMap*>(game->levelMap());
        ASSERT_TRUE(map);
    }
    // Runs frames until the clock shows at most that many seconds left.
    void UntilTimerBelow(float seconds) {
        for (int i = 0; i < 60 * 30 && map->timer > seconds; ++i) Frame();
    }
    TimeLevelMap* map = nullptr;
};

TEST_F(TimedTest, NothingRunsDuringTheCountdownThenTheClockRunsItsTimeAndTheTimeOutLoses) {
    StartTimed(3, 2, 5);
    Seconds(2.5);
    EXPECT_TRUE(map->isChecking);
    EXPECT_FALSE(Rope()->active);
    EXPECT_EQ(map->timer, 5.0f);
    // The script's start hands over only once the clock runs.
    ASSERT_TRUE(Play(R"({"start": {"family": "Time", "level": 1}})")) << Output();
    map = dynamic_cast<TimeLevelMap*>(game->levelMap());
    EXPECT_FALSE(map->isChecking);
    EXPECT_TRUE(Rope()->active);
    EXPECT_GT(map->timer, 4.8f);
    Seconds(4.0);
    EXPECT_NEAR(map->timer, 1.0f, 0.1f);
    EXPECT_EQ(GameUI::instance->timerText->text, std::to_string(static_cast<int>(map->timer)));
    EXPECT_EQ(game->lastResult(), 0);
    Seconds(1.2);
    EXPECT_LT(game->lastResult(), 0);
    EXPECT_TRUE(map->canContinue);
    EXPECT_EQ(map->reports(), 1);
}

TEST_F(TimedTest, ATimeOutKillsTheSlidersUncountedAndTheOneContinueLetsThemSlideOnWithTheFullTime) {
    StartTimed(3, 3, 4);
    ASSERT_TRUE(Play(R"({"start": {"family": "Time", "level": 1}}, {"drag": ["target"]},
                        {"until": "rope_connected", "timeout": 3})"))
        << Output();
    map = dynamic_cast<TimeLevelMap*>(game->levelMap());
    UntilTimerBelow(0.6f);
    // Two people leave; the clock runs out while both slide.
    ASSERT_TRUE(Play(R"({"hold": 0.6})")) << Output();
    Frames(2);
    EXPECT_EQ(HumanController::instance->released, 2);
    ASSERT_EQ(map->killedHuman.size(), 2u);
    for (auto& h : map->killedHuman) EXPECT_TRUE(h->isDead);
    EXPECT_EQ(map->totalDeadMan, 0);
    EXPECT_TRUE(map->canContinue);
    EXPECT_LT(game->lastResult(), 0);
    std::vector<Vector3> where;
    for (auto& h : map->killedHuman) where.push_back(h->lastPosition);
    std::vector<Ref<Human>> killed = map->killedHuman;

    ASSERT_TRUE(Play(R"({"until": "shown:ContinueYesButton", "timeout": 2}, {"tap": "ContinueYesButton"},
                        {"wait": 0.1})"))
        << Output();
    EXPECT_TRUE(map->didUseContinue);
    EXPECT_FALSE(map->canContinue);
    EXPECT_FALSE(map->isChecking);
    EXPECT_NEAR(map->timer, 4.0f, 0.15f);
    for (size_t i = 0; i < killed.size(); ++i) {
        EXPECT_FALSE(killed[i]->isDead);
        EXPECT_TRUE(killed[i]->isMoving);
        // They slide on from where they died (a tenth of a second of sliding from it).
        EXPECT_LT((killed[i]->transform()->position() - where[i]).magnitude(), 1.0f);
    }
    // Both arrive; the third still waits at the start, so the clock runs out again: no offer now.
    ASSERT_TRUE(Play(R"({"until": "people_idle", "timeout": 4})")) << Output();
    EXPECT_EQ(HumanController::instance->released, 2);
    EXPECT_EQ(map->totalSavedMan, 2);
    EXPECT_EQ(game->lastResult(), 0);
    Seconds(4.5);
    EXPECT_LT(game->lastResult(), 0);
    EXPECT_FALSE(map->canContinue);
    EXPECT_FALSE(Shown("ContinuePanel"));
    Seconds(1.5);
    EXPECT_TRUE(Shown("LosePanel"));
    EXPECT_EQ(map->reports(), 1);
}

TEST_F(TimedTest, EnoughSavedSendsTheHeroAtOnceStopsTheClockAndReportsOnceOnHisArrival) {
    StartTimed(3, 2, 6);
    ASSERT_TRUE(Play(R"({"start": {"family": "Time", "level": 1}}, {"drag": ["target"]},
                        {"until": "rope_connected", "timeout": 3}, {"hold": 0.6},
                        {"until": "won", "timeout": 10})"))
        << Output();
    map = dynamic_cast<TimeLevelMap*>(game->levelMap());
    // Two of three saved, two for one star: won with the common rule's one star; the third never left.
    EXPECT_EQ(game->lastResult(), 1);
    EXPECT_TRUE(map->isChecking);
    float left = map->timer;
    EXPECT_GT(left, 0.0f);
    Seconds(7.0);
    EXPECT_EQ(map->timer, left);
    EXPECT_EQ(map->reports(), 1);
}

// ---- The rounds challenge.

class RoundsTest : public ChallengeMapsTest {
protected:
    void StartRounds() {
        Boot();
        // Round 1 from the start to the stop, round 2 from the stop down to the plane.
        nlohmann::json statics = Ends(-2.6f, 1.8f, -2.2f, -10.6f);
        WriteFamilyLevel(
            GameMode::Challenge, 1,
            {{"type", "HardChallengeLevelMap"},
             {"totalManInHouse", 4},
             {"totalManRequire", 2},
             {"totalManMax", 4},
             {"targetManCounts", {3, 2}}},
            statics,
            nlohmann::json::array(
                {{{"name", "StartPoints"},
                  {"children", nlohmann::json::array({{{"name", "Round2"}, {"position", {0, 3.4}}}})}},
                 {{"name", "MidPoints"},
                  {"children",
                   nlohmann::json::array(
                       {{{"prefab", "ChallengeStop"}, {"name", "Stop1"}, {"position", {2.6, -4.4}}}})}}}));
        StartFamily(GameMode::Challenge, 1);
        map = dynamic_cast<HardChallengeLevelMap*>(game->levelMap());
        ASSERT_TRUE(map);
    }
    static float RigY() { return Camera::main()->gameObject()->parent()->transform()->localPosition().y; }
    HardChallengeLevelMap* map = nullptr;
};

TEST_F(RoundsTest, ARoundWaitsForTheLastPersonAtTheStartThenItsSavedPeopleStartTheNextRoundFromTheStop) {
    StartRounds();
    EXPECT_EQ(map->GetTotalRound(), 3);
    ASSERT_EQ(map->midPoints.size(), 1u);
    EXPECT_EQ(map->boardTexts[0]->text, "0/3");
    // Three of four leave and arrive: the target is met, but one still waits at the start.
    ASSERT_TRUE(Play(R"({"drag": [[2.6, -3.8]]}, {"until": "rope_connected", "timeout": 3}, {"hold": 1.0},
                        {"until": "people_idle", "timeout": 10}, {"wait": 1.0})"))
        << Output();
    EXPECT_EQ(map->totalSavedMan, 3);
    EXPECT_EQ(map->boardTexts[0]->text, "3/3");
    EXPECT_EQ(map->currentRound, 0);
    EXPECT_EQ(RigY(), 0.0f);
    // The fourth leaves: now the round is complete, and the next one starts from the stop.
    ASSERT_TRUE(Play(R"({"hold": 0.2}, {"until": "people_idle", "timeout": 10}, {"wait": 0.55})"))
        << Output();
    EXPECT_EQ(map->currentRound, 1);
    EXPECT_EQ(GameUI::instance->currentChallengeRound, 1);
    EXPECT_EQ(map->totalManInLand, 4);
    EXPECT_EQ(map->totalSavedMan, 0);
    EXPECT_EQ(HumanController::instance->totalMan, 4);
    GameObject* stop = map->midPoints[0].get();
    EXPECT_FALSE(stop->child(1)->activeSelf());
    EXPECT_TRUE(stop->child(5)->activeSelf());
    Vector2 first = Rope()->positions.front();
    Vector2 target = stop->child(1)->transform()->position().xy();
    EXPECT_LT((first - target).magnitude(), 0.01f);
    // The camera rig goes down to 9.6 below the round's start marker.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(RigY(), 3.4f - 9.6f);
    EXPECT_EQ(game->lastResult(), 0);
}

// Only the current round's target takes the rope: in the shipped first level the plane's target
// shows under the first round's view, and a rope dragged there must not skip the stop.
TEST_F(RoundsTest, ARopeDraggedPastTheStopToThePlaneConnectsOnlyInTheLastRound) {
    LevelGenerator::SetLevelsDir("");
    Boot();
    ASSERT_TRUE(Play(R"({"start": {"family": "Challenge", "level": 1}}, {"drag": ["target"]}, {"wait": 0.5},
                        {"expect": {"rope": {"connected": false}}})"))
        << Output();
    // Back to the stop, the round's own target; then the last round connects at the plane.
    ASSERT_TRUE(
        Play(R"({"drag": ["hand", [2.6, -3.8]]}, {"until": "rope_connected", "timeout": 3}, {"hold": 1.6},
                        {"until": "people_idle", "timeout": 12}, {"wait": 1.5}, {"drag": ["target"]},
                        {"until": "rope_connected", "timeout": 3}, {"hold": {"until": "level_done", "timeout": 20}},
                        {"expect": {"result": "won", "stars": 3, "saved": 4, "dead": 0}})"))
        << Output();
}

TEST_F(RoundsTest, AReplayWhileTheCameraMovesDownStartsTheLevelAfreshAtTheTop) {
    StartRounds();
    ASSERT_TRUE(Play(R"({"drag": [[2.6, -3.8]]}, {"until": "rope_connected", "timeout": 3}, {"hold": 1.6},
                        {"until": "people_idle", "timeout": 10}, {"wait": 0.6})"))
        << Output();
    ASSERT_EQ(map->currentRound, 1);
    ASSERT_LT(RigY(), 0.0f);
    ASSERT_GT(RigY(), 3.4f - 9.6f);
    ASSERT_TRUE(Play(R"({"tap": "ReplayButton"}, {"wait": 2.0})")) << Output();
    map = dynamic_cast<HardChallengeLevelMap*>(game->levelMap());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->currentRound, 0);
    EXPECT_EQ(RigY(), 0.0f);
    EXPECT_TRUE(Rope()->fromHero);
    EXPECT_EQ(map->boardTexts[0]->text, "0/3");
    EXPECT_EQ(HumanController::instance->totalMan, 4);
}

TEST_F(RoundsTest, TheLastRoundEndsAtThePlaneWithOneReportCountingThePeopleWhoReachedIt) {
    StartRounds();
    ASSERT_TRUE(Play(R"({"drag": [[2.6, -3.8]]}, {"until": "rope_connected", "timeout": 3}, {"hold": 1.6},
                        {"until": "people_idle", "timeout": 10}, {"wait": 1.5},
                        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3})"))
        << Output();
    ASSERT_EQ(map->currentRound, 1);
    Animator* plane = GameplayController::instance->planeAnim->GetComponent<Animator>();
    ASSERT_TRUE(plane);
    // Two of the four fly: the round's target, so the plane takes off and the hero follows.
    ASSERT_TRUE(Play(R"({"hold": 0.6}, {"until": "people_idle", "timeout": 10})")) << Output();
    EXPECT_EQ(plane->currentState(), "plane_takeoff_ani");
    EXPECT_EQ(map->currentRound, 2);
    ASSERT_TRUE(Play(R"({"until": "level_done", "timeout": 15}, {"wait": 2.0})")) << Output();
    // One star: two reached the plane, for one star two and for three four.
    EXPECT_EQ(game->lastResult(), 1);
    EXPECT_EQ(map->reports(), 1);
    LevelResult r = map->Result(1);
    EXPECT_EQ(r.saved, 2);
    EXPECT_EQ(r.dead, 0);
}

}  // namespace
