#pragma once
// The level grid of one chapter: twelve level buttons with their stars, locks and the current
// level's mark, the chapter's star and level counts, and the buttons to the chapters either side.

#include <vector>

#include "core/ICleanable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class ChapterButton;
class Image;
class LevelButton;
class Text;

class LevelButtonManager : public SingleInstance<LevelButtonManager>, public ICleanable {
    ZR_COMPONENT(LevelButtonManager)
public:
    ZR_INSTANCE_NAME(instance)
    // The chapter shown.
    int chapter = 1;
    // ---- Set in the prefab.
    Ref<Text> chapterText, nextChapterText, previousChapterText;
    Ref<GameObject> previousChapterButton;
    Ref<Text> starText, levelText;
    Ref<Image> starBar, levelBar;
    // The buttons' holder (its children carry LevelButton, in order).
    Ref<GameObject> content;
    // The card whose chapter is shown.
    Ref<ChapterButton> currentChapterButton;

    void visit(FieldVisitor& v) override;
    void Clean() override {}
    // Shows the grid of a chapter card's chapter.
    void SetUp(ChapterButton* card);
    // Shows the grid of a chapter (its card when the chapter list has one).
    void SetUp(int chapter);
    void UpdateChapterInfo(int chapter, int totalStar, int totalLevel);
    void Deactive() { gameObject()->SetActive(false); }
    // Starts a level of the grid.
    void OnSelected(LevelButton* button);
    void NextChapter();
    void Previoushapter();
    // Back to the chapter list.
    void ToHome();
    void OnBack() { ToHome(); }
    const std::vector<Ref<LevelButton>>& buttons();

private:
    std::vector<Ref<LevelButton>> list_;
    bool isInit_ = false;
};

// A level button: its level, whether it may be played and whether it is the one to play next.
class LevelButton : public Component {
    ZR_COMPONENT(LevelButton)
public:
    int level = 1;
    bool isUnlocked = false;
    bool isCurrentLevel = false;
    // The next level to play, as last set up.
    int current = 1;
    // ---- Set in the prefab.
    // The filled stars, first to third (each over its empty star).
    std::vector<Ref<GameObject>> stars;
    Ref<Image> panel;
    SpritePtr spriteSelected, spriteNormal, spriteUnfinished, spriteLocked;
    Ref<GameObject> currentDeco, normalDeco, lockImage, starImage;
    Ref<Text> levelText;

    void visit(FieldVisitor& v) override;
    void SetUp(int level, int currentLevel);
    // The press: plays the level when it is open; the current level of a premium chapter opens
    // the premium notice.
    void OnSelected();
    // The current-level mark again (the pulse restarts when the grid is shown).
    void Check();
};

}  // namespace zr
