#include "menus/MenuController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "menus/LevelButtonManager.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

void MenuController::Awake() {}
void MenuController::OnDestroy() {}

void MenuController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("listChapter", listChapter);
}

void MenuController::SetUp(bool) {
    PrefInfo1* progress = PrefInfo1::Instance();
    int current = progress->GetCurrentLevel(GameMode::Normal);
    // The chapter after a finished one opens when the player comes here.
    int next = LevelCatalogue::ChapterOf(current) + 1;
    if (LevelCatalogue::IsChapterEnd(current) && progress->GetChapterState(next) == 1)
        progress->SetChapterState(next);
    Show();
    ShowList();
}

void MenuController::Show() {
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::menuchap, Controller::HomeAction());
}

void MenuController::ShowList() {
    if (!listChapter) return;
    listChapter->SetActive(true);
    for (ChapterButton* card : listChapter->GetComponentsInChildren<ChapterButton>(true))
        card->SetUp(card->chapter, PrefInfo1::Instance()->GetChapterState(card->chapter));
}

void ChapterButton::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("chapter", chapter);
    v.op("Select", this, &ChapterButton::Select);
}

void ChapterButton::SetUp(int c, int state) {
    chapter = c;
    isLock = state != 0;
    if (Text* label = gameObject()->GetComponentInChildren<Text>())
        LanguageComponent::Show(
            label, state == 2
                       ? TextKey{"chapter_n_premium", "CHAPTER {0}  \u00B7  PREMIUM", {std::to_string(c)}}
                       : TextKey{"chapter_n", "CHAPTER {0}", {std::to_string(c)}});
    if (Button* b = gameObject()->GetComponent<Button>()) b->interactable = !isLock || DevSwitch::IsOn();
}

void ChapterButton::Select() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    bool open = !isLock || DevSwitch::IsOn();
    // The level list may never have been shown yet (no instance of its own then): the scene's
    // reference finds it.
    LevelButtonManager* list = LevelButtonManager::instance;
    if (!list && Controller::Instance) list = Controller::Instance->menuLevelController.get();
    if (!open || !list) return;
    // The level list takes the chapter screen's place (its title included); back brings it again.
    if (MenuController::instance) MenuController::instance->Hide();
    list->SetUp(chapter);
}

ZR_REGISTER_COMPONENT(MenuController);
ZR_REGISTER_COMPONENT(ChapterButton);

}  // namespace zr
