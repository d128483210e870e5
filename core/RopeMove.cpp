#include "core/RopeMove.h"

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/scene/ComponentRegistry.h"

namespace zr {

bool RopeMove::TakesPress(const RopeController& rope, Vector2 world) {
    // A press while someone slides (the hero too) would pull the rope from under them.
    if (HumanController::instance && HumanController::instance->IsHumenMoving()) return false;
    GameplayController* stage = GameplayController::instance;
    if (stage && stage->spider && stage->spider->isMove && !stage->spider->isFinish) return false;
    // Once the rope is connected a press drags it only when it lands on the head; anywhere else
    // it only holds (the press area sends the people).
    return !rope.isConnected || rope.IsOnHead(world);
}

void RopeMove::OnPointerDown(const PointerEvent&) {
    RopeController* rope = RopeController::instance;
    if (!rope || !TakesPress(*rope, rope->PointerWorld())) return;
    rope->OnPointerDown();
}

void RopeMove::OnPointerUp(const PointerEvent&) {
    if (RopeController::instance) RopeController::instance->OnPointerUp();
}

ZR_REGISTER_COMPONENT(RopeMove);

}  // namespace zr
