/*
 * Shows its own object on ShowHint and hides it at the next press, which is only polled, not
 * taken, so the same touch can also act on the board.
 */
#include "flow/BoosterEraseTut2.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Input.h"

namespace zr {

ZR_REGISTER_COMPONENT(BoosterEraseTut2);

void BoosterEraseTut2::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("ShowHint", this, &BoosterEraseTut2::ShowHint);
}

void BoosterEraseTut2::ShowHint() {
    gameObject()->SetActive(true);
}

void BoosterEraseTut2::Update() {
    if (Input::GetMouseButtonDown(0)) gameObject()->SetActive(false);
}

}  // namespace zr
