#include "objects/EffectController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void EffectController::Awake() {
    if (!instance) instance = this;
}
void EffectController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EffectController::visit(FieldVisitor& v) {
    Component::visit(v);
}

ZR_REGISTER_COMPONENT(EffectController);

}  // namespace zr
