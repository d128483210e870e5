/*
 * Draws one cell of the level grid and decides what a press on it does. SetUp compares the cell's
 * level with the next level to play and stores whether the cell is open and whether it is the
 * current one. Check and OnSelected act on those stored flags, so SetUp has to run before them,
 * and again once progress has changed.
 */
#include "menus/LevelButton.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "menus/ChapterButtonManager.h"
#include "menus/LevelButtonManager.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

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

void LevelButton::SetUp(const Data* levels, int l, int next) {
    data = levels;
    level = l;
    current = next;
    // An inactive button gets no animator here, so its Current flag is left alone; Check can apply
    // it later from isCurrentLevel.
    Animator* anim = gameObject()->activeInHierarchy() ? GetComponent<Animator>() : nullptr;
    if (anim) anim->SetBool("Current", false);
    SetShown(currentDeco, false);
    SetShown(normalDeco, false);
    PrefInfo1* progress = PrefInfo1::Instance();
    // Levels before the next one are open and later ones locked; the next one itself is open only
    // if its chapter's state is 0. With next = 13, level 12 is open, 14 is locked and 13 depends
    // on its chapter.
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
        // Two stars light the first two star objects but keep spriteUnfinished, as spriteNormal
        // needs three.
        if (panel) panel->sprite = s >= 3 ? spriteNormal : spriteUnfinished;
        for (size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int>(i) < s);
    } else {
        if (panel) panel->sprite = spriteLocked;
        SetShown(starImage, false);
        if (levelText) levelText->gameObject()->SetActive(false);
        SetShown(lockImage, true);
    }
    isCurrentLevel = l == next;
    // Has to follow both branches, since it overrides their panel sprite and normalDeco. A locked
    // current level keeps its lock image.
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
    if (!manager) manager = grid;
    if (DevSwitch::IsOn() || isUnlocked) {
        if (Controller::Instance) Controller::Instance->prev = screen::menuchap;
        ButtonAbstract::OnSelected();
        return;
    }
    if (isCurrentLevel) {
        // The next level lies in a chapter that is not open: its notice.
        int c = LevelCatalogue::ChapterOf(level);
        // State 2 alone leads to the notice, and the grid closes before it appears.
        if (PrefInfo1::Instance()->GetChapterState(c) != 2) return;
        grid->Deactive();
        ChapterButtonManager::ShowPremiumNotice(c);
    }
}

ZR_REGISTER_COMPONENT(LevelButton);

}  // namespace zr
