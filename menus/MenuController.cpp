#include "menus/MenuController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "menus/LevelButtonManager.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

void MenuController::Awake() {
    if (!instance) instance = this;
}
void MenuController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MenuController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("listChapter", listChapter);
}

void MenuController::SetUp(bool) {
    PrefInfo1* progress = PrefInfo1::Instance();
    int current = progress->GetCurrentLevel(GameMode::Normal);
    // The chapter after a finished one opens when the player comes here.
    if (current > 0 && current % 12 == 0 && progress->GetChapterState(current / 12 + 1) == 1)
        progress->SetChapterState(current / 12 + 1);
    Show();
    ShowList();
    if (Controller::Instance) Controller::Instance->current = screen::menuchap;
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
        label->text = "CHAPTER " + std::to_string(c) + (state == 2 ? "  \u00B7  PREMIUM" : "");
    if (Button* b = gameObject()->GetComponent<Button>())
        b->interactable = !isLock || (Controller::Instance && Controller::Instance->isTest);
}

void ChapterButton::Select() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    bool open = !isLock || (Controller::Instance && Controller::Instance->isTest);
    if (!open || !LevelButtonManager::instance) return;
    if (MenuController::instance && MenuController::instance->listChapter)
        MenuController::instance->listChapter->SetActive(false);
    LevelButtonManager::instance->SetUp(chapter);
}

ZR_REGISTER_COMPONENT(MenuController);
ZR_REGISTER_COMPONENT(ChapterButton);

}  // namespace zr
