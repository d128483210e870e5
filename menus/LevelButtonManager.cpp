/*
 * Fills the level grid for one chapter and moves between chapters. Both SetUp overloads end in
 * UpdateChapterInfo, which activates the grid, puts it on the screen stack, writes the titles and
 * counts and hands the buttons their levels. The chapter's card is the preferred source for the
 * counts and the neighbouring chapters; without one, the chapter number drives the same steps.
 * OnSelected takes a chosen button's level to the controller, which starts it.
 */
#include "menus/LevelButtonManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/NotiBuyChapter.h"
#include "menus/ChapterButton.h"
#include "menus/HomeController.h"
#include "menus/LevelButton.h"
#include "menus/MenuController.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

TextKey ChapterName(int c) {
    return {"chapter_n", "CHAPTER {0}", {std::to_string(c)}};
}

}  // namespace

void LevelButtonManager::visit(FieldVisitor& v) {
    ButtonManager::visit(v);
    v.field("chapterText", chapterText);
    v.field("nextChapterText", nextChapterText);
    v.field("previousChapterText", previousChapterText);
    v.field("previousChapterButton", previousChapterButton);
    v.field("starText", starText);
    v.field("levelText", levelText);
    v.field("starBar", starBar);
    v.field("levelBar", levelBar);
    v.op("NextChapter", this, &LevelButtonManager::NextChapter);
    v.op("Previoushapter", this, &LevelButtonManager::Previoushapter);
    v.op("ToHome", this, &LevelButtonManager::ToHome);
    v.op("OnBack", this, &LevelButtonManager::OnBack);
}

// Collects on a call that finds isInit still false, keeping the order of the base class's list;
// the cast drops null entries and other kinds of button. A count other than kChapterSize is only
// logged, and the buttons found are still used.
const std::vector<Ref<LevelButton>>& LevelButtonManager::buttons() {
    if (!isInit) {
        Init();
        for (const Ref<ButtonAbstract>& b : list)
            if (auto* button = dynamic_cast<LevelButton*>(b.get())) buttons_.emplace_back(button);
        if (buttons_.size() != static_cast<size_t>(LevelCatalogue::kChapterSize))
            Log::Warning("GAME: the level grid has ", buttons_.size(), " level buttons, not ",
                         LevelCatalogue::kChapterSize);
    }
    return buttons_;
}

void LevelButtonManager::SetUp(int c) {
    ChapterButton* card = MenuController::instance ? MenuController::instance->Card(c) : nullptr;
    if (card) {
        // The card's own level list wins; a card without one gets the list the grid already holds.
        SetUp(card->data ? card->data : data, card);
        return;
    }
    // No chapter list to take the card from: the grid still shows its chapter.
    currentChapterButton = nullptr;
    // With the card cleared, NextChapter and Previoushapter work from this number instead.
    chapter = c;
    int stars = 0, levels = 0;
    ChapterButton::CountStars(c, stars, levels);
    UpdateChapterInfo(c, stars, levels);
}

// A null card leaves the grid as it is, while a null level list only means that the earlier list
// stays in use.
void LevelButtonManager::SetUp(const Data* levels, ChapterButton* card) {
    if (!card) return;
    if (levels) data = levels;
    currentChapterButton = card;
    chapter = card->chapter;
    UpdateChapterInfo(card->chapter, card->totalStar, card->totalLevel);
}

void LevelButtonManager::UpdateChapterInfo(int c, int totalStar, int totalLevel) {
    // Comes before the buttons are set up, because LevelButton::SetUp reaches its animator only
    // while the button is active in the hierarchy.
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::menulevel, [this] { ToHome(); });
    const int chapters = Controller::Instance
                             ? Controller::Instance->chapterTotal
                             : LevelCatalogue::GetTotalLevel(GameMode::Normal) / LevelCatalogue::kChapterSize;
    LanguageComponent::Show(chapterText.get(), ChapterName(c));
    // The grid after the last chapter wraps to the first.
    LanguageComponent::Show(nextChapterText.get(), ChapterName(c + 1 > chapters ? 1 : c + 1));
    SetShown(previousChapterButton, c > 1);
    if (c > 1) LanguageComponent::Show(previousChapterText.get(), ChapterName(c - 1));
    const int size = LevelCatalogue::kChapterSize;
    // The casts keep the fraction: with 12 levels a chapter has 36 stars, so 18 stars fill 0.5 of
    // the bar where integer division would give 0.
    if (starBar) starBar->fillAmount = static_cast<float>(totalStar) / static_cast<float>(3 * size);
    if (levelBar) levelBar->fillAmount = static_cast<float>(totalLevel) / static_cast<float>(size);
    LanguageComponent::Show(
        starText.get(),
        {"home_stars", "STAR: {0}/{1}", {std::to_string(totalStar), std::to_string(3 * size)}});
    LanguageComponent::Show(
        levelText.get(),
        {"home_levels", "LEVEL: {0}/{1}", {std::to_string(totalLevel), std::to_string(size)}});
    // With the developer switch on, the last level counts as the next one, so all levels before it
    // show as open.
    int next = DevSwitch::IsOn() ? LevelCatalogue::GetTotalLevel(GameMode::Normal)
                                 : PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal) + 1;
    // Advances only for buttons that exist, so a missing one leaves no gap in the level numbers.
    int i = 0;
    for (const Ref<LevelButton>& b : buttons())
        if (b) b->SetUp(data, LevelCatalogue::FirstLevelOf(c) + i++, next);
}

void LevelButtonManager::OnSelected(ButtonAbstract* selected) {
    auto* button = dynamic_cast<LevelButton*>(selected);
    Controller* app = Controller::Instance;
    if (!button || !app) return;
    if (HomeController::instance) HomeController::instance->HideTop();
    // The grid closes only once the controller reports that the level started; otherwise it stays
    // open.
    if (app->StartLevel(GameMode::Normal, button->level, screen::menuchap)) Deactive();
}

void LevelButtonManager::NextChapter() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    // The card's neighbour comes first. Without one the number is used and wraps: after chapter 10
    // of 10 comes chapter 1.
    if (ChapterButton* card = currentChapterButton ? currentChapterButton->nextCard() : nullptr) {
        SetUp(data, card);
        return;
    }
    const int chapters = Controller::Instance ? Controller::Instance->chapterTotal : 10;
    SetUp(chapter + 1 > chapters ? 1 : chapter + 1);
}

void LevelButtonManager::Previoushapter() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (ChapterButton* card = currentChapterButton ? currentChapterButton->previousCard() : nullptr) {
        SetUp(data, card);
        return;
    }
    // Going back does not wrap: in chapter 1, without a previous card, the press only plays its
    // sound.
    if (chapter > 1) SetUp(chapter - 1);
}

void LevelButtonManager::ToHome() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (Controller::Instance) Controller::Instance->LevelToChap();
}

ZR_REGISTER_COMPONENT(LevelButtonManager);

}  // namespace zr
