#include "flow/PausePanel.h"

#include "core/LevelMap.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "services/SoundManager.h"

namespace zr {

void PausePanel::Awake() {
    if (!instance) instance = this;
}
void PausePanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PausePanel::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("ReturnGame", this, &PausePanel::ReturnGame);
    v.op("MoveToHome", this, &PausePanel::MoveToHome);
}

void PausePanel::Active() {
    gameObject()->SetActive(true);
    if (Controller::Instance) Controller::Instance->current = screen::pause;
}

void PausePanel::ReturnGame() {
    gameObject()->SetActive(false);
    Time::setTimeScale(1);
    if (SoundManager::Instance) SoundManager::Instance->ContinueSound();
    if (Controller::Instance) {
        Controller::Instance->isPausing = false;
        Controller::Instance->current = screen::game;
    }
}

void PausePanel::MoveToHome() {
    gameObject()->SetActive(false);
    Time::setTimeScale(1);
    if (SoundManager::Instance) SoundManager::Instance->ContinueSound();
    if (GameController* game = GameController::instance) {
        game->StopCorou();
        game->ResetGame();
        if (game->levelMap) game->levelMap->HideLevel();
    }
    if (Controller::Instance) {
        Controller::Instance->isPausing = false;
        Controller::Instance->OnClickButtonHome();
    }
}

ZR_REGISTER_COMPONENT(PausePanel);

}  // namespace zr
