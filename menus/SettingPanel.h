#pragma once
// The settings panel on the home screen: music, sound-effect and vibration switches (the same
// switches as the pause panel's), the language choice, the accessibility panel's button, the
// cloud-save button, the social page and
// the rating link, the version text, and in development builds the developer switch's button and
// a level input. One instance (`instance`, the first created).

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/SingleInstance.h"
#include "menus/Panel.h"
#include "services/GameMode.h"

namespace zr {

class GameObject;
class Image;
class InputField;
class Text;

class SettingPanel : public SingleInstance<SettingPanel, Panel> {
    ZR_COMPONENT(SettingPanel)
public:
    ZR_INSTANCE_NAME(instance)

    // ---- Set in the prefab.
    // Switch pairs: the "on" picture shows while the switch is on; pressing it turns it off.
    Ref<GameObject> musicOn, musicOff, soundOn, soundOff, vibrationOn, vibrationOff;
    Ref<Text> musicText, soundText, vibrationText;
    Ref<Text> versionText, dateText;
    // The build's date line (scene text).
    std::string dateVersion;
    // One button per language, in the order of the language list; the chosen one shows
    // `selectedSprite`, the others `normalSprite`.
    std::vector<Ref<Image>> languageButtons;
    SpritePtr selectedSprite, normalSprite;
    Ref<GameObject> cloudButton;
    // Development builds only: the holder of the developer tools, the switch's button (tinted red
    // while on) and the level input.
    Ref<GameObject> devTools;
    Ref<Image> testButton;
    Ref<InputField> levelInput;

    void Start() override;
    void visit(FieldVisitor& v) override;

    // Opens the panel: fills it (a failure is logged and opening goes on), shows it and, when
    // "ads_inter_allow_setting" is 1, offers an interstitial.
    void Active() override;
    void SetUp() override;
    // Shows every switch, label and the chosen language as they stand.
    void DisplayButton();

    void OnClickSoundOnButton();
    void OnClickSoundOffButton();
    void OnClickMusicOnButton();
    void OnClickMusicOffButton();
    void OnClickVibrationOnButton();
    void OnClickVibrationOffButton();
    // The language with that value of the language list; the shown texts change at once.
    void OnClickLanguage(int language);
    void OnClickFanpageButton();
    void OnClickRateButton();
    // Signs in to the cloud save and opens its panel.
    void OnClickCloudButton();
    // Opens the accessibility panel over this one.
    void OnClickAccessibilityButton();
    // The close button: back to home.
    void OnClickHomeButton();
    void OnClickTestBtn();
    // The developer level input: "F-N" raises the current level of family F (0 to 3) to N, a
    // level of that family. Anything else is refused with a message; nothing is stored.
    void Set(const std::string& text);

    // The family and level a developer input names; false for any other text.
    static bool ParseLevelInput(const std::string& text, GameMode& mode, int& level);

private:
    void Label(Text* t, const char* key, const char* english);
    int inputListener_ = 0;
};

}  // namespace zr
