#pragma once
// The chapter screen: a scrolling list of chapter cards (picture, stars, finished levels, lock,
// premium badge with its unlock-now button, the current chapter's pulse) under a summary of the
// player's stars and finished levels. An open card opens its level grid; a premium one its notice.

#include <vector>

#include "core/ICleanable.h"
#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "services/IChapterStateListener.h"

namespace zr {

class ChapterButton;
class Image;
class ScrollRect;
class Text;

class MenuController : public SingleInstance<MenuController>,
                       public ICleanable,
                       public IChapterStateListener {
    ZR_COMPONENT(MenuController)
public:
    ZR_INSTANCE_NAME(instance)
    int currentLevel = 0;
    // The chapter of the next level to play.
    int currentChapter = 1;
    // ---- Set in the prefab.
    // The list object and the container of the cards (its children carry ChapterButton, in order).
    Ref<GameObject> listChapter;
    Ref<GameObject> listChapterButton;
    Ref<ScrollRect> scroll;
    Ref<Text> levelTmp, starTmp;
    Ref<Image> levelImg, starImg;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Clean() override {}
    void OnChapterOpened(int chapter) override;
    // Opens the screen: the chapter list (toMenu false), or straight the grid of the chapter of
    // the next level (toMenu true; past the last card, the last card's).
    void SetUp(bool toMenu);
    // Shows the chapter screen (on the screen stack, back goes home).
    void Show();
    // Hides the screen on the next frame.
    void Hide();
    void ShowList();
    void ToHome();
    void OnBack() { ToHome(); }
    // The card of a chapter (from 1); null when the list has none.
    ChapterButton* Card(int chapter);
    const std::vector<Ref<ChapterButton>>& cards();
    // A card's press.
    void OnSelected(ChapterButton* card);

private:
    Coroutine HideNextFrame();
    void SetUpCards();
    std::vector<Ref<ChapterButton>> list_;
    bool isInit_ = false;
};

// A chapter card.
class ChapterButton : public Component {
    ZR_COMPONENT(ChapterButton)
public:
    int chapter = 1;
    // Stars in its twelve levels, and its levels with at least one star.
    int totalStar = 0;
    int totalLevel = 0;
    bool isLock = false;
    // A mark set in the scene: the locked card's own press opens the premium notice.
    bool isCurrentPremium = false;
    // The chapter is premium and not yet open (badge and unlock-now button shown).
    bool isPremium = false;
    // The cards before and after (the last one's next is the first).
    Ref<ChapterButton> next, previous;
    // ---- Set in the prefab.
    Color lockedColor = Color::Hex("#B8BEC8"), openColor = Color::Hex("#FFFFFF");
    Color currentNameColor = Color::Hex("#F05F0C"), normalNameColor = Color::Hex("#1E2230");
    SpritePtr spriteNormal, spriteCurrent, spriteOpen;
    Ref<Image> background, preview;
    Ref<Text> nameText, starText;
    Ref<GameObject> lockImage, lockBackground, unlockNowButton, premiumBadge, starBackground, playIcon;

    void visit(FieldVisitor& v) override;
    void SetUp(int chapter, int chapterState);
    // The chapter has just opened while the list shows.
    void DisplayUnlock();
    // The unlock-now button: the premium notice of this chapter.
    void OnClickButtonUnLock();
    // The card's press.
    void Select();
    // Stars and levels with at least one star in a chapter's twelve levels.
    static void CountStars(int chapter, int& stars, int& levels);
};

}  // namespace zr
