/*
 * Applies an object's colour variant in Awake and again on each ChangeColor call. The enum value
 * is used directly as the index into listColor, so the list must keep the enum's order.
 */
#include "objects/ColorObjectController.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace zr {

void ColorObjectController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("listColor", listColor);
    v.field("spriteRenderer", spriteRenderer);
    v.field("color", color);
    v.field("isCircle", isCircle);
}

void ColorObjectController::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
    ChangeColor(color);
}

void ColorObjectController::ChangeColor(ObjectColor cl) {
    size_t i = static_cast<size_t>(cl);
    // A colour beyond the list leaves the sprite as it was, but the tag below is still decided.
    if (i >= listColor.size()) {
        Log::Warning("LEVEL: ", gameObject()->path(), ": no colour listed for ", static_cast<int>(cl));
    } else if (spriteRenderer) {
        spriteRenderer->color = listColor[i];
    }
    // A blue box becomes ground, while a brown or round object keeps whatever tag it had.
    if (cl != ObjectColor::brown && !isCircle) gameObject()->setTag("Ground");
}

ZR_REGISTER_COMPONENT(ColorObjectController);

}  // namespace zr
