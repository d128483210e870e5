#pragma once
// An older screen kept for scenes that still carry it: a coin counter and music and sound-effect
// switches that work as the settings' do.

#include "engine/scene/Component.h"

namespace zr {

class GameObject;
class Text;

class UIManager : public Component {
    ZR_COMPONENT(UIManager)
public:
    Ref<Text> coinText;
    Ref<GameObject> musicOn, musicOff, soundOn, soundOff;

    void visit(FieldVisitor& v) override;
    void Start() override;

    // Shows the stored coins.
    void UpdateCoin();
    // The switches: on-pictures where the channel plays at full volume.
    void DisplayButtonPause();
    void OnClickMusicOnButton();
    void OnClickMusicOffButton();
    void OnClickSoundOnButton();
    void OnClickSoundOffButton();
};

}  // namespace zr
