/*
 * Turns a chapter's saved state and stars into the look of one card, and passes its presses on.
 * SetUp derives the lock and premium flags first, and the pictures, colours and badges follow from
 * them; CountStars then fills the totals that it prints. DisplayUnlock clears the same flags
 * later, and ChapterButtonManager reads isLock and isCurrentPremium when the card is selected.
 */
#include "menus/ChapterButton.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/ChapterButtonManager.h"
#include "menus/MenuController.h"
#include "objects/PreviewData.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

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

// Both results are reset before counting, so an empty range gives zeros. Levels with 3, 2, 0 and 1
// stars give stars 6 and levels 3: a level without stars adds to neither.
void ChapterButton::CountStars(int c, int& stars, int& levels) {
    stars = levels = 0;
    PrefInfo1* progress = PrefInfo1::Instance();
    for (int l = LevelCatalogue::FirstLevelOf(c); l <= LevelCatalogue::LastLevelOf(c); ++l)
        if (int s = progress->GetStar(l, GameMode::Normal); s > 0) {
            stars += s;
            ++levels;
        }
}

void ChapterButton::SetUp(const Data* levels, int c, int state) {
    data = levels;
    chapter = c;
    bool test = DevSwitch::IsOn();
    // State 0 is open and any other state locks the card; state 2 also makes it premium. The
    // developer switch overrides both, so state 2 then shows an open card without a badge.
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
    // The current chapter keeps its own picture even when locked and just loses the play icon. A
    // locked card that is not current also loses its star background.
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
    // Chapters count from 1 and preview pictures from 0, so chapter 3 takes picture 2. A missing
    // picture leaves the one already on the card.
    if (preview && PreviewData::instance)
        if (SpritePtr p = PreviewData::instance->Preview(c - 1)) preview->sprite = p;
    CountStars(c, totalStar, totalLevel);
    LanguageComponent::Show(nameText.get(), {"chapter_n", "CHAPTER {0}", {std::to_string(c)}});
    // 36 is twelve levels with three stars each.
    LanguageComponent::Show(starText.get(), std::to_string(totalStar) + "/36");
}

// The flags change along with the pictures because ChapterButtonManager::OnSelected tests isLock:
// the next press opens the grid without another SetUp.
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
    ChapterButtonManager::ShowPremiumNotice(chapter);
}

void ChapterButton::Select() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    // A card without a manager takes the menu's list here, before the selection is passed on.
    if (!manager)
        if (MenuController* menu = MenuController::instance) manager = menu->buttonManager;
    OnSelected();
}

// The cast gives null both for a missing neighbour and for one that is not a chapter card.
ChapterButton* ChapterButton::nextCard() const {
    return dynamic_cast<ChapterButton*>(next.get());
}

ChapterButton* ChapterButton::previousCard() const {
    return dynamic_cast<ChapterButton*>(previous.get());
}

ZR_REGISTER_COMPONENT(ChapterButton);

}  // namespace zr
