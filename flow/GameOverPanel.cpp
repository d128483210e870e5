#include "flow/GameOverPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"
#include "services/Analytics.h"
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
    v.field("replayButton", replayButton);
    v.field("skipButton", skipButton);
    v.field("levelText", levelText);
    v.op("OnClickReplayButton", this, &GameOverPanel::OnClickReplayButton);
    v.op("OnClickSkipButton", this, &GameOverPanel::OnClickSkipButton);
    v.op("OnClickReplay", this, &GameOverPanel::OnClickReplay);
    v.op("OnClickSkip", this, &GameOverPanel::OnClickSkip);
}

void GameOverPanel::Active() {
    Controller* app = Controller::Instance;
    if (app) app->current = screen::gameover;
    if (levelText) levelText->text = "TRY AGAIN";
    gameObject()->SetActive(true);
    if (app && app->gameUI) app->gameUI->gameObject()->SetActive(false);
}

void GameOverPanel::Deactive() {
    gameObject()->SetActive(false);
}

void GameOverPanel::OnClickReplayButton() {
    if (Controller::Instance) Controller::Instance->Retry();
    Deactive();
    Analytics::LogEvent("Replay_Lose");
}

void GameOverPanel::OnClickSkipButton() {
    Analytics::LogEvent("Skip_Lose");
    if (Controller::Instance && Controller::Instance->isTest) {
        Skip();
        return;
    }
    if (!MasterControl::Instance) return;
    Ref<GameOverPanel> self = this;
    MasterControl::Instance->ShowRewardedAd([self](bool watched) {
        if (Controller::Instance && Controller::Instance->pleaseWaitPanel)
            Controller::Instance->pleaseWaitPanel->SetActive(false);
        if (self && watched) self->Skip();
    });
}

void GameOverPanel::Skip() {
    GameController* game = GameController::instance;
    if (game && game->selectedLevelData) {
        PrefInfo1* progress = PrefInfo1::Instance();
        progress->SaveStateLevel(game->currentLevel, 1);
        progress->SetCurrentLevel(game->currentLevel, game->selectedLevelData->mode);
        progress->SetTotalSkipLevel(1);
    }
    if (Controller::Instance) Controller::Instance->NextLevel(true);
    Deactive();
}

ZR_REGISTER_COMPONENT(GameOverPanel);

}  // namespace zr
