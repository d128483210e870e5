#include "flow/GameOverPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "services/MasterControl.h"
#include "services/PrefInfo1.h"

namespace zr {

void GameOverPanel::Awake() {
    if (!instance) instance = this;
}
void GameOverPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameOverPanel::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("OnClickReplay", this, &GameOverPanel::OnClickReplay);
    v.op("OnClickSkip", this, &GameOverPanel::OnClickSkip);
}

void GameOverPanel::Active() {
    gameObject()->SetActive(true);
    if (Controller::Instance) Controller::Instance->current = screen::gameover;
}

void GameOverPanel::Deactive() {
    gameObject()->SetActive(false);
}

void GameOverPanel::OnClickReplay() {
    Deactive();
    if (Controller::Instance) Controller::Instance->Retry();
}

void GameOverPanel::OnClickSkip() {
    Ref<GameOverPanel> self = this;
    auto skip = [self](bool rewarded) {
        if (!self || !rewarded) return;
        GameController* game = GameController::instance;
        if (game) PrefInfo1::Instance()->SaveStateLevel(game->currentLevel, 1);
        self->Deactive();
        if (Controller::Instance) Controller::Instance->NextLevel(true);
    };
    if (Controller::Instance && Controller::Instance->isTest) {
        skip(true);
        return;
    }
    if (MasterControl::Instance) MasterControl::Instance->ShowRewardedAd(skip);
}

ZR_REGISTER_COMPONENT(GameOverPanel);

}  // namespace zr
