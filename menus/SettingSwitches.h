#pragma once
// The player's three switches, shared by every screen that shows them (settings, pause panel, the
// legacy screen): music ("Sound"), sound effects ("Sfx") and vibration ("Vibration"). Setting one
// stores it at once and applies it to the channels; a switch is shown as a pair of pictures, the
// "on" one while it is on.

#include "engine/scene/Object.h"

namespace zr {

class GameObject;

enum class SettingSwitch { Music, Sfx, Vibration };

class SettingSwitches {
public:
    // Music and effects read on while their channel plays at any volume; vibration by its stored
    // value. Without a sound manager the stored value answers.
    static bool IsOn(SettingSwitch which);
    // Stores the choice and applies the channel volumes at once.
    static void Set(SettingSwitch which, bool on);
    // The pair's "on" picture while isOn, else its "off" picture.
    static void Show(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn);
};

}  // namespace zr
