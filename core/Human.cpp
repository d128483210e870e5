#include "core/Human.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void Human::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("isBurning", isBurning);
    v.op("Show", this, &Human::Show);
    v.op("Hide", this, &Human::Hide);
}

void Human::Show() {
    active = true;
    gameObject()->SetActive(true);
}

void Human::Hide() {
    active = false;
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(Human);

}  // namespace zr
