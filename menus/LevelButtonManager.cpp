#include "menus/LevelButtonManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "menus/HomeController.h"
#include "menus/MenuController.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

void LevelButtonManager::Awake() {}
void LevelButtonManager::OnDestroy() {}

void LevelButtonManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("chapterText", chapterText);
    v.field("content", content);
    v.op("OnBack", this, &LevelButtonManager::OnBack);
}

void LevelButtonManager::SetUp(int c) {
    chapter = c;
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::menulevel, [] {
        if (Controller::Instance) Controller::Instance->LevelToChap();
    });
    LanguageComponent::Show(chapterText.get(), {"chapter_n", "CHAPTER {0}", {std::to_string(c)}});
    bool test = DevSwitch::IsOn();
    int next = test ? LevelCatalogue::GetTotalLevel(GameMode::Normal) : HomeController::NextLevelToPlay();
    if (!content) return;
    int i = 0;
    for (LevelButton* b : content->GetComponentsInChildren<LevelButton>(true))
        b->SetUp(LevelCatalogue::FirstLevelOf(c) + i++, next);
}

void LevelButtonManager::OnSelected(int level) {
    Deactive();
    if (HomeController::instance) HomeController::instance->HideTop();
    if (Controller::Instance) Controller::Instance->StartLevel(GameMode::Normal, level, screen::menuchap);
}

void LevelButtonManager::OnBack() {
    if (Controller::Instance) Controller::Instance->LevelToChap();
}

void LevelButton::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("level", level);
    v.op("OnSelected", this, &LevelButton::OnSelected);
}

void LevelButton::SetUp(int l, int currentLevel) {
    level = l;
    isUnlocked = l <= currentLevel;
    isCurrentLevel = l == currentLevel;
    int stars = PrefInfo1::Instance()->GetStar(l, GameMode::Normal);
    if (Text* label = gameObject()->GetComponentInChildren<Text>()) {
        label->text = std::to_string(l);
        if (stars > 0) label->text += "\n" + std::string(static_cast<size_t>(stars), '*');
    }
    if (Button* b = gameObject()->GetComponent<Button>()) b->interactable = isUnlocked;
    if (Image* img = gameObject()->GetComponent<Image>())
        img->color = isCurrentLevel ? Color::Hex("#FFC928") : Color::Hex("#FFFFFF");
}

void LevelButton::OnSelected() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (!(DevSwitch::IsOn() || isUnlocked)) return;
    if (LevelButtonManager::instance) LevelButtonManager::instance->OnSelected(level);
}

ZR_REGISTER_COMPONENT(LevelButtonManager);
ZR_REGISTER_COMPONENT(LevelButton);

}  // namespace zr
