#pragma once
// The level grid of one chapter: twelve level buttons with their stars, locks and the current
// level's mark, the chapter's star and level counts, and the buttons to the chapters either side.

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "menus/ButtonManager.h"

namespace zr {

class ChapterButton;
class Image;
class LevelButton;
class Text;

class LevelButtonManager : public SingleInstance<LevelButtonManager, ButtonManager> {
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
    // The card whose chapter is shown.
    Ref<ChapterButton> currentChapterButton;

    void visit(FieldVisitor& v) override;
    using ButtonManager::SetUp;
    // Shows the grid of a chapter card's chapter (the buttons set up from the level list).
    void SetUp(const Data* levels, ChapterButton* card);
    // Shows the grid of a chapter (its card when the chapter list has one).
    void SetUp(int chapter);
    void UpdateChapterInfo(int chapter, int totalStar, int totalLevel);
    // Starts a level of the grid.
    void OnSelected(ButtonAbstract* button) override;
    void NextChapter();
    void Previoushapter();
    // Back to the chapter list.
    void ToHome();
    void OnBack() { ToHome(); }
    // The level buttons, in order (collected on first use).
    const std::vector<Ref<LevelButton>>& buttons();

private:
    std::vector<Ref<LevelButton>> buttons_;
};

}  // namespace zr
