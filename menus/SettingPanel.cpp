/*
 * Drives the settings screen: sound, music and vibration switches, language choice, links, cloud
 * login and the developer tools. Active fills the panel through SetUp and then shows it. The
 * handlers for the switches, the language and the test button change the shared setting and then
 * call DisplayButton, which redraws the panel from the current settings. Typed level input goes
 * from the field's end-edit listener to Set, which checks it with ParseLevelInput before storing
 * it.
 */
#include "menus/SettingPanel.h"

#include <charconv>
#include <exception>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "menus/AccessibilityPanel.h"
#include "menus/MessageController.h"
#include "menus/SettingSwitches.h"
#include "services/CloudSaveController.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LanguageManager.h"
#include "services/LevelCatalogue.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"
#include "services/StoreLinks.h"

namespace zr {

ZR_REGISTER_COMPONENT(SettingPanel);

namespace {

void ButtonSound() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

void Open(const std::string& url) {
    if (MasterControl::Instance) MasterControl::Instance->OpenURL(url);
}

}  // namespace

void SettingPanel::visit(FieldVisitor& v) {
    Panel::visit(v);
    v.field("musicOn", musicOn);
    v.field("musicOff", musicOff);
    v.field("soundOn", soundOn);
    v.field("soundOff", soundOff);
    v.field("vibrationOn", vibrationOn);
    v.field("vibrationOff", vibrationOff);
    v.field("musicText", musicText);
    v.field("soundText", soundText);
    v.field("vibrationText", vibrationText);
    v.field("versionText", versionText);
    v.field("dateText", dateText);
    v.field("dateVersion", dateVersion);
    v.field("languageButtons", languageButtons);
    v.field("selectedSprite", selectedSprite);
    v.field("normalSprite", normalSprite);
    v.field("cloudButton", cloudButton);
    v.field("devTools", devTools);
    v.field("testButton", testButton);
    v.field("levelInput", levelInput);
    v.op("OnClickSoundOnButton", this, &SettingPanel::OnClickSoundOnButton);
    v.op("OnClickSoundOffButton", this, &SettingPanel::OnClickSoundOffButton);
    v.op("OnClickMusicOnButton", this, &SettingPanel::OnClickMusicOnButton);
    v.op("OnClickMusicOffButton", this, &SettingPanel::OnClickMusicOffButton);
    v.op("OnClickVibrationOnButton", this, &SettingPanel::OnClickVibrationOnButton);
    v.op("OnClickVibrationOffButton", this, &SettingPanel::OnClickVibrationOffButton);
    v.op("OnClickLanguage", this, &SettingPanel::OnClickLanguage);
    v.op("OnClickFanpageButton", this, &SettingPanel::OnClickFanpageButton);
    v.op("OnClickRateButton", this, &SettingPanel::OnClickRateButton);
    v.op("OnClickCloudButton", this, &SettingPanel::OnClickCloudButton);
    v.op("OnClickAccessibilityButton", this, &SettingPanel::OnClickAccessibilityButton);
    v.op("OnClickHomeButton", this, &SettingPanel::OnClickHomeButton);
    v.op("OnClickTestBtn", this, &SettingPanel::OnClickTestBtn);
}

void SettingPanel::Start() {
    // The test on inputListener_ keeps a repeated Start from adding a second listener, which would
    // run Set twice for one entry.
    if (levelInput && !inputListener_)
        inputListener_ = levelInput->AddEndEditListener([this](const std::string& text) { Set(text); });
}

void SettingPanel::Active() {
    // A failure while filling the panel is logged and the panel still opens, with whatever was set
    // before the exception.
    try {
        SetUp();
    } catch (const std::exception& e) {
        Log::Error("UI: the settings panel's set-up failed: ", e.what());
    }
    gameObject()->SetActive(true);
    // The back key does nothing here: the panel is left by its close button.
    ScreenStack::Open(this, screen::setting, nullptr);
    if (PrefKeys::AdsInterAllowSetting.Get() == 1 && MasterControl::Instance)
        MasterControl::Instance->ShowInterstitialAd();
}

// Fills the panel without showing it. Unlike Panel::SetUp it must not call Active, because Active
// calls this and the two would recurse.
void SettingPanel::SetUp() {
    LanguageComponent::Show(versionText.get(), {"version_n", "VERSION {0}", {Application::version()}});
    LanguageComponent::Show(dateText.get(), dateVersion);
    DisplayButton();
}

void SettingPanel::Label(Text* t, const char* key, const char* english) {
    LanguageComponent::Show(t, {key, english});
}

// Redraws all the state-dependent parts, not just the one pressed, so a handler need not know
// which parts its change affects.
void SettingPanel::DisplayButton() {
    Label(musicText.get(), "music", "MUSIC");
    Label(soundText.get(), "sound", "SOUND");
    Label(vibrationText.get(), "vibration", "VIBRATION");
    SettingSwitches::Show(musicOn, musicOff, SettingSwitches::IsOn(SettingSwitch::Music));
    SettingSwitches::Show(soundOn, soundOff, SettingSwitches::IsOn(SettingSwitch::Sfx));
    SettingSwitches::Show(vibrationOn, vibrationOff, SettingSwitches::IsOn(SettingSwitch::Vibration));
    // The language manager's shown language wins over the stored choice, which serves when there
    // is no manager.
    const int chosen = LanguageManager::Instance
                           ? static_cast<int>(LanguageManager::Instance->shownLanguage())
                           : PrefInfo::GetLanguage();
    // A button's place in the list is its language number, so the prefab order must match the
    // numbers OnClickLanguage receives. A chosen number past the list leaves no button marked.
    for (size_t i = 0; i < languageButtons.size(); ++i)
        if (Image* button = languageButtons[i].get())
            button->sprite = static_cast<int>(i) == chosen ? selectedSprite : normalSprite;
    SetShown(cloudButton, CloudSaveController::Find() != nullptr);
    SetShown(devTools, DevSwitch::IsDevelopmentBuild());
    if (testButton) testButton->color = DevSwitch::IsOn() ? Color(0.898f, 0.224f, 0.208f, 1) : Color::white();
}

// The button is named after the state it stands for, not the one it sets: pressing "on" turns
// sound off and pressing "off" turns it on. Music and vibration follow the same pattern.
void SettingPanel::OnClickSoundOnButton() {
    SettingSwitches::Set(SettingSwitch::Sfx, false);
    DisplayButton();
}
void SettingPanel::OnClickSoundOffButton() {
    SettingSwitches::Set(SettingSwitch::Sfx, true);
    DisplayButton();
}
void SettingPanel::OnClickMusicOnButton() {
    SettingSwitches::Set(SettingSwitch::Music, false);
    DisplayButton();
}
void SettingPanel::OnClickMusicOffButton() {
    SettingSwitches::Set(SettingSwitch::Music, true);
    DisplayButton();
}
void SettingPanel::OnClickVibrationOnButton() {
    SettingSwitches::Set(SettingSwitch::Vibration, false);
    DisplayButton();
}
void SettingPanel::OnClickVibrationOffButton() {
    SettingSwitches::Set(SettingSwitch::Vibration, true);
    DisplayButton();
}

// The language, link and cloud buttons play their sound through their own binding (ButtonUI or
// the animated family); the handlers stay silent so a press sounds once.
void SettingPanel::OnClickLanguage(int language) {
    if (!LanguageManager::Instance) {
        Log::Warning("UI: no language manager; the language stays");
        return;
    }
    LanguageManager::Instance->ChangeLanguage(language);
    DisplayButton();
}

void SettingPanel::OnClickFanpageButton() {
    Open(StoreLinks::kFanpage);
}

void SettingPanel::OnClickRateButton() {
    Open(StoreLinks::StorePage());
}

void SettingPanel::OnClickCloudButton() {
    if (CloudSaveController* cloud = CloudSaveController::Find())
        cloud->LoginWithFB_CloudSave();
    else
        Log::Warning("UI: no cloud save in this scene");
}

void SettingPanel::OnClickAccessibilityButton() {
    if (AccessibilityPanel* panel = AccessibilityPanel::instance)
        panel->Active();
    else
        Log::Warning("UI: no accessibility panel in this scene");
}

void SettingPanel::OnClickHomeButton() {
    // Plays its sound here, unlike the language, link and cloud handlers above.
    ButtonSound();
    // Going home is left to the application controller; hiding the panel is the fallback in a
    // scene without one.
    if (Controller::Instance)
        Controller::Instance->OnClickButtonHome();
    else
        Deactive();
}

void SettingPanel::OnClickTestBtn() {
    DevSwitch::Set(!DevSwitch::IsOn());
    // Reads the switch back after setting it, so isTest holds what the switch reports and not what
    // was asked for.
    if (Controller::Instance) Controller::Instance->isTest = DevSwitch::IsOn();
    DisplayButton();
}

// Reads family-level text: 0-25 has its dash at index 1, giving family 0 and level 25. Returns
// false for bad input and then leaves level untouched; mode may already be overwritten, as with
// 0-0, where the family is valid and the level is not.
bool SettingPanel::ParseLevelInput(const std::string& text, GameMode& mode, int& level) {
    const size_t dash = text.find('-');
    // Refuses 25 (no dash), -25 (nothing before it) and 0- (nothing after it).
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size()) return false;
    auto whole = [](const char* b, const char* e, int& out) {
        // Four digits at most, so the value cannot exceed 9999 and overflow an int; 0-00025 is
        // refused for its length.
        if (b == e || e - b > 4) return false;
        // from_chars accepts a leading minus, so the digit test is what refuses 0--5.
        for (const char* p = b; p != e; ++p)
            if (*p < '0' || *p > '9') return false;
        return std::from_chars(b, e, out).ptr == e;
    };
    int m = -1, n = -1;
    const char* s = text.data();
    if (!whole(s, s + dash, m) || !whole(s + dash + 1, s + text.size(), n)) return false;
    if (m < 0 || m >= kGameModeCount) return false;
    // The family is known to be in range by now, and mode must be set before the next test because
    // the level total depends on it.
    mode = static_cast<GameMode>(m);
    if (n < 1 || n > LevelCatalogue::GetTotalLevel(mode)) return false;
    level = n;
    return true;
}

void SettingPanel::Set(const std::string& text) {
    GameMode mode = GameMode::Normal;
    int level = 0;
    if (!ParseLevelInput(text, mode, level)) {
        Log::Warning("DEV: refused the level input \"", text, "\" (family-level, like 0-25)");
        if (MessageController* popup = MessageController::Shared())
            popup->SetUp({"message", "MESSAGE"},
                         {"dev_level_refused", "NOT A LEVEL: {0}\nTYPE FAMILY-LEVEL, LIKE 0-25", {text}});
        return;
    }
    // The arguments are level, then family, the reverse of the typed order.
    PrefInfo1::Instance()->SetCurrentLevel(level, mode);
    Log::Info("DEV: the current level of ", GameModeName(mode), " is now ",
              PrefInfo1::Instance()->GetCurrentLevel(mode));
}

}  // namespace zr
