// A level's result as a player meets it, played through real input (taps on shown elements, the
// pointer on the rope, keys) in the real game scene: the win is in the store the moment it is
// decided, going home stops the level, each win draws its own multiplier, and the back key acts
// on the screen on top.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "engine/time/Time.h"
#include "flow/FlowFixture.h"
#include "flow/WinGamePanel.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "support/QuietScript.h"

using namespace zr;
using namespace zr::test;

namespace {

// Three people, one needed, four for three stars: saving everyone wins two stars.
const std::string kTwoStarLevel = FlowFixture::SmallLevel(3, 1, 4);

// From home: play, connect the rope, hold until the hero is in.
constexpr const char* kPlayToTheEnd = R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2},
    {"wait": 0.5}, {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
    {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "level_done", "timeout": 10})";

class LevelResultTest : public ScriptedFlowFixture {};

TEST_F(LevelResultTest, AWinIsInTheStoreBeforeAnyPanelAndItsCoinsArePaidOnce) {
    WriteLevel(1, kTwoStarLevel);
    Boot();
    ASSERT_TRUE(
        Play(std::string(kPlayToTheEnd) +
             R"(, {"expect": {"result": "won", "stars": 2}}, {"until": "screen:get3star", "timeout": 2})"))
        << Output();
    // The offer is up and no panel has shown: what the next launch reads is already there.
    std::string file = PlayerPrefs::FilePath();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(std::filesystem::path(file).parent_path().string()));
    EXPECT_EQ(PlayerPrefs::GetInt("StarLevel1", 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelState1", 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelFinished", 0), 1);
    EXPECT_EQ(PrefInfo::GetCoin(), 10);

    // Declining the offer opens the win panel, which shows the pay and adds nothing.
    ASSERT_TRUE(Play(R"({"tap": "Get3StarNoButton"}, {"until": "shown:WinPanel", "timeout": 2}, {"wait": 3},
        {"expect": {"coins": 10, "screen": "win"}})"))
        << Output();
    EXPECT_EQ(WinGamePanel::instance->earnedCoin, 10);
    EXPECT_EQ(WinGamePanel::instance->totalCoin(), 10) << "the counter counted up from 0 to the stored 10";

    // The same win again pays nothing; the best stays.
    ASSERT_TRUE(Play(R"({"tap": "WinReplayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
        {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "screen:get3star", "timeout": 10},
        {"tap": "Get3StarNoButton"}, {"until": "shown:WinPanel", "timeout": 2}, {"expect": {"coins": 10}})"))
        << Output();
    EXPECT_EQ(PlayerPrefs::GetInt("StarLevel1", 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelFinished", 0), 1);
}

TEST_F(LevelResultTest, TheThreeStarRewardRaisesTheStoredWinAndPaysTheExtraStarOnce) {
    WriteLevel(1, kTwoStarLevel);
    Boot();
    DevSwitch::Set(true);  // the reward without an advertisement
    ASSERT_TRUE(Play(std::string(kPlayToTheEnd) + R"(, {"until": "screen:get3star", "timeout": 2},
        {"tap": "Get3StarButton"}, {"until": "shown:WinPanel", "timeout": 2}, {"wait": 3},
        {"expect": {"coins": 15, "screen": "win", "pref": {"key": "StarLevel1", "equals": 3}}})"))
        << Output();
    EXPECT_EQ(WinGamePanel::instance->stars(), 3);
    EXPECT_EQ(WinGamePanel::instance->earnedCoin, 15);
}

TEST_F(LevelResultTest, GoingHomeStopsTheLevelInPlay) {
    WriteLevel(1, kTwoStarLevel);
    Boot();
    struct Case {
        const char* name;
        const char* leave;  // actions that leave the level for home while people slide
    };
    const Case cases[] = {
        {"pause panel's home", R"({"tap": "PauseButton"}, {"until": "shown:PausePanel", "timeout": 1},
            {"tap": "PauseHomeButton"})"},
        {"back key", R"({"key": "Back"})"},  // started from home: back goes home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
            {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3}, {"hold": 0.6},
            {"expect": {"result": "playing"}}, )" +
                         std::string(c.leave) + R"(, {"until": "screen:home", "timeout": 2}, {"wait": 15},
            {"expect": {"screen": "home", "result": "playing"}})"))
            << Output();
        EXPECT_FALSE(Shown("WinPanel"));
        EXPECT_FALSE(Shown("ThreeStarOffer"));
        EXPECT_FALSE(Shown("HUD"));
        EXPECT_FALSE(HumanController::instance->gameObject()->activeInHierarchy()) << "the people stopped";
        EXPECT_FALSE(GameplayController::instance->gameObject()->activeInHierarchy());
        EXPECT_EQ(PlayerPrefs::GetInt("StarLevel1", 0), 0) << "nothing was won";
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(LevelResultTest, EachWinDrawsItsOwnMultiplierAndItsButtonPaysOnlyAfterTheDraw) {
    WriteLevel(1, kTwoStarLevel);
    WriteLevel(2, kTwoStarLevel);
    Boot();
    DevSwitch::Set(true);  // rewards without advertisements
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        int before = PrefInfo::GetCoin();
        ASSERT_TRUE(Play(std::string(kPlayToTheEnd) + R"(, {"until": "screen:get3star", "timeout": 2},
            {"tap": "Get3StarNoButton"}, {"until": "shown:WinPanel", "timeout": 2}, {"wait": 0.5},
            {"tap": "X2CoinButton"}, {"wait": 0.2})"))
            << Output();
        WinGamePanel* win = WinGamePanel::instance;
        EXPECT_EQ(PrefInfo::GetCoin(), before + 10) << "a press before this win's draw pays nothing";
        EXPECT_EQ(win->extraCoin, 0) << "no factor is left over from an earlier win";
        ASSERT_TRUE(Play(R"({"wait": 1.0}, {"tap": "X2CoinButton"}, {"wait": 0.5})")) << Output();
        int paid = PrefInfo::GetCoin() - before - 10;
        EXPECT_TRUE(paid == 10 || paid == 40) << "x2 or x5 of the win's 10 coins, paid " << paid;
        ASSERT_TRUE(Play(R"({"wait": 2.5}, {"tap": "NextLevelButton"}, {"wait": 0.5})")) << Output();
        // The player is sent home first, so the next win starts from the home screen's play button
        // (the back key on home itself would ask to quit).
        if (ScreenStack::Top() != screen::home) {
            ASSERT_TRUE(Play(R"({"key": "Back"}, {"until": "screen:home", "timeout": 2})")) << Output();
        }
    }
}

TEST_F(LevelResultTest, TheBackKeyActsOnTheScreenOnTop) {
    // The play button plays the next level to win: the offer's case wins level 1.
    for (int level : {1, 2, 3}) WriteLevel(level, kTwoStarLevel);
    Boot();
    struct Case {
        const char* name;
        const char* reach;  // from home
        const char* after;  // the screen after the back key
    };
    const Case cases[] = {
        {"home: the quit dialog", R"({"wait": 0.1})", "quit"},
        {"chapter menu", R"({"tap": "ChaptersButton"}, {"until": "screen:menuchap", "timeout": 1})", "home"},
        {"level list", R"({"tap": "ChaptersButton"}, {"until": "shown:ChapterMenu", "timeout": 1},
            {"tap": "Chapter1"}, {"until": "screen:menulevel", "timeout": 1})",
         "menuchap"},
        {"level from the list", R"({"tap": "ChaptersButton"}, {"until": "shown:ChapterMenu", "timeout": 1},
            {"tap": "Chapter1"}, {"until": "shown:LevelList", "timeout": 1}, {"tap": "Level1"},
            {"until": "screen:game", "timeout": 2}, {"wait": 0.5})",
         "menulevel"},
        // The key is not deaf while a level settles (its game clock stands still then).
        {"level, at once",
         R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait_real": 0.15})", "home"},
        {"pause", R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
            {"tap": "PauseButton"}, {"until": "screen:pause", "timeout": 1})",
         "game"},
        {"three-star offer", R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
            {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
            {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "screen:get3star", "timeout": 10})",
         "get3star"},
        {"win panel: on to the next level", R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2},
            {"wait": 0.5}, {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
            {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "screen:get3star", "timeout": 10},
            {"tap": "Get3StarNoButton"}, {"until": "screen:win", "timeout": 2}, {"wait": 0.5})",
         "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from home.
        ASSERT_TRUE(Play(R"({"wait": 0.5})")) << Output();
        if (ScreenStack::Top() != screen::home) app->OnClickButtonHome();
        Seconds(0.5);
        ASSERT_EQ(ScreenStack::Top(), screen::home);
        ASSERT_TRUE(Play(std::string(c.reach) + R"(, {"key": "Back"}, {"wait": 0.5},
            {"expect": {"screen": ")" +
                         c.after + R"("}})"))
            << Output();
    }
}

// A real process killed while the three-star offer is up: the next launch has the win, its coins
// once, and the level as the current one.
TEST_F(LevelResultTest, AKilledProcessKeepsTheWinItDecided) {
    namespace fs = std::filesystem;
    std::string root = Paths::MakeTempDir("zipline-kill");
    fs::copy(std::string(ZIPLINE_SOURCE_DIR) + "/assets", root + "/assets", fs::copy_options::recursive);
    std::ofstream(root + "/assets/levels/NormalRemote1/Level 1.json") << kTwoStarLevel;
    std::string data = root + "/data";
    fs::create_directories(data);
    // The reward is asked for and never answered: the offer stays up until the process is killed.
    std::ofstream(root + "/script.json")
        << R"({"actions": [)" << kPlayToTheEnd << R"(, {"until": "screen:get3star", "timeout": 2},
        {"tap": "Get3StarButton"}, {"shot": "offer"}, {"wait_real": 60}]})";
    auto launch = [&](std::vector<std::string> args) {
        pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            static std::string bin = ZIPLINE_BINARY;
            argv.push_back(bin.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        return pid;
    };
    pid_t pid = launch({"--headless", "--assets", root + "/assets", "--data-dir", data, "--ads-reward",
                        "closed", "--script", root + "/script.json", "--shots", root});
    ASSERT_GT(pid, 0);
    bool offered = false;
    for (int i = 0; i < 600 && !offered; ++i) {
        offered = fs::exists(root + "/offer.png");
        if (!offered) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(offered) << "the script never reached the three-star offer";

    // The next launch comes up to home (its start-up pays nothing again) and exits.
    pid = launch({"--headless", "--assets", root + "/assets", "--data-dir", data, "--frames", "180"});
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(PlayerPrefs::Open(data));
    EXPECT_EQ(PlayerPrefs::GetInt("StarLevel1", 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelState1", 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 10);
    fs::remove_all(root);
}

}  // namespace
