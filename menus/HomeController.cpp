#include "menus/HomeController.h"

#include <algorithm>

#include "engine/base/Saturate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

void HomeController::Awake() {}
void HomeController::OnDestroy() {}

void HomeController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("top", top);
    v.field("playText", playText);
    v.op("OnClickPlay", this, &HomeController::OnClickPlay);
    v.op("OnClickChapters", this, &HomeController::OnClickChapters);
}

int HomeController::NextLevelToPlay() {
    int current = PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal);
    return std::clamp(SaturatingAdd(current, 1), 1, LevelCatalogue::GetTotalLevel(GameMode::Normal));
}

void HomeController::SetUp() {
    Show();
    if (top) top->SetActive(true);
    LanguageComponent::Show(playText.get(), {"level_n", "LEVEL {0}", {std::to_string(NextLevelToPlay())}});
    // Back on home asks whether to quit (the quit dialog, when the scene has one).
    ScreenStack::Open(this, screen::home, [] {
        if (Controller::Instance && Controller::Instance->quitPanel)
            Controller::Instance->quitPanel->SetActive(true);
    });
}

void HomeController::HideTop() {
    if (top) top->SetActive(false);
}

void HomeController::OnClickPlay() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (!Controller::Instance) return;
    Hide();
    Controller::Instance->StartLevel(GameMode::Normal, NextLevelToPlay(), screen::home);
}

void HomeController::OnClickChapters() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (Controller::Instance) Controller::Instance->OnClickChapterBtn();
}

ZR_REGISTER_COMPONENT(HomeController);

}  // namespace zr
