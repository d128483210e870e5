#pragma once
// The chapter screen. Placeholder until the selection work: one card per chapter; an open
// chapter's card opens its level list.

#include "core/ICleanable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class MenuController : public SingleInstance<MenuController>, public ICleanable {
    ZR_COMPONENT(MenuController)
public:
    ZR_INSTANCE_NAME(instance)
    // The chapter list (its children carry ChapterButton).
    Ref<GameObject> listChapter;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Clean() override {}
    void SetUp(bool toMenu);
    // Shows the chapter screen (on the screen stack, back goes home).
    void Show();
    void Hide() { gameObject()->SetActive(false); }
    void ShowList();
};

// A chapter card: its chapter (from 1) and whether it is open.
class ChapterButton : public Component {
    ZR_COMPONENT(ChapterButton)
public:
    int chapter = 1;
    bool isLock = false;
    void visit(FieldVisitor& v) override;
    void SetUp(int chapter, int chapterState);
    // Opens the chapter's level list when the chapter is open (or the developer switch is on).
    void Select();
};

}  // namespace zr
