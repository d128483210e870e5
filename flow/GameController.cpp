#include "flow/GameController.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

void GameController::Awake() {
    if (!instance) instance = this;
}

void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameController::AddPeople() {
    ++arrivals;
}

ZR_REGISTER_COMPONENT(GameController);

}  // namespace zr
