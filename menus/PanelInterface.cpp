#include "menus/PanelInterface.h"

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(PanelInterface);

void PanelInterface::visit(FieldVisitor& v) {
    Component::visit(v);
    // Buttons and animation events reach the panel by these names.
    v.op("Deactive", this, &PanelInterface::Deactive);
    v.op("ClosePanel", this, &PanelInterface::ClosePanel);
    v.op("SetUp", this, &PanelInterface::SetUp);
    v.op("Active", this, &PanelInterface::Active);
}

Animator* PanelInterface::closingAnimator() const {
    return ClosingAnimatorOf(gameObject());
}

Animator* PanelInterface::ClosingAnimatorOf(const GameObject* go) {
    Animator* anim = go ? go->GetComponent<Animator>() : nullptr;
    if (!anim || !anim->enabled() || !anim->hasController()) return nullptr;
    auto data = AnimLibrary::Controller(anim->controllerName());
    if (!data) return nullptr;
    int p = data->FindParameter("Close");
    if (p < 0 || data->parameters[static_cast<size_t>(p)].kind != AnimParameter::Kind::Bool) return nullptr;
    return anim;
}

void PanelInterface::Deactive() {
    // A hidden panel plays nothing: the animator only runs on an active object.
    Animator* anim = gameObject()->activeInHierarchy() ? closingAnimator() : nullptr;
    if (anim)
        anim->SetBool("Close", true);
    else
        gameObject()->SetActive(false);
}

void PanelInterface::SetUp() {
    Active();
}

bool PanelInterface::isClosing() const {
    Animator* anim = gameObject()->activeInHierarchy() ? closingAnimator() : nullptr;
    return anim && anim->GetBool("Close");
}

void PanelInterface::Active() {
    // Shown again while closing (a new message right after OK): start the opening over, or the
    // running close would hide the fresh content.
    if (isClosing()) closingAnimator()->Rebind();
    gameObject()->SetActive(true);
}

}  // namespace zr
