// What a player does with the pointer and the keys, in the real game scene: holding anywhere
// sends the people and never pulls the rope off the rescue point.

#include <filesystem>
#include <fstream>

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "flow/GameUI.h"
#include "objects/EffectController.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/RemoteConfig.h"
#include "support/QuietScript.h"

using namespace zr;
using namespace zr::test;

namespace {

// Three people, one needed, three for three stars.
const std::string kLevel = FlowFixture::SmallLevel(3, 1, 3);

// Level 1 is written so that saving all three people earns three stars. That is why these scripts
// can wait for screen:win straight after a win: the three-star offer that follows a two-star win
// does not come between.
class PlayerInputTest : public ScriptedFlowFixture {
protected:
    // Writes the level but does not boot, so a test can still replace the level, store preferences
    // or choose a remote source before it calls Boot itself.
    void SetUp() override {
        FlowFixture::SetUp();
        WriteLevel(1, kLevel);
    }
};

// The three people go one at a time: the 0.2 s hold sends the first, the 0.3 s press the second
// (hence released is 2 while the pointer is still down), and the last hold sends the hero. The
// people_idle waits between them keep each press apart from the slide before it.
TEST_F(PlayerInputTest, HoldingAwayFromTheHeadSendsEveryoneAndLeavesTheRopeConnected) {
    Boot();
    // One person sent from a hold away from the head; once they are in, nobody slides: a new
    // press away from the head must not drag the rope off the rescue point.
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
        {"hold": {"for": 0.2, "at": [-1.5, -4.0]}}, {"until": "people_idle", "timeout": 10},
        {"press": [-1.5, -4.0]}, {"wait": 0.3},
        {"expect": {"rope": {"connected": true}, "released": 2}}, {"release": true},
        {"until": "people_idle", "timeout": 10}, {"hold": {"for": 0.2, "at": [1.0, 3.5]}})"))
        << Output();
    // The hero slides last: a press away from the head while he is on the rope only holds.
    SpiderMan* hero = GameplayController::instance->spider.get();
    // Steps frame by frame until the hero has started and not yet arrived, so the next press lands
    // during his slide. The limit of 600 frames keeps a hero who never starts from hanging the
    // test.
    for (int i = 0; i < 600 && !(hero->isMove && !hero->isFinish); ++i) Frame();
    // The loop also ends when its frames run out, so the condition is checked again here.
    ASSERT_TRUE(hero->isMove && !hero->isFinish) << "the hero is on his way";
    ASSERT_TRUE(Play(R"({"press": [-1.5, -4.0]}, {"wait": 0.3}, {"expect": {"rope": {"connected": true}}},
        {"release": true}, {"until": "level_done", "timeout": 10},
        {"expect": {"result": "won", "stars": 3, "saved": 3, "dead": 0}})"))
        << Output();
    EXPECT_FALSE(RopeController::instance->isMoving) << "no press away from the head dragged the rope";
}

// Tests both sides of the rule: where the press lands decides between dragging the head and
// holding to send people.
TEST_F(PlayerInputTest, APressOnTheConnectedHeadStillDragsIt) {
    Boot();
    // The script ends with the pointer still down, so isMoving is read in the middle of the press.
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3}, {"press": "head"}, {"wait": 0.1})"))
        << Output();
    EXPECT_TRUE(RopeController::instance->isMoving) << "the head is grabbed";
    // The first press has to end before the next one, which must begin away from the head to count
    // as a hold.
    ASSERT_TRUE(Play(R"({"release": true}, {"wait": 0.1})")) << Output();
    // Away from the head, the press only holds.
    ASSERT_TRUE(Play(R"({"press": [-1.5, -4.0]}, {"wait": 0.1})")) << Output();
    EXPECT_FALSE(RopeController::instance->isMoving);
    // Shows that the press did arrive, so the false isMoving above is not just a press that was
    // missed.
    EXPECT_TRUE(game->isClicked) << "the press area holds";
    ASSERT_TRUE(Play(R"({"release": true})")) << Output();
}

// One continuous walk through the screens. Level 2 has to exist because the "next" step goes on to
// it after level 1 is won.
TEST_F(PlayerInputTest, EveryMenuPathWorksByTapAndEachScreenShowsItsOwnTopBar) {
    WriteLevel(2, kLevel);
    Boot();
    GameObject* top = app->topUI.get();
    ASSERT_TRUE(top);
    // Names the bar's state. The whole bar is checked first, because its first child can keep its
    // own active flag while the parent is hidden.
    auto variant = [&] {
        if (!top->activeInHierarchy()) return std::string("hidden");
        if (top->child(0)->activeSelf()) return std::string("level");
        return std::string("home");
    };
    // Reads the CoinText that is really on screen, skipping any of that name in a hidden variant.
    // If none is shown, the "?" can never equal a number, so the comparison fails.
    auto coinsShown = [&] {
        for (Text* t : top->GetComponentsInChildren<Text>(true))
            if (t->gameObject()->name() == "CoinText" && t->gameObject()->activeInHierarchy()) return t->text;
        return std::string("?");
    };
    struct Step {
        const char* name;
        const char* actions;
        const char* screenAfter;
        const char* topBar;
    };
    // The order matters: each step starts on the screen where the one before it ended. "next"
    // opens level 2, "replay" restarts it and "home" leaves it through the pause panel, so level 1
    // is the only win.
    const Step steps[] = {
        {"home", R"({"wait": 0.5})", "home", "home"},
        {"chapters (the first tap works)", R"({"tap": "ChaptersButton"}, {"wait": 0.3})", "menuchap",
         "level"},
        {"chapter 1", R"({"tap": "Chapter1"}, {"wait": 0.3})", "menulevel", "level"},
        {"level 1", R"({"tap": "Level1"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5})", "game",
         "hidden"},
        {"win", R"({"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
            {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "screen:win", "timeout": 10}, {"wait": 3})",
         "win", "level"},
        {"next", R"({"tap": "NextLevelButton"}, {"until": "screen:game", "timeout": 3}, {"wait": 0.5})",
         "game", "hidden"},
        {"replay", R"({"tap": "ReplayButton"}, {"wait": 1})", "game", "hidden"},
        {"home",
         R"({"tap": "PauseButton"}, {"until": "shown:PausePanel", "timeout": 2}, {"tap": "PauseHomeButton"},
            {"wait": 1})",
         "home", "home"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A failed step ends the test, since the later steps would start from the wrong screen.
        ASSERT_TRUE(Play(step.actions)) << Output();
        EXPECT_EQ(std::string(ScreenName(ScreenStack::Top())), step.screenAfter);
        EXPECT_EQ(variant(), step.topBar);
        if (variant() != "hidden") {
            EXPECT_EQ(coinsShown(), std::to_string(PrefInfo::GetCoin())) << "the coin total now";
        }
    }
    // One three-star win pays 15; level 2 was started and replayed but never won, so it adds
    // nothing.
    EXPECT_EQ(PrefInfo::GetCoin(), 15);
}

}  // namespace

namespace {

class RemoteValuesTest : public PlayerInputTest {};

// Boots twice on the same preference store: first with a readable source, then with a missing one.
TEST_F(RemoteValuesTest, TheStartUpFetchesTheRemoteValuesAndAFailureKeepsTheStoredOnes) {
    std::string file = levels + "/remote.json";
    // A complete answer (the copy runs to its end, so the reload hooks run too).
    std::ofstream(file) << R"({"level_show_rate": "1,2", "AdSetting_level": "2,4,8",
        "ads_inter_allow_setting": "1", "ads_inter_allow_replay": "1", "ads_inter_allow_gameover": "1",
        "ads_inter_allow_wingame": "1", "timelimitchallenge_level_unlock": "40",
        "hardestchallenge_level_unlock": "60", "limitchallenge_level_unlock": "75", "Ad_Open_Game": "0"})";
    // The stored list starts out different from the remote one, so reading "1,2" after Boot proves
    // that the copy took place.
    PlayerPrefs::SetString("level_show_rate", "10,25");
    // Set before Boot, because the start-up does the fetch.
    RemoteConfig::SetSource(file);
    Boot();
    EXPECT_EQ(PlayerPrefs::GetString("level_show_rate", ""), "1,2") << "copied at start-up, in play";
    EXPECT_EQ(RemoteConfig::LastStatus(), RemoteConfig::Status::Applied);
    // The remote text "2,4,8" has to reach the running pacing as three numbers, not only the
    // store.
    EXPECT_EQ(MasterControl::Instance->pacing().levels, (std::vector<int>{2, 4, 8})) << "the pacing reloaded";
    // The rating prompt now comes after level 1, as the remote list says.
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
        {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "screen:win", "timeout": 10}, {"wait": 3},
        {"tap": "NextLevelButton"}, {"until": "shown:RatePanel", "timeout": 2})"))
        << Output();

    // A source that cannot be read keeps the stored values and the game comes up as usual.
    FrameLoop::ResetWorld();
    // The store still holds "1,2" from the first start-up, and that value, not the earlier
    // "10,25", must survive the failed fetch.
    RemoteConfig::SetSource(levels + "/missing.json");
    Boot();
    EXPECT_EQ(PlayerPrefs::GetString("level_show_rate", ""), "1,2");
    EXPECT_EQ(RemoteConfig::LastStatus(), RemoteConfig::Status::Failed);
    // The source is set through a static call and is not tied to this fixture, so it is put back
    // for the tests that follow.
    RemoteConfig::Reset();
}

// The preference is stored before Boot so that the start-up already sees it.
TEST_F(RemoteValuesTest, WithOptimizeV7OffALevelStillPlaysLoadedOnDemand) {
    PlayerPrefs::SetInt("OptimizeV7", 0);
    Boot();
    LogCapture log;
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
        {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "level_done", "timeout": 10},
        {"expect": {"result": "won"}})"))
        << Output();
    // Winning alone would not show which way the map was loaded; the log line proves that the
    // on-demand path ran.
    EXPECT_TRUE(log.contains("no preloaded map for NormalRemote1/Level 1; loading it on demand"));
}

}  // namespace

namespace {

class TargetBoardTest : public PlayerInputTest {};

// Two in the house, both needed, and a man standing far from the rope: the board never shows
// success while he waits, and says one more is needed.
TEST_F(TargetBoardTest, TheBoardShowsSuccessOnlyOnceNobodyCanStillLoseTheLevel) {
    // Replaces the level from SetUp: two in the house plus FarMan make the maximum of three, and
    // the required number is two.
    WriteLevel(1, R"({
      "name": "Level", "components": [{"type": "LevelMap", "totalManInHouse": 2, "totalManRequire": 2,
                                       "totalManMax": 3}],
      "children": [{"name": "Template", "children": [{"name": "Dynamic"}, {"name": "Static", "children": [
          {"name": "StartPosition", "position": [-2.6, 2.4]}, {"name": "EndPosition", "position": [2.4, -3.2]},
          {"name": "Humen", "children": [{"prefab": "Person", "name": "FarMan", "position": [-2.5, -3.5]}]}]}]}]})");
    Boot();
    // The 0.6 s hold sends both people from the house, and people_idle waits until their slides
    // are over.
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3}, {"hold": 0.6},
        {"until": "people_idle", "timeout": 15})"))
        << Output();
    GameUI* hud = GameUI::instance;
    ASSERT_TRUE(hud);
    // Both required people are in, yet the board asks for 2/3 and keeps its success sprite back,
    // because FarMan is still waiting.
    EXPECT_EQ(hud->targetCurrent, 2);
    EXPECT_EQ(hud->targetText->text, "2/3") << "the standing man is still needed";
    EXPECT_NE(hud->boardSr->sprite, hud->enoughBoard) << "no success while the level can still be lost";
    // The level is lost even though the required two were saved, which is why showing success
    // earlier would have been wrong.
    ASSERT_TRUE(Play(R"({"until": "level_done", "timeout": 10}, {"expect": {"result": "lost"}})"))
        << Output();
}

}  // namespace

namespace {

class DeathTest : public PlayerInputTest {};

// Kills a person directly, without sending anyone down the rope, and then looks at the effect one
// frame later.
TEST_F(DeathTest, ADeathIsSeenWithASmallBurstWhereThePersonWasHit) {
    Boot();
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5})"))
        << Output();
    HumanController* people = HumanController::instance;
    ASSERT_FALSE(people->humen.empty());
    Human* victim = people->humen[0].get();
    // Taken before the kill, so the burst is compared with where the person stood when hit.
    Vector3 at = victim->transform()->position();
    // What a laser or a projectile does to a person.
    victim->KillHuman();
    Frame();
    ParticleSystem* burst = EffectController::instance->miniBall.get();
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->gameObject()->activeInHierarchy());
    EXPECT_TRUE(burst->isPlaying());
    // Only x and y are compared, within 0.01; the burst's depth is left open.
    EXPECT_NEAR(burst->transform()->position().x, at.x, 0.01f);
    EXPECT_NEAR(burst->transform()->position().y, at.y, 0.01f);
}

}  // namespace
