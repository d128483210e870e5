#include "flow/GameUI.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

void GameUI::Awake() {
    if (!instance) instance = this;
}

void GameUI::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameUI::UpdateTarget(int current, int total) {
    targetCurrent = current;
    targetTotal = total;
}

ZR_REGISTER_COMPONENT(GameUI);

}  // namespace zr
