#include "core/RopeController.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

void RopeController::Awake() {
    if (!instance) instance = this;
}

void RopeController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RopeController::Create(Vector3 start, Vector3 end, bool right) {
    startPos = start;
    endPos = end;
    isRight = right;
    isConnected = false;
}

void RopeController::Clear() {
    isConnected = false;
}

ZR_REGISTER_COMPONENT(RopeController);

}  // namespace zr
