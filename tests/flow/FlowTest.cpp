// The flow of a run through the real game scene: the win and loss sequences, moving on across
// chapter boundaries, the rating prompt, the start-up's one-time gifts, the premium chapters' timed
// unlock, the back key and the developer shortcut.

#include <gmock/gmock.h>

#include <fstream>

#include "FlowFixture.h"
#include "core/GameplayController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"
#include "engine/ui/KeyCode.h"
#include "flow/ChapterProgression.h"
#include "flow/ContinuePanel.h"
#include "flow/GameOverPanel.h"
#include "flow/Get3StarController.h"
#include "flow/NotiBuyChapter.h"
#include "flow/NotiNextChapter.h"
#include "flow/WinGamePanel.h"
#include "menus/LevelButtonManager.h"
#include "menus/RatePanel.h"
#include "services/DevSwitch.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/ScreenStack.h"
#include "services/SoundManager.h"
#include "support/QuietScript.h"

using namespace zr;
using namespace zr::test;

namespace {

// Drives the real game scene through whole runs: boot, start a level, report a result to the game
// controller, let simulated time pass, then look at the visible panels, the screen stack and the
// stored progress. Most results are reported directly through OnFinished, so the sequences after a
// win or loss are tested without playing; the later script tests drag ropes and tap elements
// instead. Boot must come before Start, because it fills the app and game pointers that Start
// uses. Delays are bracketed by one check just before and one just after the expected moment.
class FlowTest : public FlowFixture {};

TEST_F(FlowTest, AThreeStarWinShowsTheWinPanelAfterPointEightSecondsAndLessGoesThroughTheOffer) {
    Boot();
    Start(1);
    game->OnFinished(game->levelMap(), 3, false);
    game->OnFinished(game->levelMap(), 0, false);  // a second report in the same frame is ignored
    // The panel is due at 0.8 s: 0.7 is still too early, and the further 0.2 brings the total to
    // 0.9.
    Seconds(0.7);
    EXPECT_FALSE(Shown("WinPanel"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_FALSE(Shown("ThreeStarOffer"));
    EXPECT_FALSE(Shown("LosePanel"));
    EXPECT_EQ(ScreenStack::Top(), screen::win);
    EXPECT_EQ(PrefInfo1::Instance()->GetStar(1, GameMode::Normal), 3);
    EXPECT_EQ(PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal), 1);
    EXPECT_EQ(PrefInfo1::Instance()->GetStateLevel(1), 2);

    // Two stars: the offer comes first and the win panel when it closes.
    game->selectedLevelData = LevelData::Make(2, GameMode::Normal);
    // Closes the first run's panel by hand; left open, it would spoil the check below that the win
    // panel waits for the offer.
    WinGamePanel::instance->Deactive();
    Start(2);
    game->OnFinished(game->levelMap(), 2, false);
    Seconds(0.9);
    EXPECT_TRUE(Shown("ThreeStarOffer"));
    EXPECT_FALSE(Shown("WinPanel"));
    EXPECT_EQ(Get3StarController::instance->star, 2);
    Get3StarController::instance->OnClickNoThanks();
    Frame();
    EXPECT_TRUE(Shown("WinPanel"));
    // Declining the offer stores the two stars that were earned.
    EXPECT_EQ(PrefInfo1::Instance()->GetStar(2, GameMode::Normal), 2);
}

TEST_F(FlowTest, TheOffersRewardRaisesTheWinToThreeStars) {
    Boot();
    DevSwitch::Set(true);  // the reward without an advertisement
    Start(1);
    game->OnFinished(game->levelMap(), 1, false);
    Seconds(0.9);
    ASSERT_TRUE(Shown("ThreeStarOffer"));
    Get3StarController::instance->OnClickGet3Star();
    Frame();
    EXPECT_TRUE(Shown("WinPanel"));
    // The reward changes both the run's own result and the stored stars, which were 1 before the
    // offer was taken.
    EXPECT_EQ(game->GetStar(), 3);
    EXPECT_EQ(PrefInfo1::Instance()->GetStar(1, GameMode::Normal), 3);
}

TEST_F(FlowTest, ALossShowsTheLosePanelAfterOnePointFourSeconds) {
    Boot();
    Start(1);
    game->OnFinished(game->levelMap(), 0, false);
    // The order is the reverse of the win test: the loss came first, so this three-star report
    // must neither show a win nor store stars.
    game->OnFinished(game->levelMap(), 3, false);
    // The loss waits longer than a win: nothing at 1.3 s, the panel by 1.5 s.
    Seconds(1.3);
    EXPECT_FALSE(Shown("LosePanel"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("LosePanel"));
    EXPECT_FALSE(Shown("WinPanel"));
    EXPECT_EQ(ScreenStack::Top(), screen::gameover);
    EXPECT_EQ(PrefInfo1::Instance()->GetStar(1, GameMode::Normal), 0);
    // Replay starts the same level over.
    GameOverPanel::instance->OnClickReplay();
    Seconds(0.5);
    EXPECT_TRUE(game->isInGame);
    EXPECT_EQ(game->currentLevel, 1);
    EXPECT_EQ(game->lastResult(), 0);
}

// One row of the boundary test: the stored state of the chapter after the one being finished, and
// what pressing next must then lead to.
struct Boundary {
    // Becomes the suffix of the generated test name, so it must be unique among the rows and hold
    // no spaces or punctuation.
    const char* name;
    // Stored under "Chapter2" before the win: 0 is open, 1 locked and 2 premium.
    int nextChapterState;
    const char* shown;  // the notice shown, or null when level 13 starts at once
};

class ChapterBoundaryTest : public FlowFixture, public ::testing::WithParamInterface<Boundary> {};

// Level 12 closes the first chapter and level 13 opens the second, so the next button has to
// consult the chapter's state before it may start a level.
TEST_P(ChapterBoundaryTest, WinningTheLastLevelOfAChapterMovesOnByTheNextChaptersState) {
    Boot();
    PlayerPrefs::SetInt("Chapter2", GetParam().nextChapterState);
    // Needed for the closed chapters too: with no asset for the following level, moving on ends at
    // the coming-soon notice whatever the chapter's state.
    AddLevel(13);
    Start(12);
    game->OnFinished(game->levelMap(), 3, false);
    Seconds(1);
    ASSERT_TRUE(Shown("WinPanel"));
    WinGamePanel::instance->OnClickNextLevel();
    Seconds(0.5);
    if (GetParam().shown) {
        EXPECT_TRUE(Shown(GetParam().shown));
        EXPECT_EQ(ScreenStack::Top(), screen::endchapter);
        EXPECT_FALSE(game->isInGame);
    } else {
        EXPECT_TRUE(game->isInGame);
        EXPECT_EQ(game->currentLevel, 13);
    }
}

INSTANTIATE_TEST_SUITE_P(States, ChapterBoundaryTest,
                         ::testing::Values(Boundary{"open", 0, nullptr},
                                           Boundary{"locked", 1, "NotiNextChapter"},
                                           Boundary{"premium", 2, "NotiBuyChapter"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes from level 1 to 2, then runs out of assets twice: at level 3 inside a chapter and at level
// 13 behind a chapter's end. The scratch folder is new for the test, so a level is missing unless
// AddLevel or Start put it there.
TEST_F(FlowTest, MovingOnLoadsTheNextLevelOnDemandAndPastTheLastShippedOneSaysComingSoon) {
    Boot();
    AddLevel(2);
    Start(1);
    game->OnFinished(game->levelMap(), 3, false);
    Seconds(1);
    WinGamePanel::instance->OnClickNextLevel();
    Seconds(0.5);
    ASSERT_TRUE(game->isInGame) << "the on-demand path has no per-family list of maps";
    EXPECT_EQ(game->currentLevel, 2);
    ASSERT_TRUE(game->levelMap());
    EXPECT_EQ(game->levelMap()->levelData->level, 2);

    // Level 3 is not shipped: the run ends on the coming-soon notice, within a chapter and at
    // a chapter's end alike (not on a next chapter that has no level).
    game->OnFinished(game->levelMap(), 3, false);
    Seconds(1);
    WinGamePanel::instance->OnClickNextLevel();
    Seconds(0.5);
    EXPECT_FALSE(game->isInGame);
    EXPECT_TRUE(Shown("NotiComingSoon"));
    // This notice belongs to a locked chapter whose level exists; a missing asset has to win over
    // it.
    EXPECT_FALSE(Shown("NotiNextChapter"));

    AddLevel(12);
    Start(12);
    game->OnFinished(game->levelMap(), 3, false);
    Seconds(1);
    WinGamePanel::instance->OnClickNextLevel();
    Seconds(0.5);
    EXPECT_FALSE(game->isInGame);
    EXPECT_TRUE(Shown("NotiComingSoon"));
    EXPECT_FALSE(Shown("NotiNextChapter"));
}

TEST_F(FlowTest, TheRatingPromptOpensAfterLevelTenOnce) {
    Boot();
    // Both rounds move on to level 11, and without its asset they would end at the coming-soon
    // notice instead.
    AddLevel(11);
    // The same win is played twice: the first round must stop at the prompt until it is answered,
    // the second must go straight on to level 11.
    for (int round = 0; round < 2; ++round) {
        Start(10);
        game->OnFinished(game->levelMap(), 3, false);
        Seconds(1);
        WinGamePanel::instance->OnClickNextLevel();
        Seconds(0.5);
        if (round == 0) {
            EXPECT_TRUE(Shown("RatePanel"));
            EXPECT_FALSE(game->isInGame);
            RatePanel::instance->OnClickLater();  // play goes on with level 11
            Seconds(0.5);
        } else {
            EXPECT_FALSE(Shown("RatePanel"));
        }
        EXPECT_TRUE(game->isInGame);
        EXPECT_EQ(game->currentLevel, 11);
    }
}

TEST_F(FlowTest, StartUpGivesBoostersOnceAndPaysForEarlierStarsOnce) {
    // Stored before Boot so that start-up finds earlier progress: five levels with 3 stars and one
    // with 2 make 17.
    for (int l = 1; l <= 6; ++l) PrefInfo1::Instance()->SetStarOfLevel(l, l == 6 ? 2 : 3, GameMode::Normal);
    Boot();
    Seconds(1.2);  // the go-home sequence pays after a second
    EXPECT_EQ(PrefInfo::GetTeleBooster(), 2);
    EXPECT_EQ(PrefInfo::GetEraseBooster(), 2);
    // Each star pays 5 coins: 17 * 5 = 85.
    EXPECT_EQ(PrefInfo::GetCoin(), 85);  // 17 stars
    // Emptied so that a repeated gift would show, as the count would rise from 0 again.
    PrefInfo::SetTeleBooster(0);
    // Drops the scene but not the stored preferences, which stands in for closing and reopening
    // the game. The app and game pointers are stale from here until Boot sets them again.
    FrameLoop::ResetWorld();
    Boot();
    Seconds(1.2);
    EXPECT_EQ(PrefInfo::GetTeleBooster(), 0);
    EXPECT_EQ(PrefInfo::GetCoin(), 85);
}

TEST_F(FlowTest, PremiumChaptersOpenOnceTheirMinutesHavePassed) {
    Boot();
    // The controller and the progress store each hold a chapter total; both are set to 30 so that
    // chapters 26 and 27 below fall within it.
    app->chapterTotal = 30;
    PrefInfo1::Instance()->chapterTotal = 30;
    PrefInfo1::Instance()->InitChapterState(11);
    struct Case {
        int chapter;
        double minutes;
    };
    for (Case c : {Case{11, 1}, Case{12, 2}, Case{13, 5}, Case{26, 3600}, Case{27, 4200}}) {
        std::string key = "AutoUnlockPremiumChapter" + std::to_string(c.chapter);
        // Dates the start so that 30 seconds are still to run. For chapter 11 with its 1 minute,
        // the moment lies -60 + 30 = -30 seconds from now.
        PrefInfo::SetMoment(key, WallClock::Now().AddSeconds(-c.minutes * 60 + 30));
        ChapterProgression::LoadChapter();
        // State 2 is a premium chapter still closed; 0, expected below, is open.
        EXPECT_EQ(PrefInfo1::Instance()->GetChapterState(c.chapter), 2)
            << "chapter " << c.chapter << " early";
        // Reaches the limit exactly, so a chapter must open when its full time has passed and not
        // a moment later.
        WallClock::Advance(30);
        app->OnApplicationFocus(true);  // coming back to the game checks again
        EXPECT_EQ(PrefInfo1::Instance()->GetChapterState(c.chapter), 0) << "chapter " << c.chapter;
    }
}

TEST_F(FlowTest, MusicPlaysAtHalfVolumeInALevelUnlessMuted) {
    Boot();
    AudioSource* music = SoundManager::Instance->sound.get();
    ASSERT_TRUE(music);
    // Volume 0 stands for muted music, and starting a level must not turn it back up.
    music->setVolume(0);
    Start(1);
    EXPECT_EQ(music->volume(), 0.0f);
    music->setVolume(1);
    game->OnFinished(game->levelMap(), 3, false);
    Seconds(1);
    // Replay runs the level start again, this time with audible music, so the volume has to drop
    // from 1 to 0.5.
    WinGamePanel::instance->OnClickReplay();
    Seconds(0.5);
    EXPECT_EQ(music->volume(), 0.5f);
}

TEST_F(FlowTest, TheBackKeyLeavesALevelForWhereItWasChosen) {
    Boot();
    app->OnClickChapterBtn();
    Frame();
    // Fills the level list for a chapter first, since the back key is expected to return to that
    // list.
    app->menuLevelController->SetUp(1);
    // The last argument is the screen the level was chosen from, and it decides where the back key
    // leads: menuchap returns to the level list, home to the home screen.
    Start(1, screen::menuchap);
    Input::SimulateKeyTap(KeyCode::Escape);
    // The simulated tap takes effect only as frames run, so the result is read after a few of
    // them.
    Frames(3);
    EXPECT_EQ(ScreenStack::Top(), screen::menulevel);
    EXPECT_TRUE(Shown("LevelList"));
    EXPECT_FALSE(game->isInGame);

    Seconds(0.5);
    Start(1, screen::home);
    Input::SimulateKeyTap(KeyCode::Escape);
    Frames(3);
    EXPECT_EQ(ScreenStack::Top(), screen::home);
    Frames(2);
    EXPECT_TRUE(Shown("Home"));
}

TEST_F(FlowTest, KeyCSendsTheHeroOnlyWithTheDeveloperSwitch) {
    Boot();
    Start(1);
    SpiderMan* hero = GameplayController::instance->spider.get();
    ASSERT_TRUE(hero);
    // The first half means nothing if developer mode is already on, so this is checked before the
    // key is pressed.
    ASSERT_FALSE(app->isTest);
    Input::SimulateKeyTap(KeyCode::C);
    Frames(3);
    EXPECT_FALSE(hero->isMove);
    EXPECT_EQ(game->levelMap()->totalEarnedStar, 0);
    DevSwitch::Set(true);
    Input::SimulateKeyTap(KeyCode::C);
    Frames(3);
    EXPECT_TRUE(hero->isMove);
    // With the switch on, the key also credits three stars at once, whoever has been rescued.
    EXPECT_EQ(game->levelMap()->totalEarnedStar, 3);
}

}  // namespace

namespace {

// A timed level's map as far as the loss sequence sees it: one continue on offer.
class ContinuableMap : public LevelMap {
    ZR_COMPONENT(ContinuableMap)
public:
    // Cleared by Revive, so a second loss on the same map gets no offer.
    bool canContinue = true;
    // Counts the calls, so the test can tell one revival from none or from several.
    int revived = 0;
    bool CanContinue() const override { return canContinue; }
    void Revive() override {
        ++revived;
        canContinue = false;  // offered once
    }
};
ZR_REGISTER_COMPONENT(ContinuableMap);

class TimedLossTest : public FlowFixture {
protected:
    // Starts an ordinary level to get a running game, then swaps in the test map and marks the
    // selection as a timed level. The swap must follow Start, which loads a map of its own, and
    // this way no timed level asset is needed.
    void StartTimed() {
        Boot();
        Start(1);
        map = GameObject::Create("TimedMap")->AddComponent<ContinuableMap>();
        LevelGenerator::Adopt(map);
        game->selectedLevelData = LevelData::Make(4, GameMode::Time);
    }
    // Null until StartTimed has run. The component belongs to its game object, so the test must
    // not delete it.
    ContinuableMap* map = nullptr;
};

TEST_F(TimedLossTest, ARefusedContinueShowsTheLosePanelPointFourSecondsLater) {
    StartTimed();
    game->OnFinished(map, 0, false);
    Frame();
    ASSERT_TRUE(Shown("ContinuePanel"));
    // Input stays blocked while the offer is open; accepting it, in the next test, gives input
    // back.
    EXPECT_FALSE(game->canPress);
    ContinuePanel::instance->OnClickNoThanks();
    // The 0.4 s delay runs from the refusal, not from the loss: hidden at 0.35 s, shown by 0.45 s.
    Seconds(0.35);
    EXPECT_FALSE(Shown("LosePanel"));
    Seconds(0.1);
    EXPECT_TRUE(Shown("LosePanel"));
}

TEST_F(TimedLossTest, AnAcceptedContinueRevivesAndTheNextLossGoesStraightToTheLosePanel) {
    StartTimed();
    game->OnFinished(map, 0, false);
    Frame();
    ContinuePanel::instance->OnClickContinue();
    Frames(3);
    EXPECT_EQ(map->revived, 1);
    EXPECT_TRUE(game->canPress);
    // The run has to count as unfinished again, because the next OnFinished is meant as a fresh
    // loss and not as a repeated report.
    EXPECT_FALSE(game->isLevelDone);
    // Offered once: the second loss waits 1.4 s with no offer.
    game->OnFinished(map, 0, false);
    Frame();
    EXPECT_FALSE(Shown("ContinuePanel"));
    Seconds(1.3);
    EXPECT_FALSE(Shown("LosePanel"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("LosePanel"));
}

}  // namespace

namespace {

class FlowEventsTest : public FlowFixture {};

TEST_F(FlowEventsTest, LeavingALevelCountsItsQuarterMinutesAndEndsRecordTheirEvents) {
    Boot();
    Start(1);
    EXPECT_EQ(Analytics::Count(Analytics::LevelEventName(1, GameMode::Normal)), 1);
    struct Case {
        double seconds;
        int timers;
    };
    // A running sum, because the event count builds up over the cases: 0, then 1, then 4.
    int total = 0;
    // The expected counts match whole quarters of the seconds left after full minutes: 14 gives 0,
    // 80 leaves 20 and gives 1, 50 gives 3.
    for (Case c : {Case{14, 0}, Case{80, 1}, Case{50, 3}}) {
        Start(1);
        WallClock::Advance(c.seconds);
        game->ClearLevel();
        total += c.timers;
        EXPECT_EQ(Analytics::Count("Timer_Normal_001"), total) << c.seconds << " s";
    }

    // The end of a premium chapter is recorded; the end of the last normal one is not.
    for (int level : {120, 132}) {
        // Sets the state by hand in place of Start, so neither level needs an asset. The done and
        // won flags are cleared because the previous pass of the loop finished a level.
        game->currentLevel = level;
        game->selectedLevelData = LevelData::Make(level, GameMode::Normal);
        game->isWon = game->isLevelDone = false;
        // There is no map for these levels, so the report passes null; the chapter event comes
        // from the level number.
        game->OnFinished(nullptr, 3, false);
    }
    // With 12 levels to a chapter, 120 / 12 = 10 is the last normal chapter and 132 / 12 = 11 a
    // premium one.
    EXPECT_EQ(Analytics::Count("premium_chap_010_end"), 0);
    EXPECT_EQ(Analytics::Count("premium_chap_011_end"), 1);
}

TEST_F(FlowEventsTest, ALossRecordsItsFamilyAndLevel) {
    Boot();
    Start(7);
    game->OnFinished(game->levelMap(), 0, false);
    // Goes past the 1.4 s loss delay, so the whole sequence has run before the counts are read.
    Seconds(1.5);
    EXPECT_EQ(Analytics::Count("Lose_Normal_007"), 1);
    EXPECT_GE(MasterControl::Instance->interstitialAsks(), 1) << "\"ads_inter_allow_gameover\" defaults to 1";
}

}  // namespace

namespace {

class FlowPlayTest : public FlowFixture {};

// A level started from home sets the stage up while it is still hidden; its rope must still bend
// around the level's round obstacles once the stage shows.
TEST_F(FlowPlayTest, TheRopeWrapsAroundAnObstacleInALevelStartedFromHome) {
    std::filesystem::create_directories(levels + "/NormalRemote1");
    std::ofstream(levels + "/NormalRemote1/Level 1.json") << R"({
      "name": "Level 1",
      "components": [{"type": "LevelMap", "totalManInHouse": 2, "totalManRequire": 1, "totalManMax": 2}],
      "children": [{"name": "Template", "children": [
        {"name": "Dynamic"},
        {"name": "Static", "children": [
          {"name": "StartPosition", "position": [-2.6, 2.4]},
          {"name": "EndPosition", "position": [2.4, -3.2]},
          {"prefab": "Obstance", "name": "Wheel", "position": [0.6, 0.6]}]}]}]})";
    Boot();
    // Calls StartLevel directly, because the fixture's Start would first copy the shipped level
    // over the file written above.
    ASSERT_TRUE(app->StartLevel(GameMode::Normal, 1, screen::home));
    Seconds(0.5);
    ScriptRunner runner;
    runner.setPrint(false);
    // The wheel at (0.6, 0.6) lies between the straight line from start to end and this path,
    // which passes it at x = 1.6. A rope pulled tight afterwards therefore has to bend around the
    // wheel.
    EXPECT_TRUE(runner.Run(nlohmann::json::parse(R"({"actions": [
        {"drag": [[1.6, 1.6], [1.6, -1.0], "target"]},
        {"until": "rope_connected", "timeout": 3},
        {"expect": {"rope": {"connected": true}}}]})")))
        << runner.output();
    // The rope follows the wheel's curve with its bends.
    EXPECT_GE(RopeController::instance->nodes.size(), 1u);
}

}  // namespace

namespace {

class FlowScriptTest : public FlowFixture, public QuietScript {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Sends the runner's pictures to this test's own folder, which exists already because
        // members are initialised before SetUp runs.
        shotsDir = shots;
    }
    std::string shots = Paths::MakeTempDir("zipline-flow-shots");
};

TEST_F(FlowScriptTest, ScriptsTapShownElementsPressKeysAndTakePictures) {
    Boot();
    // Needed before the script's "shot" step, which has to write a real picture file.
    RenderSystem::Install();
    EXPECT_TRUE(RunScript(
        R"({"actions": [{"tap": "ChaptersButton"}, {"wait": 0.1}, {"expect": {"screen": "menuchap"}},
        {"until": "shown:ChapterMenu", "timeout": 1}, {"key": "Back"}, {"wait": 0.1},
        {"expect": {"screen": "home"}}, {"shot": "home"}]})"))
        << runner.output();
    EXPECT_TRUE(std::filesystem::exists(shots + "/home.png"));
    // A hidden element cannot be tapped; a picture name cannot leave the pictures folder.
    EXPECT_FALSE(RunScript(R"({"actions": [{"tap": "NextLevelButton"}]})"));
    EXPECT_THAT(runner.output(),
                ::testing::HasSubstr("no shown element or object named \"NextLevelButton\""));
    EXPECT_FALSE(RunScript(R"({"actions": [{"shot": "../outside"}]})"));
    EXPECT_FALSE(RunScript(R"({"actions": [{"key": "NoSuchKey"}]})"));
    // Starting a level waits for its set-up; the flow's values read back.
    AddLevel(3);
    // Unlike the fixture's Start, the script's "start" adds no asset, so level 3 had to be added
    // above and level 4 fails below.
    EXPECT_TRUE(RunScript(R"({"actions": [{"start": {"family": "Normal", "level": 3}},
        {"expect": {"screen": "game", "level": 3, "family": "Normal", "result": "playing", "stars": 0}}]})"))
        << runner.output();
    EXPECT_FALSE(RunScript(R"({"actions": [{"start": {"family": "Normal", "level": 4}}]})"))
        << "no asset for level 4";
    EXPECT_FALSE(RunScript(R"({"actions": [{"start": {"family": "Weekly", "level": 1}}]})"));
}

}  // namespace

namespace {

// With isEndRight false the rescue point is flipped by a negative x scale. Its target pulses once
// the rope is connected, and an animation that wrote a positive scale to the point would undo the
// flip.
TEST_F(FlowPlayTest, AMirroredRescuePointStaysMirroredWhileItsTargetPulses) {
    std::filesystem::create_directories(levels + "/NormalRemote1");
    std::ofstream(levels + "/NormalRemote1/Level 1.json") << R"({
      "name": "Level 1",
      "components": [{"type": "LevelMap", "totalManInHouse": 2, "totalManRequire": 1, "totalManMax": 2,
                      "isEndRight": false}],
      "children": [{"name": "Template", "children": [{"name": "Dynamic"}, {"name": "Static", "children": [
          {"name": "StartPosition", "position": [-2.6, 2.4]}, {"name": "EndPosition", "position": [2.4, -3.2]}]}]}]})";
    Boot();
    ASSERT_TRUE(app->StartLevel(GameMode::Normal, 1, screen::home));
    Seconds(0.5);
    ScriptRunner runner;
    runner.setPrint(false);
    // Drags straight to the target, as this level has no obstacles, then waits half a second so
    // that the pulse is running when the scale is read.
    ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"({"actions": [{"drag": ["target"]},
        {"until": "rope_connected", "timeout": 3}, {"wait": 0.5}]})")))
        << runner.output();
    EXPECT_EQ(GameplayController::instance->endPos->transform()->localScale().x, -1.0f);
}

}  // namespace
