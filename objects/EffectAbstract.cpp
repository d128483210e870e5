/*
 * Gives effects a common way to be shown, hidden and tested for being in use, all through the
 * object's active flag.
 */
#include "objects/EffectAbstract.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void EffectAbstract::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("Deactive", this, &EffectAbstract::Deactive);
}

bool EffectAbstract::IsActive() const {
    return gameObject()->activeSelf();
}

void EffectAbstract::Deactive() {
    gameObject()->SetActive(false);
}

void EffectAbstract::Active(Vector3 pos) {
    // Moved before it is activated, so the effect does not start at its previous place.
    transform()->setPosition(pos);
    gameObject()->SetActive(true);
}

// The number is ignored here, and the effect stays until Deactive is called.
void EffectAbstract::Active(Vector3 pos, float) {
    Active(pos);
}

// The two colour forms do nothing at this level, not even show the object.
void EffectAbstract::Active(Vector3, Color, const Sprite*, bool) {}

void EffectAbstract::Active(Vector3, Color, bool) {}

ZR_REGISTER_BASE(EffectAbstract);

}  // namespace zr
