/*
 * Offers Snoring as a named operation and passes it to the sound manager, doing nothing when none
 * is found.
 */
#include "objects/ZController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "services/SoundManager.h"

namespace zr {

void ZController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("Snoring", this, &ZController::Snoring);
}

void ZController::Snoring() {
    if (SoundManager* s = SoundManager::Find()) s->Snoring();
}

ZR_REGISTER_COMPONENT(ZController);

}  // namespace zr
