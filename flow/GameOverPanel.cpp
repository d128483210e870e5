/*
 * Shows the screen after a lost level and turns its buttons into a retry or a rewarded skip.
 * Active puts the panel up, hands ScreenStack an action that retries, and hides the HUD; both
 * buttons end in Controller, which moves play on, and in Deactive. The skip takes a detour through
 * MasterControl, so Skip runs only as the reward's grant.
 */
#include "flow/GameOverPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"
#include "services/Analytics.h"
#include "services/LanguageComponent.h"
#include "services/LevelProgress.h"
#include "services/MasterControl.h"
#include "services/PrefInfo1.h"

namespace zr {

void GameOverPanel::Awake() {}
void GameOverPanel::OnDestroy() {}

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
    LanguageComponent::Show(levelText.get(), {"try_again", "TRY AGAIN"});
    gameObject()->SetActive(true);
    Ref<GameOverPanel> self = this;
    // The action may run long after this call, so it holds a Ref and tests it instead of using a
    // bare this.
    ScreenStack::Open(this, screen::gameover, [self] {
        if (!self) return;
        self->Deactive();
        if (Controller::Instance) Controller::Instance->Retry();
    });
    if (GameUI::instance) GameUI::instance->gameObject()->SetActive(false);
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
    // Logged before the offer, so the event counts presses, not skips that were granted.
    Analytics::LogEvent("Skip_Lose");
    if (!MasterControl::Instance) return;
    Ref<GameOverPanel> self = this;
    MasterControl::Instance->OfferReward(
        {.placement = "skip after a loss", .owner = Ref<Component>(this), .grant = [self] { self->Skip(); }});
}

void GameOverPanel::Skip() {
    GameController* game = GameController::instance;
    // A custom level records no skip, yet play still moves on below.
    if (game && game->selectedLevelData && game->selectedLevelData->custom.empty())
        LevelProgress::RecordSkip(game->currentLevel, game->selectedLevelData->mode);
    if (Controller::Instance) Controller::Instance->NextLevel(true);
    Deactive();
}

ZR_REGISTER_COMPONENT(GameOverPanel);

}  // namespace zr
