/*
 * Shows the stored coins and the music and effects switches on an older screen. Start fills both
 * from the current state; after that a click stores the new choice through SettingSwitches and
 * sets the picture pair itself, without reading the channel again. The counter is not polled, so
 * UpdateCoin must be called after the coins change.
 */
#include "menus/UIManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "menus/SettingSwitches.h"
#include "services/LanguageComponent.h"
#include "services/PrefInfo.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(UIManager);

void UIManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("coinText", coinText);
    v.field("musicOn", musicOn);
    v.field("musicOff", musicOff);
    v.field("soundOn", soundOn);
    v.field("soundOff", soundOff);
    v.op("UpdateCoin", this, &UIManager::UpdateCoin);
    v.op("OnClickMusicOnButton", this, &UIManager::OnClickMusicOnButton);
    v.op("OnClickMusicOffButton", this, &UIManager::OnClickMusicOffButton);
    v.op("OnClickSoundOnButton", this, &UIManager::OnClickSoundOnButton);
    v.op("OnClickSoundOffButton", this, &UIManager::OnClickSoundOffButton);
}

void UIManager::Start() {
    UpdateCoin();
    DisplayButtonPause();
}

void UIManager::UpdateCoin() {
    LanguageComponent::Show(coinText.get(), std::to_string(PrefInfo::GetCoin()));
}

void UIManager::DisplayButtonPause() {
    SoundManager* sounds = SoundManager::Instance;
    // Only a volume of exactly 1 counts as on here, unlike SettingSwitches::IsOn, where 0.5 would
    // also be on. Without a sound manager or channel the off-picture shows, whatever is stored.
    SettingSwitches::Show(musicOn, musicOff, sounds && sounds->sound && sounds->sound->volume() == 1.0f);
    SettingSwitches::Show(soundOn, soundOff, sounds && sounds->sfx && sounds->sfx->volume() == 1.0f);
}

void UIManager::OnClickMusicOnButton() {
    // The on-picture is what was pressed, so the switch goes off.
    SettingSwitches::Set(SettingSwitch::Music, false);
    SettingSwitches::Show(musicOn, musicOff, false);
}
void UIManager::OnClickMusicOffButton() {
    SettingSwitches::Set(SettingSwitch::Music, true);
    SettingSwitches::Show(musicOn, musicOff, true);
}
void UIManager::OnClickSoundOnButton() {
    SettingSwitches::Set(SettingSwitch::Sfx, false);
    SettingSwitches::Show(soundOn, soundOff, false);
}
void UIManager::OnClickSoundOffButton() {
    SettingSwitches::Set(SettingSwitch::Sfx, true);
    SettingSwitches::Show(soundOn, soundOff, true);
}

}  // namespace zr
