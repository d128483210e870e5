/*
 * Switches the door's whole object on and off, and exposes both actions by name through visit so
 * that other objects' calls can reach them.
 */
#include "objects/Door.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void Door::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("Lock", this, &Door::Lock);
    v.op("Unlock", this, &Door::Unlock);
}

void Door::Lock() {
    gameObject()->SetActive(true);
}

void Door::Unlock() {
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(Door);

}  // namespace zr
