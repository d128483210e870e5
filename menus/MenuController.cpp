#include "menus/MenuController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/NotiBuyChapter.h"
#include "menus/LevelButtonManager.h"
#include "objects/PreviewData.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/MasterControl.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

void SetShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void ShowPremiumNotice(int chapter, const char* place) {
    if (Controller::Instance) Controller::Instance->placePremium = place;
    if (NotiBuyChapter* notice = NotiBuyChapter::instance) {
        notice->chap = chapter;
        notice->DisplayOutGame();
        notice->Active();
    }
}

}  // namespace

void MenuController::Awake() {
    PrefInfo1::Instance()->SetChapterListener(this);
}

void MenuController::Start() {}

void MenuController::OnDestroy() {}

void MenuController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("listChapter", listChapter);
    v.field("listChapterButton", listChapterButton);
    v.field("scroll", scroll);
    v.field("levelTmp", levelTmp);
    v.field("starTmp", starTmp);
    v.field("levelImg", levelImg);
    v.field("starImg", starImg);
    v.op("ToHome", this, &MenuController::ToHome);
}

const std::vector<Ref<ChapterButton>>& MenuController::cards() {
    if (!isInit_ && listChapterButton) {
        isInit_ = true;
        for (const auto& child : listChapterButton->children())
            if (ChapterButton* card = child->GetComponent<ChapterButton>())
                list_.emplace_back(card);
            else
                Log::Warning("GAME: ", child->name(),
                             " in the chapter list carries no chapter card; skipped");
        for (size_t i = 0; i < list_.size(); ++i) {
            list_[i]->next = list_[(i + 1) % list_.size()];
            list_[i]->previous = i > 0 ? list_[i - 1] : Ref<ChapterButton>();
        }
    }
    return list_;
}

ChapterButton* MenuController::Card(int c) {
    const auto& all = cards();
    if (c < 1 || static_cast<size_t>(c) > all.size()) return nullptr;
    return all[static_cast<size_t>(c - 1)].get();
}

void MenuController::SetUp(bool toMenu) {
    PrefInfo1* progress = PrefInfo1::Instance();
    int l = progress->GetCurrentLevel(GameMode::Normal);
    currentLevel = l;
    const int size = LevelCatalogue::kChapterSize;
    if (l > 0 && l % size == 0 && progress->GetChapterState(l / size + 1) == 1)
        progress->SetChapterState(l / size + 1);
    if (MasterControl::Instance) MasterControl::Instance->LogInternet(l / size);
    currentChapter = l / size + 1;
    if (!toMenu) {
        Show();
        ShowList();
    } else {
        gameObject()->SetActive(false);
        SetUpCards();
        const auto& all = cards();
        if (LevelButtonManager* grid = Controller::Instance ? Controller::Instance->menuLevelController.get()
                                                            : LevelButtonManager::instance) {
            if (all.empty()) {
                grid->SetUp(
                    std::min(currentChapter, Controller::Instance ? Controller::Instance->chapterTotal : 10));
            } else {
                // Past the last card (every chapter played): the last card.
                size_t i = std::min(static_cast<size_t>(l / size), all.size() - 1);
                grid->SetUp(all[i].get());
            }
        }
    }
    // The summary.
    int total = LevelCatalogue::GetTotalLevel(GameMode::Normal);
    int stars = 0;
    for (int level = 1; level <= total; ++level) stars += progress->GetStar(level, GameMode::Normal);
    int finished = progress->GetLevelFinished(GameMode::Normal);
    LanguageComponent::Show(
        starTmp.get(), {"home_stars", "STAR: {0}/{1}", {std::to_string(stars), std::to_string(3 * total)}});
    LanguageComponent::Show(
        levelTmp.get(), {"home_levels", "LEVEL: {0}/{1}", {std::to_string(finished), std::to_string(total)}});
    if (levelImg)
        levelImg->fillAmount =
            std::clamp(static_cast<float>(finished) / static_cast<float>(total), 0.0f, 1.0f);
    if (starImg)
        starImg->fillAmount =
            std::clamp(static_cast<float>(stars) / static_cast<float>(3 * total), 0.0f, 1.0f);
}

void MenuController::SetUpCards() {
    PrefInfo1* progress = PrefInfo1::Instance();
    const auto& all = cards();
    for (size_t i = 0; i < all.size(); ++i) {
        int c = static_cast<int>(i) + 1;
        if (all[i]) all[i]->SetUp(c, progress->GetChapterState(c));
    }
}

void MenuController::Show() {
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::menuchap, [this] { ToHome(); });
}

void MenuController::Hide() {
    StartCoroutine(HideNextFrame());
}

Coroutine MenuController::HideNextFrame() {
    co_await NextFrame{};
    gameObject()->SetActive(false);
}

void MenuController::ShowList() {
    SetShown(listChapter, true);
    SetUpCards();
    // The current chapter's card in view.
    if (ChapterButton* card = Card(currentChapter); card && scroll)
        scroll->ScrollToShow(card->GetComponent<RectTransform>());
}

void MenuController::ToHome() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    gameObject()->SetActive(false);
    if (Controller::Instance) Controller::Instance->OnClickButtonHome();
}

void MenuController::OnChapterOpened(int chapter) {
    if (!gameObject()->activeInHierarchy()) return;
    if (ChapterButton* card = Card(chapter)) card->DisplayUnlock();
}

void MenuController::OnSelected(ChapterButton* card) {
    if (!card) return;
    if (DevSwitch::IsOn() || !card->isLock) {
        LevelButtonManager* grid = Controller::Instance ? Controller::Instance->menuLevelController.get()
                                                        : LevelButtonManager::instance;
        gameObject()->SetActive(false);
        if (grid) grid->SetUp(card);
        return;
    }
    if (card->isCurrentPremium) {
        gameObject()->SetActive(false);
        ShowPremiumNotice(card->chapter, "menu");
    }
}

void ChapterButton::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("chapter", chapter);
    v.field("isCurrentPremium", isCurrentPremium);
    v.field("lockedColor", lockedColor);
    v.field("openColor", openColor);
    v.field("currentNameColor", currentNameColor);
    v.field("normalNameColor", normalNameColor);
    v.field("spriteNormal", spriteNormal);
    v.field("spriteCurrent", spriteCurrent);
    v.field("spriteOpen", spriteOpen);
    v.field("background", background);
    v.field("preview", preview);
    v.field("nameText", nameText);
    v.field("starText", starText);
    v.field("lockImage", lockImage);
    v.field("lockBackground", lockBackground);
    v.field("unlockNowButton", unlockNowButton);
    v.field("premiumBadge", premiumBadge);
    v.field("starBackground", starBackground);
    v.field("playIcon", playIcon);
    v.op("Select", this, &ChapterButton::Select);
    v.op("OnClickButtonUnLock", this, &ChapterButton::OnClickButtonUnLock);
}

void ChapterButton::CountStars(int c, int& stars, int& levels) {
    stars = levels = 0;
    PrefInfo1* progress = PrefInfo1::Instance();
    for (int l = LevelCatalogue::FirstLevelOf(c); l <= LevelCatalogue::LastLevelOf(c); ++l)
        if (int s = progress->GetStar(l, GameMode::Normal); s > 0) {
            stars += s;
            ++levels;
        }
}

void ChapterButton::SetUp(int c, int state) {
    chapter = c;
    bool test = DevSwitch::IsOn();
    isLock = !test && state != 0;
    // Which chapters are premium is a remote value: the card of a premium chapter not yet open
    // shows its badge and the unlock-now button (the card itself stays shut unless the scene
    // marks it isCurrentPremium).
    isPremium = !test && state == 2;
    if (background) background->color = isLock ? lockedColor : openColor;
    if (background && !isLock) background->sprite = spriteOpen;
    SetShown(lockImage, isLock);
    SetShown(lockBackground, isLock);
    SetShown(premiumBadge, isPremium);
    SetShown(unlockNowButton, isPremium);
    SetShown(starBackground, true);
    // An animator starts over when its object shows: the flag is set while the card is shown.
    Animator* anim = gameObject()->activeInHierarchy() ? GetComponent<Animator>() : nullptr;
    MenuController* menu = MenuController::instance;
    bool current = menu && c == menu->currentChapter;
    if (anim) anim->SetBool("Current", current);
    if (current) {
        SetShown(playIcon, !isLock);
        if (background) background->sprite = spriteCurrent;
        if (nameText) nameText->color = currentNameColor;
    } else {
        SetShown(playIcon, false);
        if (nameText) nameText->color = normalNameColor;
        if (background) background->sprite = isLock ? spriteNormal : spriteOpen;
        if (isLock) SetShown(starBackground, false);
    }
    if (preview && PreviewData::instance)
        if (SpritePtr p = PreviewData::instance->Preview(c - 1)) preview->sprite = p;
    CountStars(c, totalStar, totalLevel);
    LanguageComponent::Show(nameText.get(), {"chapter_n", "CHAPTER {0}", {std::to_string(c)}});
    LanguageComponent::Show(starText.get(), std::to_string(totalStar) + "/36");
}

void ChapterButton::DisplayUnlock() {
    isLock = false;
    isPremium = false;
    if (background) background->color = openColor;
    SetShown(premiumBadge, false);
    SetShown(lockImage, false);
    SetShown(lockBackground, false);
    SetShown(unlockNowButton, false);
    SetShown(starBackground, true);
}

void ChapterButton::OnClickButtonUnLock() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (MenuController* menu = MenuController::instance) menu->gameObject()->SetActive(false);
    ShowPremiumNotice(chapter, "menu");
}

void ChapterButton::Select() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (MenuController* menu = MenuController::instance) menu->OnSelected(this);
}

ZR_REGISTER_COMPONENT(MenuController);
ZR_REGISTER_COMPONENT(ChapterButton);

}  // namespace zr
