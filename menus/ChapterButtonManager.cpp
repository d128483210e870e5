/*
 * Sets up the chapter cards and decides where a press or a direct jump leads: to the level grid,
 * to the premium notice, or nowhere. Cards take their chapter number from their place in the list,
 * so the list's order matters. Both routes to the grid go through grid(), which finds it on first
 * use and links it back to this list.
 */
#include "menus/ChapterButtonManager.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "flow/Controller.h"
#include "flow/NotiBuyChapter.h"
#include "menus/ChapterButton.h"
#include "menus/LevelButtonManager.h"
#include "menus/MenuController.h"
#include "services/DevSwitch.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"

namespace zr {

void ChapterButtonManager::visit(FieldVisitor& v) {
    ButtonManager::visit(v);
    v.field("view", view);
    v.field("scroll", scroll);
}

// The grid found is kept in next, the controller's being preferred over the global instance. Its
// previous link is filled only when empty. The result is null when there is no grid, so callers
// test it.
LevelButtonManager* ChapterButtonManager::grid() {
    // The grid lives in its own prefab: the application controller knows it.
    if (!next) {
        if (Controller::Instance && Controller::Instance->menuLevelController)
            next = Controller::Instance->menuLevelController.get();
        else if (LevelButtonManager::instance)
            next = LevelButtonManager::instance;
    }
    auto* levels = dynamic_cast<LevelButtonManager*>(next.get());
    if (levels && !levels->previous) levels->previous = this;
    return levels;
}

void ChapterButtonManager::Show() {
    if (view) view->SetActive(true);
}

void ChapterButtonManager::Hide() {
    if (view) view->SetActive(false);
}

// Chapter 1 is entry 0; a chapter of 0 or one above the list's size gives null.
ChapterButton* ChapterButtonManager::Card(int c) {
    Init();
    if (c < 1 || static_cast<size_t>(c) > list.size()) return nullptr;
    return dynamic_cast<ChapterButton*>(list[static_cast<size_t>(c - 1)].get());
}

void ChapterButtonManager::SetUp(const Data* levels) {
    ButtonManager::SetUp(levels);
    Init();
    PrefInfo1* progress = PrefInfo1::Instance();
    for (size_t i = 0; i < list.size(); ++i) {
        int c = static_cast<int>(i) + 1;
        // An entry that is not a chapter card is skipped, but its place still uses up a chapter
        // number.
        if (auto* card = dynamic_cast<ChapterButton*>(list[i].get()))
            card->SetUp(levels, c, progress->GetChapterState(c));
    }
}

void ChapterButtonManager::Show(bool toMenu) {
    MenuController* menu = MenuController::instance;
    if (!toMenu) {
        Show();
        // The current chapter's card in view.
        if (ChapterButton* card = menu ? Card(menu->currentChapter) : nullptr; card && scroll)
            scroll->ScrollToShow(card->GetComponent<RectTransform>());
        return;
    }
    if (menu) menu->gameObject()->SetActive(false);
    LevelButtonManager* levels = grid();
    if (!levels) return;
    const int l = PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal);
    // Dividing the current level by the chapter size gives the index, from 0, of the next level's
    // chapter: with twelve levels each, 11 gives 0 and 12 gives 1. Without cards the grid takes a
    // chapter number instead, hence the + 1 and the cap. Returning here also keeps list.size() - 1
    // below from wrapping.
    if (list.empty()) {
        levels->SetUp(std::min(l / LevelCatalogue::kChapterSize + 1,
                               Controller::Instance ? Controller::Instance->chapterTotal : 10));
        return;
    }
    // Past the last card (every chapter played): the last card.
    size_t i = std::min(static_cast<size_t>(l / LevelCatalogue::kChapterSize), list.size() - 1);
    levels->SetUp(data, dynamic_cast<ChapterButton*>(list[i].get()));
}

void ChapterButtonManager::OnSelected(ButtonAbstract* button) {
    auto* card = dynamic_cast<ChapterButton*>(button);
    if (!card) return;
    MenuController* menu = MenuController::instance;
    if (DevSwitch::IsOn() || !card->isLock) {
        Hide();
        if (menu) menu->gameObject()->SetActive(false);
        if (LevelButtonManager* levels = grid()) levels->SetUp(data, card);
        return;
    }
    if (card->isCurrentPremium) {
        if (menu) menu->gameObject()->SetActive(false);
        ShowPremiumNotice(card->chapter);
    }
}

// The notice gets its chapter through chap before it is displayed. placePremium becomes "menu"
// here, while HomeController opens the notice itself with "home".
void ChapterButtonManager::ShowPremiumNotice(int chapter) {
    if (Controller::Instance) Controller::Instance->placePremium = "menu";
    if (NotiBuyChapter* notice = NotiBuyChapter::instance) {
        notice->chap = chapter;
        notice->DisplayOutGame();
        notice->Active();
    }
}

ZR_REGISTER_COMPONENT(ChapterButtonManager);

}  // namespace zr
