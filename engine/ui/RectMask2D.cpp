/*
 * Tests world points against the mask's rectangle, which is looked up on the same object at each
 * call, so the mask itself holds no state.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_COMPONENT(RectMask2D);

void RectMask2D::visit(FieldVisitor& v) {
    Component::visit(v);
}

RectTransform* RectMask2D::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool RectMask2D::Contains(Vector2 world) const {
    RectTransform* rt = rectTransform();
    return !rt || rt->ContainsWorldPoint(world);
}

}  // namespace zr
