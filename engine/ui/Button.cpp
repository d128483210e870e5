/*
 * Keeps a button's pressed state, tints its graphic to match and runs its calls on a click.
 * Pointer events change only pressed_ or go through Click, while Update works out the tint afresh
 * from the current state.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(Button);

void Button::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("interactable", interactable);
    v.field("onClick", onClick);
    v.field("targetGraphic", targetGraphic);
    v.field("pressedColor", pressedColor);
    v.field("disabledColor", disabledColor);
    v.op("Click", this, &Button::Click);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled() && !cg->interactable) return false;
    return true;
}

void Button::Update() {
    // Disabled wins over pressed, so a button disabled while held shows the disabled tint at once.
    if (Graphic* g = targetGraphic.get())
        g->stateTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : Color::white();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) pressed_ = true;
}

void Button::OnPointerUp(const PointerEvent&) {
    // Cleared without asking IsInteractable, or a button disabled during a press would stay
    // pressed.
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Click() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace zr
