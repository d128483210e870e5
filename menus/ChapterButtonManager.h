#pragma once
// The chapter list: one card per chapter, in order, set up from the normal level list and the
// chapters' states. An open card opens its level grid (the list's next screen); a locked card
// marked current-premium opens the premium notice; other locked cards do nothing.

#include "engine/scene/GameObject.h"
#include "menus/ButtonManager.h"

namespace zr {

class ChapterButton;
class LevelButtonManager;
class ScrollRect;

class ChapterButtonManager : public ButtonManager {
    ZR_COMPONENT(ChapterButtonManager)
public:
    // ---- Set in the prefab.
    // The list object (shown and hidden with the list) and its scroll view.
    Ref<GameObject> view;
    Ref<ScrollRect> scroll;

    void visit(FieldVisitor& v) override;
    void Show() override;
    void Hide() override;
    // Sets every card up as its chapter with the chapter's state.
    void SetUp(const Data* levels) override;
    void OnSelected(ButtonAbstract* button) override;
    // The chapter list (toMenu false), or straight the grid of the chapter of the next level
    // (toMenu true; past the last card, the last card's).
    void Show(bool toMenu);
    // The card of a chapter (from 1); null when the list has none.
    ChapterButton* Card(int chapter);
    // The level grid this list opens.
    LevelButtonManager* grid();
    // The premium notice of a chapter, out of the game, opened from the menus.
    static void ShowPremiumNotice(int chapter);
};

}  // namespace zr
