#pragma once
// A chapter card: its picture, stars and finished levels, the lock, the premium badge with its
// unlock-now button, and the current chapter's pulse. Its press goes to the chapter list.

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "menus/ButtonAbstract.h"

namespace zr {

class Image;
class Text;

class ChapterButton : public ButtonAbstract {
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
    // ---- Set in the prefab.
    Color lockedColor = Color::Hex("#B8BEC8"), openColor = Color::Hex("#FFFFFF");
    Color currentNameColor = Color::Hex("#F05F0C"), normalNameColor = Color::Hex("#1E2230");
    SpritePtr spriteNormal, spriteCurrent, spriteOpen;
    Ref<Image> background, preview;
    Ref<Text> nameText, starText;
    Ref<GameObject> lockImage, lockBackground, unlockNowButton, premiumBadge, starBackground, playIcon;

    void visit(FieldVisitor& v) override;
    void SetUp(const Data* levels, int chapter, int chapterState);
    // The chapter has just opened while the list shows.
    void DisplayUnlock();
    // The unlock-now button: the premium notice of this chapter.
    void OnClickButtonUnLock();
    // The card's press: the button sound, then the chapter list decides.
    void Select();
    // The cards after and before this one in the chapter list (null when there is none).
    ChapterButton* nextCard() const;
    ChapterButton* previousCard() const;
    // Stars and levels with at least one star in a chapter's twelve levels.
    static void CountStars(int chapter, int& stars, int& levels);
};

}  // namespace zr
