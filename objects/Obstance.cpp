#include "objects/Obstance.h"

#include "core/RopeController.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace zr {

void Obstance::Start() {
    ropeController = RopeController::instance;
}

void Obstance::OnCollisionEnter2D(const Collision2D& collision) {
    // The rope of this play may have come after the obstacle started.
    if (!ropeController) ropeController = RopeController::instance;
    if (ropeController) ropeController->OnRopeCollider(collision, gameObject());
}

ZR_REGISTER_COMPONENT(Obstance);

}  // namespace zr
