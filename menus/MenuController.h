#pragma once
// The chapter screen: a scrolling list of chapter cards (picture, stars, finished levels, lock,
// premium badge with its unlock-now button, the current chapter's pulse) under a summary of the
// player's stars and finished levels. An open card opens its level grid; a premium one its notice.

#include "core/ICleanable.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "services/IChapterStateListener.h"

namespace zr {

class ChapterButton;
class ChapterButtonManager;
class Data;
class Image;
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
    // The chapter list.
    Ref<ChapterButtonManager> buttonManager;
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

private:
    Coroutine HideNextFrame();
    // The normal level list (null without a level catalogue).
    static const Data* NormalLevels();
};

}  // namespace zr
