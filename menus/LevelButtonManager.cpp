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
#include "menus/HomeController.h"
#include "menus/MenuController.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

void SetShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

TextKey ChapterName(int c) {
    return {"chapter_n", "CHAPTER {0}", {std::to_string(c)}};
}

}  // namespace

void LevelButtonManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("chapterText", chapterText);
    v.field("nextChapterText", nextChapterText);
    v.field("previousChapterText", previousChapterText);
    v.field("previousChapterButton", previousChapterButton);
    v.field("starText", starText);
    v.field("levelText", levelText);
    v.field("starBar", starBar);
    v.field("levelBar", levelBar);
    v.field("content", content);
    v.op("NextChapter", this, &LevelButtonManager::NextChapter);
    v.op("Previoushapter", this, &LevelButtonManager::Previoushapter);
    v.op("ToHome", this, &LevelButtonManager::ToHome);
    v.op("OnBack", this, &LevelButtonManager::OnBack);
}

const std::vector<Ref<LevelButton>>& LevelButtonManager::buttons() {
    if (!isInit_ && content) {
        isInit_ = true;
        for (LevelButton* b : content->GetComponentsInChildren<LevelButton>(true)) list_.emplace_back(b);
        if (list_.size() != static_cast<size_t>(LevelCatalogue::kChapterSize))
            Log::Warning("GAME: the level grid has ", list_.size(), " level buttons, not ",
                         LevelCatalogue::kChapterSize);
    }
    return list_;
}

void LevelButtonManager::SetUp(int c) {
    ChapterButton* card = MenuController::instance ? MenuController::instance->Card(c) : nullptr;
    if (card) {
        SetUp(card);
        return;
    }
    // No chapter list to take the card from: the grid still shows its chapter.
    currentChapterButton = nullptr;
    chapter = c;
    int stars = 0, levels = 0;
    ChapterButton::CountStars(c, stars, levels);
    UpdateChapterInfo(c, stars, levels);
}

void LevelButtonManager::SetUp(ChapterButton* card) {
    if (!card) return;
    currentChapterButton = card;
    chapter = card->chapter;
    UpdateChapterInfo(card->chapter, card->totalStar, card->totalLevel);
}

void LevelButtonManager::UpdateChapterInfo(int c, int totalStar, int totalLevel) {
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
    if (starBar) starBar->fillAmount = static_cast<float>(totalStar) / static_cast<float>(3 * size);
    if (levelBar) levelBar->fillAmount = static_cast<float>(totalLevel) / static_cast<float>(size);
    LanguageComponent::Show(
        starText.get(),
        {"home_stars", "STAR: {0}/{1}", {std::to_string(totalStar), std::to_string(3 * size)}});
    LanguageComponent::Show(
        levelText.get(),
        {"home_levels", "LEVEL: {0}/{1}", {std::to_string(totalLevel), std::to_string(size)}});
    int next = DevSwitch::IsOn() ? LevelCatalogue::GetTotalLevel(GameMode::Normal)
                                 : PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal) + 1;
    int i = 0;
    for (const Ref<LevelButton>& b : buttons())
        if (b) b->SetUp(LevelCatalogue::FirstLevelOf(c) + i++, next);
}

void LevelButtonManager::OnSelected(LevelButton* button) {
    Controller* app = Controller::Instance;
    if (!button || !app) return;
    if (HomeController::instance) HomeController::instance->HideTop();
    if (app->StartLevel(GameMode::Normal, button->level, screen::menuchap)) Deactive();
}

void LevelButtonManager::NextChapter() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (currentChapterButton && currentChapterButton->next) {
        SetUp(currentChapterButton->next.get());
        return;
    }
    const int chapters = Controller::Instance ? Controller::Instance->chapterTotal : 10;
    SetUp(chapter + 1 > chapters ? 1 : chapter + 1);
}

void LevelButtonManager::Previoushapter() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (currentChapterButton && currentChapterButton->previous) {
        SetUp(currentChapterButton->previous.get());
        return;
    }
    if (chapter > 1) SetUp(chapter - 1);
}

void LevelButtonManager::ToHome() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (Controller::Instance) Controller::Instance->LevelToChap();
}

void LevelButton::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("level", level);
    v.field("stars", stars);
    v.field("panel", panel);
    v.field("spriteSelected", spriteSelected);
    v.field("spriteNormal", spriteNormal);
    v.field("spriteUnfinished", spriteUnfinished);
    v.field("spriteLocked", spriteLocked);
    v.field("currentDeco", currentDeco);
    v.field("normalDeco", normalDeco);
    v.field("lockImage", lockImage);
    v.field("starImage", starImage);
    v.field("levelText", levelText);
    v.op("OnSelected", this, &LevelButton::OnSelected);
}

void LevelButton::SetUp(int l, int next) {
    level = l;
    current = next;
    Animator* anim = gameObject()->activeInHierarchy() ? GetComponent<Animator>() : nullptr;
    if (anim) anim->SetBool("Current", false);
    SetShown(currentDeco, false);
    SetShown(normalDeco, false);
    PrefInfo1* progress = PrefInfo1::Instance();
    if (l != next)
        isUnlocked = l < next;
    else
        isUnlocked = progress->GetChapterState(LevelCatalogue::ChapterOf(l)) == 0;
    LanguageComponent::Show(levelText.get(), std::to_string(l));
    if (isUnlocked) {
        SetShown(normalDeco, true);
        SetShown(starImage, true);
        if (levelText) levelText->gameObject()->SetActive(true);
        SetShown(lockImage, false);
        int s = progress->GetStar(l, GameMode::Normal);
        if (panel) panel->sprite = s >= 3 ? spriteNormal : spriteUnfinished;
        for (size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int>(i) < s);
    } else {
        if (panel) panel->sprite = spriteLocked;
        SetShown(starImage, false);
        if (levelText) levelText->gameObject()->SetActive(false);
        SetShown(lockImage, true);
    }
    isCurrentLevel = l == next;
    if (isCurrentLevel) {
        SetShown(currentDeco, true);
        SetShown(normalDeco, false);
        if (panel) panel->sprite = spriteSelected;
        if (anim) anim->SetBool("Current", true);
    }
}

void LevelButton::Check() {
    if (Animator* anim = GetComponent<Animator>()) anim->SetBool("Current", isCurrentLevel);
}

void LevelButton::OnSelected() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    LevelButtonManager* grid = GetComponentInParent<LevelButtonManager>();
    if (!grid) grid = LevelButtonManager::instance;
    if (!grid) return;
    if (DevSwitch::IsOn() || isUnlocked) {
        if (Controller::Instance) Controller::Instance->prev = screen::menuchap;
        grid->OnSelected(this);
        return;
    }
    if (isCurrentLevel) {
        // The next level lies in a chapter that is not open: its notice.
        int c = LevelCatalogue::ChapterOf(level);
        if (PrefInfo1::Instance()->GetChapterState(c) != 2) return;
        grid->Deactive();
        if (Controller::Instance) Controller::Instance->placePremium = "menu";
        if (NotiBuyChapter* notice = NotiBuyChapter::instance) {
            notice->chap = c;
            notice->DisplayOutGame();
            notice->Active();
        }
    }
}

ZR_REGISTER_COMPONENT(LevelButtonManager);
ZR_REGISTER_COMPONENT(LevelButton);

}  // namespace zr
