#include "core/OnClickImg.h"

#include "core/GameplayController.h"
#include "core/LevelEvents.h"
#include "engine/scene/ComponentRegistry.h"

namespace zr {

namespace {
// Presses aimed at the erase booster's target are not holds.
bool CanUse() {
    return !(GameplayController::instance && GameplayController::instance->isBoosting);
}
}  // namespace

void OnClickImg::OnPointerDown(const PointerEvent&) {
    Press();
}
void OnClickImg::OnPointerUp(const PointerEvent&) {
    Release();
}

void OnClickImg::Press() {
    if (CanUse()) LevelEvents::pressChanged.Invoke(true);
}

void OnClickImg::Release() {
    if (CanUse()) LevelEvents::pressChanged.Invoke(false);
}

ZR_REGISTER_COMPONENT(OnClickImg);

}  // namespace zr
