/*
 * Hides its object on the first frame that sees the rope moving; PlayerDragging also serves the
 * other tutorials and answers false when there is no rope.
 */
#include "flow/TutDragHint.h"

#include "core/RopeController.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(TutDragHint);

bool TutDragHint::PlayerDragging() {
    RopeController* rope = RopeController::instance;
    return rope && rope->isMoving;
}

void TutDragHint::Update() {
    if (PlayerDragging()) gameObject()->SetActive(false);
}

}  // namespace zr
