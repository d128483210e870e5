// The pause panel: the level's clock stands still while it is open, every way out starts it
// again, the switches show the channels as they stand and change them.

#include <gmock/gmock.h>

#include "PanelsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/KeyCode.h"
#include "flow/ChapterProgression.h"
#include "flow/PausePanel.h"
#include "services/DevSwitch.h"
#include "services/ScreenStack.h"
#include "services/SoundManager.h"

using namespace zr;
using namespace zr::test;

namespace {

// Opens the pause panel over a running level and follows what it changes outside itself: the time
// scale, the screen stack, the pausing flag, the stored switches and the two audio sources.
// Pause() goes through the game's own pause button, so the tests start from the state a player
// would reach. Frames and Seconds keep running while game time is stopped, which is what lets the
// panel close and start the clock again. Several tests reuse one booted scene, so each round has
// to leave the pause before the next can begin.
class PausePanelTest : public PanelsFixture {
protected:
    void Pause() {
        app->OnClickPauseButton();
        Frame();
        ASSERT_TRUE(Shown("PausePanel"));
    }
    PausePanel* pause() const { return PausePanel::instance; }
    AudioSource* music() const { return SoundManager::Instance->sound.get(); }
    AudioSource* effects() const { return SoundManager::Instance->sfx.get(); }
};

TEST_F(PausePanelTest, PausingStopsTheLevelsClockAndContinuingStartsIt) {
    struct Case {
        // The volume set just before continuing, and the one expected right after: full volume
        // comes down to 0.5, while 0 stays 0.
        float musicBefore, musicAfter;
    };
    Boot();
    Start(5);
    // The second round also shows that the level can be paused again after a continue.
    for (Case c : {Case{1, 0.5f}, Case{0, 0}}) {
        SCOPED_TRACE(c.musicBefore);
        Pause();
        EXPECT_EQ(ScreenStack::Top(), screen::pause);
        EXPECT_FALSE(Shown("HUD"));
        EXPECT_EQ(TextOf(pause()->levelNameTmp), "LEVEL 5");
        const double before = Time::time();
        Seconds(1);
        // Compared exactly, not within a tolerance: with a time scale of 0 a frame adds nothing at
        // all.
        EXPECT_EQ(Time::time(), before) << "game time stands still";
        EXPECT_EQ(Time::timeScale(), 0.0f);

        music()->setVolume(c.musicBefore);
        pause()->OnClickContinueButton();
        EXPECT_EQ(music()->volume(), c.musicAfter) << "the level's volume unless muted";
        // The closing runs on unscaled time and ends the pause itself.
        EXPECT_TRUE(Shown("PausePanel"));
        // The clock is still stopped when this wait begins, so a closing that ran on game time
        // would not finish.
        Seconds(0.3);
        EXPECT_FALSE(Shown("PausePanel"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_GT(Time::time(), before);
        EXPECT_FALSE(app->isPausing);
        EXPECT_TRUE(Shown("HUD"));
        EXPECT_EQ(ScreenStack::Top(), screen::game);
    }
}

TEST_F(PausePanelTest, EveryWayOutStartsTheClockAgain) {
    Boot();
    Start(1);
    struct Case {
        const char* name;
        // Null stands for the back key, which goes in through the input and not through a method
        // of the panel.
        void (*leave)(PausePanel*);
        bool home;
    };
    const Case cases[] = {
        {"back key", nullptr, false},
        {"hide", [](PausePanel* p) { p->Hide(); }, false},
        {"close", [](PausePanel* p) { p->Close(); }, false},
        {"home", [](PausePanel* p) { p->MoveToHome(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed after a row that goes home; the other rows leave the level running.
        if (!game->isInGame) Start(1);
        Pause();
        if (c.leave) {
            c.leave(pause());
        } else {
            // The tap is only queued here; the frames below let the game read it and react.
            Input::SimulateKeyTap(KeyCode::Escape);
        }
        // Three frames are enough for all four ways out, whereas the continue button's closing is
        // given 0.3 seconds in the test above.
        Frames(3);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(Shown("PausePanel"));
        if (c.home) {
            EXPECT_EQ(ScreenStack::Top(), screen::home);
            EXPECT_TRUE(Shown("Home"));
            EXPECT_FALSE(game->isInGame);
            EXPECT_FALSE(app->isPausing);
        }
    }
}

TEST_F(PausePanelTest, TheSwitchesShowTheChannelsAsTheyStand) {
    Boot();
    Start(1);
    struct Case {
        float music, effects;
        int vibration;  // -1: never stored
        bool musicOn, effectsOn, vibrationOn;
    };
    // Music counts as on at any volume above zero, so 0.2 is on. Effects count as on only at full
    // volume, so 0.8 and even 0.999 are off. Vibration that was never stored counts as on.
    const Case cases[] = {
        {1, 1, -1, true, true, true},
        {0.5f, 0.8f, 1, true, false, true},
        {0, 0.999f, 0, false, false, false},
        {0.2f, 0, 1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", effects " << c.effects);
        // An earlier row may have stored a value, so the key is removed to reach the default.
        if (c.vibration < 0)
            PlayerPrefs::DeleteKey("Vibration");
        else
            PlayerPrefs::SetInt("Vibration", c.vibration);
        Pause();
        // Pausing plays the button sound, which sets the effects level: set the channels after.
        music()->setVolume(c.music);
        effects()->setVolume(c.effects);
        // Pausing has already drawn the switches once; they are drawn again from the levels just
        // set.
        pause()->DisplaySwitches();
        EXPECT_EQ(Shown(pause()->SoundOn), c.musicOn);
        EXPECT_EQ(Shown(pause()->soundOff), !c.musicOn);
        EXPECT_EQ(Shown(pause()->sfxOn), c.effectsOn);
        EXPECT_EQ(Shown(pause()->sfxOff), !c.effectsOn);
        EXPECT_EQ(Shown(pause()->vibrationOnButton), c.vibrationOn);
        EXPECT_EQ(Shown(pause()->vibrationOffButton), !c.vibrationOn);
        // Ends the pause, so that the next row can open the panel afresh.
        pause()->ReturnGame();
        Frame();
    }
}

TEST_F(PausePanelTest, TheSwitchesStoreTheSettingAndApplyIt) {
    Boot();
    Start(1);
    Pause();
    PausePanel* p = pause();
    struct Case {
        const char* name;
        // Each handler is named after the button that is visible when it is pressed:
        // OnClickMusicOnButton belongs to the "on" picture and turns the music off. The two
        // "Sound" handlers work on the effects and the key "Sfx", while the key "Sound" belongs to
        // the music.
        void (PausePanel::*press)();
        const char* key;
        int stored;
        Ref<GameObject> PausePanel::*shown;
        Ref<GameObject> PausePanel::*hidden;
    };
    // The order matters: each channel is switched off and then on again, so every press starts
    // from the state in which its button is the one showing.
    const Case cases[] = {
        {"music off", &PausePanel::OnClickMusicOnButton, "Sound", 0, &PausePanel::soundOff,
         &PausePanel::SoundOn},
        {"music on", &PausePanel::OnClickMusicOffButton, "Sound", 1, &PausePanel::SoundOn,
         &PausePanel::soundOff},
        {"effects off", &PausePanel::OnClickSoundOnButton, "Sfx", 0, &PausePanel::sfxOff, &PausePanel::sfxOn},
        {"effects on", &PausePanel::OnClickSoundOffButton, "Sfx", 1, &PausePanel::sfxOn, &PausePanel::sfxOff},
        {"vibration off", &PausePanel::OnClickVibrationOnButton, "Vibration", 0,
         &PausePanel::vibrationOffButton, &PausePanel::vibrationOnButton},
        {"vibration on", &PausePanel::OnClickVibrationOffButton, "Vibration", 1,
         &PausePanel::vibrationOnButton, &PausePanel::vibrationOffButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (p->*c.press)();
        // The default of -1 tells a setting that was not stored from one stored as 0.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.stored);
        EXPECT_TRUE(Shown(p->*c.shown));
        EXPECT_FALSE(Shown(p->*c.hidden));
        // The two audio channels take the stored 0 or 1 as their volume at once, without a frame
        // in between. Vibration has no source to check.
        if (std::string(c.key) == "Sound") {
            EXPECT_EQ(music()->volume(), static_cast<float>(c.stored));
        }
        if (std::string(c.key) == "Sfx") {
            EXPECT_EQ(effects()->volume(), static_cast<float>(c.stored));
        }
    }
}

TEST_F(PausePanelTest, LeavingTheGameDuringALevelOpensThePausePanel) {
    Boot();
    // Away from a level nothing opens.
    World::SendApplicationFocus(false);
    Frame();
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(ScreenStack::Top(), screen::home);
    // The focus is given back before the level starts, so that the next loss is a real change.
    World::SendApplicationFocus(true);

    Start(1);
    World::SendApplicationFocus(false);
    Frame();
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(ScreenStack::Top(), screen::pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // A pitch of 0 holds the music where it is; the volume is left out of it.
    EXPECT_EQ(music()->pitch(), 0.0f) << "the music stands still with the panel";
    // Coming back leaves the panel for the player to answer; leaving again changes nothing.
    World::SendApplicationFocus(true);
    // The focus comes back and goes again with the panel open, which must neither close it nor end
    // the pause.
    World::SendApplicationFocus(false);
    Frame();
    EXPECT_TRUE(Shown("PausePanel"));
    pause()->OnClickContinueButton();
    Seconds(0.3);
    EXPECT_FALSE(Shown("PausePanel"));
    // The pitch returns together with the clock once the panel has closed.
    EXPECT_EQ(music()->pitch(), 1.0f);

    // Once the level is decided the end sequence goes on.
    game->OnFinished(game->levelMap(), 0, false);
    // The result has been reported but no frame has run since. A pause opening now would stop the
    // clock under the end sequence, so none may open although the level has only just ended.
    World::SendApplicationFocus(false);
    Frame();
    EXPECT_FALSE(Shown("PausePanel"));
}

}  // namespace
