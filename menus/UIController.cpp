/*
 * Switches between screen objects: each click handler names the one to show, and ShowOnly goes
 * through all four fields, showing that one and hiding the rest.
 */
#include "menus/UIController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(UIController);

void UIController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("home", home);
    v.field("inGame", inGame);
    v.field("chapter", chapter);
    v.field("shop", shop);
    v.op("OnClickPlayBtn", this, &UIController::OnClickPlayBtn);
    v.op("OnClickSelectChapterBtn", this, &UIController::OnClickSelectChapterBtn);
    v.op("OnClickShopBtn", this, &UIController::OnClickShopBtn);
}

// The match is by object pointer, so shown should be one of the four fields; any other object
// would hide them all.
void UIController::ShowOnly(const Ref<GameObject>& shown) {
    for (const Ref<GameObject>* o : {&home, &inGame, &chapter, &shop}) SetShown(*o, o->get() == shown.get());
}

void UIController::OnClickPlayBtn() {
    ShowOnly(inGame);
}
void UIController::OnClickSelectChapterBtn() {
    ShowOnly(chapter);
}
void UIController::OnClickShopBtn() {
    ShowOnly(shop);
}

}  // namespace zr
