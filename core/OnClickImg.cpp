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
    Send(true);
}

void OnClickImg::Release() {
    Send(false);
}

void OnClickImg::Send(bool down) {
    if (CanUse()) LevelEvents::pressChanged.Invoke(down);
}

ZR_REGISTER_COMPONENT(OnClickImg);

}  // namespace zr
