#include "core/OnClickImg.h"

#include "core/GameplayController.h"
#include "engine/scene/ComponentRegistry.h"
#include "flow/GameController.h"

namespace zr {

namespace {
bool CanUse() {
    if (GameplayController::instance && GameplayController::instance->isBoosting) return false;
    return GameController::instance && GameController::instance->canPress;
}
}  // namespace

void OnClickImg::OnPointerDown(const PointerEvent&) {
    Press();
}
void OnClickImg::OnPointerUp(const PointerEvent&) {
    Release();
}

void OnClickImg::Press() {
    if (CanUse()) GameController::instance->isClicked = true;
}

void OnClickImg::Release() {
    if (CanUse()) GameController::instance->isClicked = false;
}

ZR_REGISTER_COMPONENT(OnClickImg);

}  // namespace zr
