// The loading screen as a run starts with it: the bar's hold, the switch to the game scene, the
// run's opening interstitial and its remote switch, the loading text, and which starts go
// through the loading screen at all.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameLoader.h"
#include "flow/GameScenes.h"
#include "menus/HomeTitle.h"
#include "services/Analytics.h"
#include "services/MasterControl.h"
#include "services/PrefKeys.h"
#include "services/RemoteConfig.h"
#include "support/GameProcess.h"
#include "support/SceneFixture.h"

namespace zr::test {
namespace {

namespace fs = std::filesystem;

class GameLoaderTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Input::Install();
        Input::Reset();
        PlayerPrefs::DeleteAll();
        Analytics::Reset();
        MasterControl::Reset();
        RemoteConfig::Reset();
    }
    void TearDown() override {
        Input::Reset();
        SceneFixture::TearDown();
    }

    // A launch: the loading screen, as a player's run starts.
    void Launch() {
        FrameLoop::ResetWorld();
        MasterControl::Reset();
        ASSERT_TRUE(GameScenes::LoadLoading());
        loader = World::FindObjectOfType<GameLoader>(true);
        ASSERT_TRUE(loader);
    }
    static bool OnLoadingScreen() { return SceneManager::ActiveSceneName() == "Loading"; }
    static int Asks() { return MasterControl::Instance ? MasterControl::Instance->interstitialAsks() : -1; }
    // Runs frames until the game scene is up and its start-up has reached home.
    void RunToHome() {
        for (int i = 0; i < 300 && !(Controller::Instance && Controller::Instance->startedUp); ++i) Frame();
        ASSERT_TRUE(Controller::Instance && Controller::Instance->startedUp);
    }

    GameLoader* loader = nullptr;
};

TEST_F(GameLoaderTest, TheBarHoldsUntilTheSceneIsReadyThenFillsAndTheGameSceneTakesOver) {
    Launch();
    int frames = 0, readyAt = -1, fullAt = -1, switchedAt = -1;
    float fillWhenReady = -1;
    while (frames < 300 && switchedAt < 0) {
        Frame();
        ++frames;
        if (!OnLoadingScreen()) {
            switchedAt = frames;
            break;
        }
        auto op = loader->async;
        if (frames < 20) {
            EXPECT_FALSE(op) << "the load starts a third of a second in";
        }
        if (op && op->progress == GameLoader::kReadyProgress && readyAt < 0) {
            readyAt = frames;
            fillWhenReady = loader->fill();
        }
        // Never full while the scene is still loading.
        if (!op || op->progress < GameLoader::kReadyProgress) {
            EXPECT_LT(loader->fill(), 1.0f);
        }
        if (loader->fill() == 1.0f && fullAt < 0) fullAt = frames;
        // Ready and waiting: the scene does not switch while the bar is short of full.
        if (op && loader->fill() < 1.0f) {
            EXPECT_FALSE(op->allowSceneActivation);
        }
    }
    ASSERT_GT(readyAt, 20);
    EXPECT_LT(fillWhenReady, 0.5f) << "the bar creeps while the scene loads";
    // From ready, 0.15 a frame: full in at most seven frames.
    ASSERT_GT(fullAt, readyAt);
    EXPECT_LE(fullAt - readyAt, 7);
    // 0.2 s (12 frames) from a full bar to the switch, and not before.
    ASSERT_GT(switchedAt, 0) << "the game scene never took over";
    EXPECT_GE(switchedAt - fullAt, 12);
    EXPECT_LE(switchedAt - fullAt, 15);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(World::FindObjectOfType<GameLoader>(true), nullptr) << "the loading screen went";
    RunToHome();
}

// The title's rider rides on from the loading screen into home: its ride is never started again
// as the game scene takes over.
TEST_F(GameLoaderTest, TheTitlesRideGoesOnFromTheLoadingScreenIntoHome) {
    Launch();
    Frame();
    auto riderX = [] {
        HomeTitle* title = World::FindObjectOfType<HomeTitle>();
        return title && title->rider ? title->rider->anchoredPosition().x : -1e9f;
    };
    float last = riderX();
    bool switched = false;
    for (int i = 0; i < 300 && !(Controller::Instance && Controller::Instance->startedUp); ++i) {
        Frame();
        switched = switched || !OnLoadingScreen();
        float x = riderX();
        if (x < -1e8f) continue;  // no title on show between the scenes
        // The first ride runs one way only; the loop's return comes later, after 1.8 s.
        if (Time::unscaledTime() < 1.7) {
            EXPECT_GE(x, last - 0.01f) << "the rider went back at frame " << i << ": " << last << " to " << x;
        }
        last = x;
    }
    EXPECT_TRUE(switched);
    ASSERT_TRUE(Controller::Instance && Controller::Instance->startedUp);
}

TEST_F(GameLoaderTest, TheOpeningInterstitialFollowsItsRemoteSwitchAndComesBeforeTheSwitch) {
    struct Case {
        int adOpenGame, firstAd;
        int asks, firstAdAfter;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, 0, 0},  // switch off: nothing, nothing marked
             {0, 1, 0, 1},
             {1, 0, 0, 1},  // the first launch with the switch on only marks it
             {1, 1, 1, 1},  // from then on it is asked for
         }) {
        SCOPED_TRACE("Ad_Open_Game " + std::to_string(c.adOpenGame) + ", FirstAd " +
                     std::to_string(c.firstAd));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(PrefKeys::AdOpenGame.key, c.adOpenGame);
        PlayerPrefs::SetInt(PrefKeys::FirstAd.key, c.firstAd);
        Launch();
        int asksOnLoadingScreen = 0;
        bool timeKeyAtAsk = true;
        for (int i = 0; i < 200 && OnLoadingScreen(); ++i) {
            Frame();
            if (OnLoadingScreen() && Asks() > asksOnLoadingScreen) {
                asksOnLoadingScreen = Asks();
                timeKeyAtAsk = PlayerPrefs::HasKey(PrefKeys::TimeToShowAds);
            }
        }
        EXPECT_EQ(asksOnLoadingScreen, c.asks) << "asked for on the loading screen, before the switch";
        if (c.asks > 0) {
            EXPECT_FALSE(timeKeyAtAsk) << "the interval's reference goes before the ask";
        }
        RunToHome();
        // The home screen's start-up runs the same check and finds it done.
        Seconds(1.5);
        EXPECT_EQ(Asks(), c.asks);
        EXPECT_TRUE(MasterControl::Instance->didShowFirstInter || c.adOpenGame == 0);
        EXPECT_EQ(PrefKeys::FirstAd.Get(), c.firstAdAfter);
    }
}

TEST_F(GameLoaderTest, TheSecondLaunchAsksForTheInterstitialTheFirstOnlyMarked) {
    PlayerPrefs::SetInt(PrefKeys::AdOpenGame.key, 1);
    Launch();
    RunToHome();
    EXPECT_EQ(Asks(), 0);
    EXPECT_EQ(PrefKeys::FirstAd.Get(), 1);
    Launch();
    RunToHome();
    EXPECT_EQ(Asks(), 1);
}

TEST_F(GameLoaderTest, TheLoadingTextRunsThroughItsSixStatesIn0_9Seconds) {
    Launch();
    Text* text = loader->text.get();
    ASSERT_TRUE(text);
    // The screen stays up past the switch so a whole cycle can be watched.
    GameObject* root = loader->gameObject();
    while (root->parent()) root = root->parent();
    World::DontDestroyOnLoad(root);
    // The dots a player sees: those before the clear ones.
    auto visibleDots = [text] {
        std::string s = text->text.substr(0, text->text.find('<'));
        return static_cast<int>(std::count(s.begin(), s.end(), '.'));
    };
    std::vector<int> seen;
    Frame();
    for (int step = 0; step < 7; ++step) {
        seen.push_back(visibleDots());
        EXPECT_THAT(text->text, ::testing::StartsWith("LOADING"));
        Frames(9);  // 0.15 s
    }
    EXPECT_THAT(seen, ::testing::ElementsAre(0, 1, 2, 3, 2, 1, 0));
}

// A player's start goes through the loading screen; scripts start the game scene directly.
TEST_F(GameLoaderTest, APlainStartOpensTheLoadingScreenAndAScriptDoesNot) {
    fs::path root = Paths::MakeTempDir("zipline-loading");
    auto logOf = [&](const std::string& name, const std::string& args) {
        fs::path data = root / name;
        fs::create_directories(data);
        Ran r = RunGame("--headless --data-dir '" + data.string() + "' " + args);
        EXPECT_EQ(r.status, 0) << r.output;
        std::ifstream in(data / "zipline.log");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    std::string plain = logOf("plain", "--frames 120");
    size_t loading = plain.find("SCENE: loaded Loading (0)");
    size_t game = plain.find("SCENE: loaded Game (1)");
    EXPECT_NE(loading, std::string::npos) << plain;
    EXPECT_NE(game, std::string::npos) << plain;
    EXPECT_LT(loading, game);

    fs::path script = root / "script.json";
    std::ofstream(script) << R"({"actions": [{"expect": {"screen": "home"}}]})";
    std::string scripted = logOf("script", "--script '" + script.string() + "'");
    EXPECT_EQ(scripted.find("SCENE: loaded Loading"), std::string::npos) << scripted;
    EXPECT_NE(scripted.find("SCENE: loaded Game (1)"), std::string::npos) << scripted;
    fs::remove_all(root);
}

}  // namespace
}  // namespace zr::test
