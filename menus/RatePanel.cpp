#include "menus/RatePanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"

namespace zr {

void RatePanel::Awake() {}
void RatePanel::OnDestroy() {}

void RatePanel::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("OnClickLater", this, &RatePanel::OnClickLater);
}

void RatePanel::Active() {
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
}

void RatePanel::OnClickLater() {
    gameObject()->SetActive(false);
    GameController* game = GameController::instance;
    if (!game || !game->selectedLevelData) return;
    if (GameUI::instance) GameUI::instance->Active();
    game->PrePareNextLevel(game->selectedLevelData->next);
}

ZR_REGISTER_COMPONENT(RatePanel);

}  // namespace zr
