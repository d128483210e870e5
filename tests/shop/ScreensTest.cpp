// The small screens through taps and keys: the rating prompt's three ways out, the update notice
// against the remote version, the quit dialog from the back key on home, the link message that
// opens only the game's own addresses, the animated button family's table and the two older
// screen classes.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "menus/ButtonAction.h"
#include "menus/MessagePanel.h"
#include "menus/UIController.h"
#include "menus/UIManager.h"
#include "services/Analytics.h"
#include "services/PrefInfo.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"
#include "services/StoreLinks.h"

using namespace zr;
using namespace zr::test;

namespace {

// Boots the game for each test and drives it with short JSON scripts of taps, keys and waits, then
// reads the result from the screen stack, the visible objects and the stored preferences. Calls
// that would leave the game are caught: the URL opener records addresses in a list, and the quit
// test installs handlers that count. Those hooks and the version belong to the process rather than
// to the fixture, so TearDown resets them before the base class takes the world down. Tests that
// loop over cases also reset the world and the preferences themselves.
class ScreensTest : public ScriptedFlowFixture {
protected:
    void SetUp() override {
        ScriptedFlowFixture::SetUp();
        // Returning true reports the address as opened, so the game carries on as if a browser had
        // taken it.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The handlers refer to this fixture and to locals of a test that has already returned, so
        // they are dropped before anything else is torn down.
        Application::SetUrlOpener(nullptr);
        Application::SetQuitHandler(nullptr);
        Application::SetBackgroundHandler(nullptr);
        // A tap on Yes leaves the request flag set, even when the handler refuses, and it would
        // otherwise carry over into the next test.
        Application::ClearQuitRequest();
        Application::SetVersion("");
        ScriptedFlowFixture::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(ScreensTest, TheRatingPromptStoresTheStarsOpensTheStoreOnlyForFiveAndAlwaysPlaysOn) {
    // The taps are script steps without the enclosing list, so that a wait can be appended. A rate
    // of 0 means that no stars were stored.
    struct Case {
        const char* what;
        const char* taps;
        int rate;
        bool store;
    };
    const Case cases[] = {
        {"four stars", R"({"tap": "RateStar4"}, {"tap": "RateOkButton"})", 4, false},
        {"five stars", R"({"tap": "RateStar5"}, {"tap": "RateOkButton"})", 5, true},
        {"later", R"({"tap": "RateLaterButton"})", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one process, so a rating stored by one would still be there for the
        // next. The preferences are filled again before Boot() so that the game starts with them.
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        opened.clear();
        PlayerPrefs::SetString("level_show_rate", "1");
        // Level 1 is the one won; level 2 has to exist because play goes on there once the prompt
        // is answered.
        AddLevel(1);
        AddLevel(2);
        Boot();
        // Plays level 1 through to the win screen: the rope is dragged to the target, then held
        // until the hero arrives. The prompt appears only after the tap on Next.
        ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
            {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
            {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "screen:win", "timeout": 10}, {"wait": 3},
            {"tap": "NextLevelButton"}, {"until": "shown:RatePanel", "timeout": 2})"))
            << Output();
        // OK waits for a star.
        GameObject* ok = GameObject::Find("RateOkButton");
        ASSERT_TRUE(ok);
        EXPECT_FALSE(ok->GetComponent<Button>()->interactable);
        ASSERT_TRUE(Play(std::string(c.taps) + R"(, {"wait": 0.5})")) << Output();
        EXPECT_EQ(PrefKeys::Rate.Get(), c.rate);
        // The whole list is compared, so a second opening of the store would fail as well.
        EXPECT_EQ(opened,
                  c.store ? std::vector<std::string>{StoreLinks::StorePage()} : std::vector<std::string>{});
        EXPECT_TRUE(game->isInGame);
        EXPECT_EQ(game->currentLevel, 2);
        EXPECT_EQ(ScreenStack::Top(), screen::game);
        // Thanks are shown for any stored rating, four stars included, but not for Later.
        EXPECT_EQ(c.rate > 0, Shown("ThankPanel"));
        Seconds(2);
        EXPECT_FALSE(Shown("RatePanel"));
    }
}

TEST_F(ScreensTest, TheUpdateNoticeShowsForANewerRemoteVersionOnly) {
    struct Case {
        const char* remote;
        int everyWeek;
        bool newer, reminder;
    };
    const Case cases[] = {
        {"1.1", 1, true, false},    {"1.0.0", 1, false, true},  {"1.0.0", 0, false, false},
        {"0.9.12", 1, false, true}, {"1.0.x", 0, false, false}, {"2.0.0.1", 0, false, false},
        {"1.0.1", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " every week " + std::to_string(c.everyWeek));
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("Version", c.remote);
        PlayerPrefs::SetInt("update_everyweek", c.everyWeek);
        Boot();
        EXPECT_EQ(Shown("NewVersionText"), c.newer);
        EXPECT_EQ(Shown("UpdateText"), c.reminder);
    }
    // Goes on in the world of the last case, so that row has to be one that shows the notice.
    ASSERT_TRUE(Play(R"({"tap": "NewVersionText"})")) << Output();
    EXPECT_EQ(opened, std::vector<std::string>{StoreLinks::StorePage()});
    EXPECT_EQ(Analytics::Count("home_click_update_now"), 1);
    // Coming back to the game compares the last remote version again (here with this build updated).
    Application::SetVersion("1.0.1");
    // The stored remote version is still 1.0.1, now equal to the build. With the weekly flag on,
    // the reminder should take the notice's place without a new Boot().
    PlayerPrefs::SetInt("update_everyweek", 1);
    ASSERT_TRUE(Play(R"({"focus": false}, {"wait": 0.1}, {"focus": true}, {"wait": 0.1})")) << Output();
    EXPECT_FALSE(Shown("NewVersionText"));
    EXPECT_TRUE(Shown("UpdateText"));
}

TEST_F(ScreensTest, TheBackKeyOnHomeAsksBeforeQuittingAndCancelStays) {
    int quits = 0, backgrounds = 0;
    bool accept = true;
    // The handler's answer plays the platform's part: true accepts the quit, false refuses it.
    Application::SetQuitHandler([&] {
        ++quits;
        return accept;
    });
    Application::SetBackgroundHandler([&] { ++backgrounds; });
    Boot();
    ASSERT_TRUE(Play(R"({"key": "Escape"}, {"wait": 0.4})")) << Output();
    EXPECT_TRUE(Shown("QuitPanel"));
    EXPECT_EQ(ScreenStack::Top(), screen::quit);
    ASSERT_TRUE(Play(R"({"tap": "QuitNoButton"}, {"wait": 0.4})")) << Output();
    EXPECT_FALSE(Shown("QuitPanel"));
    EXPECT_EQ(ScreenStack::Top(), screen::home);
    // The back key closes the dialog too, through its closing animation.
    ASSERT_TRUE(Play(R"({"key": "Escape"}, {"wait": 0.5}, {"key": "Escape"}, {"wait": 0.5})")) << Output();
    EXPECT_FALSE(Shown("QuitPanel"));
    // The dialog has been closed twice by now, by No and by the back key, and neither may reach
    // the platform.
    EXPECT_EQ(quits, 0);
    // Quit asks the platform; a refusal moves the game to the background instead.
    for (bool accepted : {true, false}) {
        accept = accepted;
        ASSERT_TRUE(Play(R"({"key": "Escape"}, {"wait": 0.5}, {"tap": "QuitYesButton"}, {"wait": 0.1})"))
            << Output();
        // The request is recorded in both passes, so it is cleared by hand before the next one.
        EXPECT_TRUE(Application::quitRequested());
        Application::ClearQuitRequest();
        // Yes leaves the dialog open here. It must be closed before the next pass, whose Escape
        // would otherwise close it instead of opening it.
        ASSERT_TRUE(Play(R"({"tap": "QuitNoButton"}, {"wait": 0.4})")) << Output();
    }
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(backgrounds, 1);
}

TEST_F(ScreensTest, TheLinkMessageOpensOnlyTheGamesOwnAddresses) {
    // Closing the message starts play, which needs a level to load.
    AddLevel(1);
    Boot();
    GameObject* go = GameObject::Find("LinkPanel");
    ASSERT_FALSE(go) << "hidden until set up";
    MessagePanel* link = nullptr;
    // Passing true includes inactive objects; the lookup by name above does not find the hidden
    // panel.
    for (MessagePanel* m : World::FindObjectsOfType<MessagePanel>(true)) link = m;
    ASSERT_TRUE(link);
    for (const std::string& url :
         {std::string("https://elsewhere.example/win"), std::string(StoreLinks::kFanpage)}) {
        SCOPED_TRACE(url);
        opened.clear();
        link->SetUp({"message", "MESSAGE"}, std::string("Come and see"), url);
        ASSERT_TRUE(Play(R"({"wait": 0.4}, {"tap": "LinkOpenButton"}, {"wait": 0.5})")) << Output();
        // A foreign address is dropped without being opened, yet the panel still closes and play
        // still starts.
        EXPECT_EQ(opened,
                  url == StoreLinks::kFanpage ? std::vector<std::string>{url} : std::vector<std::string>{});
        EXPECT_FALSE(link->gameObject()->activeSelf());
        // Either way out starts play now.
        EXPECT_TRUE(game->isInGame);
        // Back to home, so that the second address starts from the same place as the first.
        app->OnClickButtonHome();
        Seconds(0.5);
    }
}

TEST_F(ScreensTest, EveryButtonOfTheFamilyIsOneClassWithItsRowKeptThroughACopy) {
    for (const char* name : {"X2Coin", "MusicOnPause", "NextChapter", "Home", "SoundOffSetting", "Cloud"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<Component> made = ComponentRegistry::Create(name);
        auto* b = dynamic_cast<ButtonAction*>(made.get());
        // A name the registry doesn't know, or one made as another class, ends up null here and
        // stops the test before it is used.
        ASSERT_TRUE(b);
        EXPECT_EQ(b->action, name);
    }
    EXPECT_FALSE(ButtonAction::IsKnown("Nope"));
    // A copy answers to its row's name and to no other.
    auto tree = PrefabLoader::FromText(R"({"name": "B", "components": [{"type": "Home"}]})", "test");
    ASSERT_TRUE(tree);
    std::unique_ptr<GameObject> copy = CloneTree(tree.get());
    EXPECT_TRUE(copy->GetComponentByTypeName("Home"));
    // The class name still finds the component too, next to the name of its row.
    EXPECT_TRUE(copy->GetComponentByTypeName("ButtonAction"));
    EXPECT_FALSE(copy->GetComponentByTypeName("X2Coin"));
}

TEST_F(ScreensTest, TheOlderScreensSwitchTheirObjectsAndTheSound) {
    Boot();
    // Set before the screens exist, so the coin text has to pick it up when they start.
    PrefInfo::SetCoin(37);
    // The components name their objects as strings, which must match the children below; the
    // checks look the same names up again.
    Prefabs::Register("OldScreens", PrefabLoader::FromText(R"({"name": "Old", "layer": "UI", "components": [
        {"type": "UIManager", "coinText": "Coins", "musicOn": "MusicOn", "musicOff": "MusicOff",
         "soundOn": "SoundOn", "soundOff": "SoundOff"},
        {"type": "UIController", "home": "Home", "inGame": "InGame", "chapter": "Chapter", "shop": "Shop"}],
        "children": [{"name": "Coins", "components": [{"type": "Text"}]}, {"name": "MusicOn"}, {"name": "MusicOff"},
          {"name": "SoundOn"}, {"name": "SoundOff"}, {"name": "Home"}, {"name": "InGame"}, {"name": "Chapter"},
          {"name": "Shop"}]})",
                                                           "test"));
    GameObject* old = Prefabs::Instantiate("OldScreens");
    ASSERT_TRUE(old);
    // One frame lets the new components start and fill in their text before it is read.
    Frame();
    auto shown = [old](const char* n) { return old->FindChild(n)->activeSelf(); };
    EXPECT_EQ(old->FindChild("Coins")->GetComponent<Text>()->text, "37");
    EXPECT_TRUE(shown("MusicOn"));
    UIManager* ui = old->GetComponent<UIManager>();
    // The "on" button is the one shown while music plays, so clicking it mutes: volume and stored
    // value go to 0 and the "off" object appears. Clicking that one restores the volume to 1.
    ui->OnClickMusicOnButton();
    EXPECT_EQ(SoundManager::Instance->sound->volume(), 0);
    EXPECT_EQ(PrefKeys::Sound.Get(), 0);
    EXPECT_TRUE(shown("MusicOff"));
    ui->OnClickMusicOffButton();
    EXPECT_EQ(SoundManager::Instance->sound->volume(), 1);
    UIController* screens = old->GetComponent<UIController>();
    screens->OnClickShopBtn();
    EXPECT_TRUE(shown("Shop"));
    EXPECT_FALSE(shown("Home"));
    // Play is pressed from the shop, so the shop has to give way just as home did before.
    screens->OnClickPlayBtn();
    EXPECT_TRUE(shown("InGame"));
    EXPECT_FALSE(shown("Shop"));
}

}  // namespace
