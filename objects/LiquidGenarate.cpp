/*
 * Makes its drops in one loop in Start, so they all appear in the same frame; a count of zero or
 * less makes none.
 */
#include "objects/LiquidGenarate.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"

namespace zr {

void LiquidGenarate::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("_numLiquid", _numLiquid);
    v.field("_width", _width);
    v.field("_height", _height);
    v.field("_dropTemplate", _dropTemplate);
}

void LiquidGenarate::Start() {
    if (!_dropTemplate) {
        Log::Warning("LEVEL: ", gameObject()->path(), ": LiquidGenarate has no drop template");
        return;
    }
    for (int i = 0; i < _numLiquid; ++i) {
        GameObject* drop = Instantiate(_dropTemplate.get(), gameObject());
        if (drop) {
            // All drops begin at the same point, whatever the template's own position.
            drop->transform()->setLocalPosition({0, 0, 0});
            // Copies are switched on here, so the template itself may be kept inactive.
            drop->SetActive(true);
        }
    }
}

ZR_REGISTER_COMPONENT(LiquidGenarate);

}  // namespace zr
