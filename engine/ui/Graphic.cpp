/*
 * Saves the fields that drawable elements share and supplies the lookups and default hit test they
 * inherit; nothing is cached here, so a caller asks afresh and checks for null each time.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_BASE(Graphic);
ZR_REGISTER_COMPONENT(CanvasGroup);

void Graphic::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("color", color);
    v.field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(Vector2 world) const {
    RectTransform* rt = rectTransform();
    // An element without a RectTransform is never hit by this default test.
    return rt && rt->ContainsWorldPoint(world);
}

void CanvasGroup::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("alpha", alpha);
    v.field("interactable", interactable);
    v.field("blocksRaycasts", blocksRaycasts);
}

}  // namespace zr
