#pragma once
// The pause menu: continue, go home, and the music, sound-effect and vibration switches. The
// game is paused while it is open (time scale 0), so its animations run on unscaled time: the
// continue button plays "CloseToGame", whose end (ReturnGame) restarts the level's clock. Every
// way out sets the time scale back to 1. One instance (`instance`, the first created).

#include "engine/scene/SingleInstance.h"
#include "menus/PanelInterface.h"

namespace zr {

class Animator;
class GameObject;
class Text;

class PausePanel : public SingleInstance<PausePanel, PanelInterface> {
    ZR_COMPONENT(PausePanel)
public:
    ZR_INSTANCE_NAME(instance)

    Ref<Text> levelNameTmp;
    // Taken from the panel's object at start when not set.
    Ref<Animator> anim;
    // The switch pictures: music, sound effects, vibration.
    Ref<GameObject> SoundOn, soundOff, sfxOn, sfxOff, vibrationOnButton, vibrationOffButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;

    // Opens over the paused level (the application controller has paused it).
    void Active() override;
    // Clears the pause flag, resumes the sounds and hides the panel.
    void Deactive() override;
    // The continue button: music back at the level's volume, then the "CloseToGame" animation.
    void OnClickContinueButton();
    // Back to the level: time scale 1, the in-game screen, Deactive (also the back key).
    void ReturnGame();
    // Leaves the level for the home screen.
    void MoveToHome();
    void Hide();
    void Close();

    // The switches as the channels and the vibration setting stand.
    void DisplaySwitches();
    // Pressing the music "on" picture turns music off, the "off" picture turns it on; the same
    // for sound effects and vibration.
    void OnClickMusicOnButton();
    void OnClickMusicOffButton();
    void OnClickSoundOnButton();
    void OnClickSoundOffButton();
    void OnClickVibrationOnButton();
    void OnClickVibrationOffButton();

private:
    void SetUp() override;
};

}  // namespace zr
