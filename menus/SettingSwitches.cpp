/*
 * Reads, stores and shows the player's switches. A read of music or effects asks the live channel
 * for its volume first and falls back on the stored value when the sound manager or its channel is
 * absent. A write goes to the stored value first, then UpdatePitch runs on the sound manager if
 * there is one.
 */
#include "menus/SettingSwitches.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

namespace zr {

bool SettingSwitches::IsOn(SettingSwitch which) {
    SoundManager* sounds = SoundManager::Instance;
    switch (which) {
        case SettingSwitch::Music:
            if (sounds && sounds->sound) return sounds->sound->volume() != 0;
            return PrefKeys::Sound.Get() != 0;
        case SettingSwitch::Sfx:
            if (sounds && sounds->sfx) return sounds->sfx->volume() != 0;
            return PrefKeys::Sfx.Get() != 0;
        case SettingSwitch::Vibration:
            return PrefKeys::Vibration.Get() != 0;
    }
    return false;
}

void SettingSwitches::Set(SettingSwitch which, bool on) {
    switch (which) {
        case SettingSwitch::Music:
            PrefInfo1::Instance()->SaveSound(on ? 1 : 0);
            break;
        case SettingSwitch::Sfx:
            PrefInfo1::Instance()->SaveSfx(on ? 1 : 0);
            break;
        case SettingSwitch::Vibration:
            PrefKeys::Vibration.Set(on ? 1 : 0);
            // Vibration has no channel, so it returns here and leaves the sound manager alone.
            return;
    }
    if (SoundManager::Instance) SoundManager::Instance->UpdatePitch();
}

void SettingSwitches::Show(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

}  // namespace zr
