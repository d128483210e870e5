#include "core/RopeMove.h"

#include "core/HumanController.h"
#include "core/RopeController.h"
#include "engine/scene/ComponentRegistry.h"

namespace zr {

void RopeMove::OnPointerDown(const PointerEvent&) {
    // A press while someone slides would pull the rope from under them.
    if (HumanController::instance && HumanController::instance->IsHumenMoving()) return;
    if (RopeController::instance) RopeController::instance->OnPointerDown();
}

void RopeMove::OnPointerUp(const PointerEvent&) {
    if (RopeController::instance) RopeController::instance->OnPointerUp();
}

ZR_REGISTER_COMPONENT(RopeMove);

}  // namespace zr
