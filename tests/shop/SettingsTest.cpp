// The settings panel through taps: each switch stored and heard at once and still so after a
// restart, the language choice changing the shown screen at once, the cloud-save button signing
// in, and the developer tools: shown in development builds only, with a level input that takes
// nothing but a level of the chosen family.

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "menus/SettingPanel.h"
#include "services/CloudSaveController.h"
#include "services/DevSwitch.h"
#include "services/ISignIn.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

using namespace zr;
using namespace zr::test;

namespace {

// Opens the settings panel in a booted game, taps its controls and checks each effect in three
// places: the stored preference, the live object such as an audio channel or a text, and what is
// shown. Restarts are imitated by resetting the world and booting again with the preferences kept.
// Sign-in goes to a recording double, so no account is needed. The development-build flag outlives
// a world, so TearDown switches it off for the tests that follow.
class SettingsTest : public ScriptedFlowFixture {
protected:
    void TearDown() override {
        DevSwitch::SetDevelopmentBuild(false);
        ScriptedFlowFixture::TearDown();
    }
    // The wait lets the panel finish opening before it is tapped. A failed ASSERT leaves only this
    // helper, so the calling test runs on after it.
    void OpenSettings() { ASSERT_TRUE(Play(R"({"tap": "SettingButton"}, {"wait": 0.4})")) << Output(); }
    static std::string TextAt(const char* name) {
        GameObject* go = GameObject::Find(name);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    static std::string TitleText() {
        GameObject* go = GameObject::Find("SettingPanel");
        // The title is looked up by path below the panel, so another object called Title elsewhere
        // can't be read by mistake.
        GameObject* title = go ? go->FindChild("Card/Ribbon/Title") : nullptr;
        return title ? title->GetComponent<Text>()->text : "(none)";
    }
};

TEST_F(SettingsTest, EachSwitchIsStoredAndAppliedAtOnceAndAfterARestart) {
    struct Case {
        const char* name;
        const char* onButton;
        const char* offButton;
        const char* key;
        // Null where the switch has no audio channel, as with vibration; the volume checks are
        // then skipped.
        AudioSource* (*channel)();
    };
    // The keys don't follow the labels: music is stored under "Sound" and sound effects under
    // "Sfx". The channels are functions rather than pointers because each case boots twice, and
    // the sound manager must be looked up afresh each time.
    const Case cases[] = {
        {"music", "SettingMusicOn", "SettingMusicOff", "Sound",
         [] { return SoundManager::Instance->sound.get(); }},
        {"sound", "SettingSoundOn", "SettingSoundOff", "Sfx",
         [] { return SoundManager::Instance->sfx.get(); }},
        {"vibration", "SettingVibrationOn", "SettingVibrationOff", "Vibration", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        Boot();
        OpenSettings();
        ASSERT_TRUE(Shown(c.onButton));
        ASSERT_TRUE(Play(std::string(R"({"tap": ")") + c.onButton + R"("}, {"wait": 0.3})")) << Output();
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
        if (c.channel) {
            EXPECT_EQ(c.channel()->volume(), 0);
        }
        EXPECT_TRUE(Shown(c.offButton));
        EXPECT_FALSE(Shown(c.onButton));

        // A new run reads the stored choice.
        FrameLoop::ResetWorld();
        // The preferences are deliberately not deleted before this boot; they are all that carries
        // the choice over.
        Boot();
        if (c.channel) {
            EXPECT_EQ(c.channel()->volume(), 0);
        }
        OpenSettings();
        EXPECT_TRUE(Shown(c.offButton));
        // Switching back on starts from the restarted game, so the restored "off" button is shown
        // to work and not merely to be visible.
        ASSERT_TRUE(Play(std::string(R"({"tap": ")") + c.offButton + R"("}, {"wait": 0.3})")) << Output();
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
        if (c.channel) {
            EXPECT_EQ(c.channel()->volume(), 1);
        }
        EXPECT_TRUE(Shown(c.onButton));
    }
}

TEST_F(SettingsTest, ChoosingALanguageChangesTheShownScreenAtOnce) {
    Boot();
    OpenSettings();
    EXPECT_EQ(TitleText(), "SETTINGS");
    ASSERT_TRUE(Play(R"({"tap": "LanguageDU"}, {"wait": 0.2})")) << Output();
    // The stored number is also the index into the panel's language buttons: 4 for LanguageDU, 0
    // for LanguageEN.
    EXPECT_EQ(PrefKeys::LanguageKey.Get(), 4);
    EXPECT_EQ(TitleText(), "EINSTELLUNGEN");
    // A second text outside the title shows that the rest of the panel is translated as well.
    GameObject* music = GameObject::Find("MusicRow")->FindChild("Label");
    EXPECT_EQ(music->GetComponent<Text>()->text, "MUSIK");
    SettingPanel* panel = SettingPanel::instance;
    // The highlight has to move: the chosen button takes the selected sprite and the earlier one
    // goes back to normal.
    EXPECT_EQ(panel->languageButtons[4]->sprite, panel->selectedSprite);
    EXPECT_EQ(panel->languageButtons[0]->sprite, panel->normalSprite);
    // And back: the texts follow again.
    ASSERT_TRUE(Play(R"({"tap": "LanguageEN"}, {"wait": 0.2})")) << Output();
    EXPECT_EQ(TitleText(), "SETTINGS");
    EXPECT_EQ(PrefKeys::LanguageKey.Get(), 0);
}

// Counts the logins and answers each one at once with a failure, inside the call itself, so the
// test has no reply to wait for and the game stays signed out.
struct RecordingSignIn : ISignIn {
    int logins = 0;
    void LogIn(const std::vector<std::string>&, std::function<void(bool)> done) override {
        ++logins;
        done(false);
    }
    bool IsLoggedIn() const override { return false; }
    void Me(std::function<void(bool, std::string, std::string)> done) override { done(false, "", ""); }
    HttpRequest::Headers SessionHeaders() const override { return {}; }
};

TEST_F(SettingsTest, TheCloudButtonSignsIn) {
    Boot();
    auto signIn = std::make_shared<RecordingSignIn>();
    ASSERT_TRUE(CloudSaveController::Find());
    // The controller exists only after Boot(), and the double has to be in place before the tap.
    // The test keeps its own shared pointer to read the count afterwards.
    CloudSaveController::Find()->SetSignIn(signIn);
    OpenSettings();
    ASSERT_TRUE(Shown("CloudButton"));
    ASSERT_TRUE(Play(R"({"tap": "CloudButton"}, {"wait": 0.3})")) << Output();
    EXPECT_EQ(signIn->logins, 1);
}

TEST_F(SettingsTest, DeveloperToolsShowOnlyInDevelopmentBuilds) {
    Boot();
    OpenSettings();
    EXPECT_FALSE(Shown("SettingTestButton"));
    EXPECT_FALSE(Shown("SettingLevelInput"));

    DevSwitch::SetDevelopmentBuild(true);
    // The flag changes while the panel is open, so the panel is closed and opened again before the
    // tools are expected.
    ASSERT_TRUE(Play(R"({"tap": "SettingsCloseButton"}, {"wait": 0.3})")) << Output();
    OpenSettings();
    ASSERT_TRUE(Shown("SettingTestButton"));
    Image* test = GameObject::Find("SettingTestButton")->GetComponent<Image>();
    EXPECT_EQ(test->color, Color::white());
    ASSERT_TRUE(Play(R"({"tap": "SettingTestButton"}, {"wait": 0.1})")) << Output();
    EXPECT_TRUE(DevSwitch::IsOn());
    // The tint is how the button shows that the switch is on; white means off.
    EXPECT_NE(test->color, Color::white());
    // Turned off again, the button stays to turn it back on.
    ASSERT_TRUE(Play(R"({"tap": "SettingTestButton"}, {"wait": 0.1})")) << Output();
    EXPECT_FALSE(DevSwitch::IsOn());
    EXPECT_TRUE(Shown("SettingTestButton"));
}

TEST_F(SettingsTest, TheLevelInputTakesOnlyALevelOfTheChosenFamily) {
    struct Case {
        const char* typed;
        GameMode mode;
        int stored;  // the family's current level afterwards; -1: refused
    };
    // The text is the family's number, a dash and the level: 0 is Normal, 1 Challenge, 2 Time and
    // 3 Limit, while 4 is no family. Levels are tried at the edges, with 75 taken for Time and 121
    // refused for Normal. "0--5", "0-+5" and " 0-5" would pass a lenient number parser, and
    // 99999999999 doesn't fit a 32-bit int. Rows without a usable family watch Normal's level.
    const Case cases[] = {
        {"0-25", GameMode::Normal, 25},    {"2-75", GameMode::Time, 75},
        {"3-1", GameMode::Limit, 1},       {"0-121", GameMode::Normal, -1},
        {"1-36", GameMode::Challenge, -1}, {"4-1", GameMode::Normal, -1},
        {"0-0", GameMode::Normal, -1},     {"0--5", GameMode::Normal, -1},
        {"-5", GameMode::Normal, -1},      {"0-5x", GameMode::Normal, -1},
        {" 0-5", GameMode::Normal, -1},    {"0-99999999999", GameMode::Normal, -1},
        {"0-+5", GameMode::Normal, -1},    {"", GameMode::Normal, -1},
    };
    Boot();
    DevSwitch::SetDevelopmentBuild(true);  // as --dev does once the game is up
    OpenSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        // Clears what an earlier row stored; otherwise the 25 from the first row would make the
        // later Normal refusals fail.
        PlayerPrefs::DeleteKey(PrefKeys::CurrentLevel(c.mode));
        // The tap gives the field the focus. The typed text gets a frame of its own before Return
        // submits it.
        ASSERT_TRUE(Play(R"({"tap": "SettingLevelInput"})")) << Output();
        Input::SimulateText(c.typed);
        Frame();
        Input::SimulateKeyTap(KeyCode::Return);
        Frames(2);
        if (c.stored > 0) {
            EXPECT_EQ(PrefInfo1::Instance()->GetCurrentLevel(c.mode), c.stored);
            EXPECT_FALSE(Shown("MessagePanel"));
        } else {
            // Read straight from the preferences with -1 as the default, which shows that nothing
            // was written at all.
            EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentLevel(c.mode), -1), -1);
            EXPECT_TRUE(Shown("MessagePanel"));
            // The message has to be dismissed, as the next row taps the field again and checks
            // whether a message is shown.
            ASSERT_TRUE(Play(R"({"tap": "MessageOkButton"}, {"wait": 0.4})")) << Output();
        }
        // The field starts empty for the next text.
        GameObject::Find("SettingLevelInput")->GetComponent<InputField>()->text.clear();
    }
}

}  // namespace
