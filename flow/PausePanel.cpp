/*
 * Opens the pause menu over a stopped level and undoes the pause on leaving. Active fills in the
 * switches and level name, registers the panel with the screen stack and hides the in-game screen.
 * ReturnGame, MoveToHome and Hide each restore the time scale and then share Deactive, which
 * clears the pause flag and resumes the sounds. The switch handlers store a setting through
 * SettingSwitches and change the matching pair of pictures at once.
 */
#include "flow/PausePanel.h"

#include <exception>
#include <string>

#include "core/LevelMap.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"
#include "menus/SettingSwitches.h"
#include "services/LanguageComponent.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

namespace zr {

namespace {

void Swap(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn) {
    SettingSwitches::Show(on, off, isOn);
}

// Null without a sound manager or an assigned source; DisplaySwitches then shows the switch as
// off.
AudioSource* Music() {
    return SoundManager::Instance ? SoundManager::Instance->sound.get() : nullptr;
}
AudioSource* Effects() {
    return SoundManager::Instance ? SoundManager::Instance->sfx.get() : nullptr;
}

}  // namespace

void PausePanel::Awake() {}
void PausePanel::Start() {
    // An animator set in the prefab is kept; the lookup fills an empty field.
    if (!anim) anim = GetComponent<Animator>();
}
void PausePanel::OnDestroy() {}

void PausePanel::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("levelNameTmp", levelNameTmp);
    v.field("anim", anim);
    v.field("SoundOn", SoundOn);
    v.field("soundOff", soundOff);
    v.field("sfxOn", sfxOn);
    v.field("sfxOff", sfxOff);
    v.field("vibrationOnButton", vibrationOnButton);
    v.field("vibrationOffButton", vibrationOffButton);
    v.op("OnClickContinueButton", this, &PausePanel::OnClickContinueButton);
    v.op("ReturnGame", this, &PausePanel::ReturnGame);
    v.op("MoveToHome", this, &PausePanel::MoveToHome);
    v.op("Hide", this, &PausePanel::Hide);
    v.op("Close", this, &PausePanel::Close);
    v.op("OnClickMusicOnButton", this, &PausePanel::OnClickMusicOnButton);
    v.op("OnClickMusicOffButton", this, &PausePanel::OnClickMusicOffButton);
    v.op("OnClickSoundOnButton", this, &PausePanel::OnClickSoundOnButton);
    v.op("OnClickSoundOffButton", this, &PausePanel::OnClickSoundOffButton);
    v.op("OnClickVibrationOnButton", this, &PausePanel::OnClickVibrationOnButton);
    v.op("OnClickVibrationOffButton", this, &PausePanel::OnClickVibrationOffButton);
}

void PausePanel::Active() {
    Ref<PausePanel> self = this;
    // A failure while filling in the panel is logged and the panel still opens; otherwise the
    // player would be left in a paused level with no menu to leave it.
    try {
        SetUp();
    } catch (const std::exception& e) {
        Log::Error("UI: the pause panel's set-up failed: ", e.what());
    }
    PanelInterface::Active();
    // The stack keeps this action for later, so it holds a Ref and does nothing if the panel has
    // been destroyed by then.
    ScreenStack::Open(this, screen::pause, [self] {
        if (self) self->ReturnGame();
    });
    if (GameUI::instance) GameUI::instance->gameObject()->SetActive(false);
}

void PausePanel::SetUp() {
    DisplaySwitches();
    // Without a game controller the label keeps the text it had.
    if (levelNameTmp && GameController::instance)
        LanguageComponent::Show(
            levelNameTmp.get(),
            {"level_n", "LEVEL {0}", {std::to_string(GameController::instance->currentLevel)}});
}

void PausePanel::DisplaySwitches() {
    AudioSource* music = Music();
    AudioSource* effects = Effects();
    // Music reads "on" at any volume above zero, since OnClickContinueButton lowers it to 0.5
    // without muting it.
    Swap(SoundOn, soundOff, music && music->volume() != 0);
    // Effects read "on" only at full volume: a cue that set a lower level reads "off".
    Swap(sfxOn, sfxOff, effects && effects->volume() == 1.0f);
    Swap(vibrationOnButton, vibrationOffButton, PrefKeys::Vibration.Get() != 0);
}

// Named after the picture that is pressed: the "on" picture is visible while music plays, so
// pressing it turns music off. The other five handlers follow the same pattern.
void PausePanel::OnClickMusicOnButton() {
    SettingSwitches::Set(SettingSwitch::Music, false);
    Swap(SoundOn, soundOff, false);
}
void PausePanel::OnClickMusicOffButton() {
    SettingSwitches::Set(SettingSwitch::Music, true);
    Swap(SoundOn, soundOff, true);
}
void PausePanel::OnClickSoundOnButton() {
    SettingSwitches::Set(SettingSwitch::Sfx, false);
    Swap(sfxOn, sfxOff, false);
}
void PausePanel::OnClickSoundOffButton() {
    SettingSwitches::Set(SettingSwitch::Sfx, true);
    Swap(sfxOn, sfxOff, true);
}
void PausePanel::OnClickVibrationOnButton() {
    SettingSwitches::Set(SettingSwitch::Vibration, false);
    Swap(vibrationOnButton, vibrationOffButton, false);
}
void PausePanel::OnClickVibrationOffButton() {
    SettingSwitches::Set(SettingSwitch::Vibration, true);
    Swap(vibrationOnButton, vibrationOffButton, true);
}

// Music at 1 drops to 0.5, while a volume of 0 stays 0, so continuing never undoes the player's
// mute.
void PausePanel::OnClickContinueButton() {
    // The level's music volume, unless the music is muted.
    if (AudioSource* music = Music(); music && music->volume() != 0) music->setVolume(0.5f);
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    // The animation's end calls ReturnGame. When the animator cannot play, that call would never
    // come and the game would stay paused, so it is made directly.
    if (anim && anim->isActiveAndEnabled() && anim->hasController())
        anim->SetBool("CloseToGame", true);
    else
        ReturnGame();
}

// Reached from the animation's end, the back key or the button itself. It brings back the in-game
// screen that Active hid.
void PausePanel::ReturnGame() {
    Time::setTimeScale(1);
    if (GameUI::instance) GameUI::instance->Active();
    Deactive();
}

// The panel is closed and the clock runs again before the controller is asked for home; the
// in-game screen is not brought back here.
void PausePanel::MoveToHome() {
    Time::setTimeScale(1);
    Deactive();
    // Home stops the level in play first.
    if (Controller* app = Controller::Instance) app->OnClickButtonHome();
}

void PausePanel::Hide() {
    Time::setTimeScale(1);
    Deactive();
}

void PausePanel::Close() {
    Time::setTimeScale(1);
    gameObject()->SetActive(false);
}

// Does not touch the time scale, so a caller that wants the game running must set it to 1 itself,
// as the three above do.
void PausePanel::Deactive() {
    if (Controller::Instance) Controller::Instance->isPausing = false;
    if (SoundManager::Instance) SoundManager::Instance->ContinueSound();
    ScreenStack::Close(this);
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(PausePanel);

}  // namespace zr
