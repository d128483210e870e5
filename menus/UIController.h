#pragma once
// An older screen switcher kept for scenes that still carry it: one of its home, in-game, chapter
// and shop objects shows at a time.

#include "engine/scene/Component.h"

namespace zr {

class GameObject;

class UIController : public Component {
    ZR_COMPONENT(UIController)
public:
    Ref<GameObject> home, inGame, chapter, shop;

    void visit(FieldVisitor& v) override;
    void OnClickPlayBtn();
    void OnClickSelectChapterBtn();
    void OnClickShopBtn();

private:
    void ShowOnly(const Ref<GameObject>& shown);
};

}  // namespace zr
