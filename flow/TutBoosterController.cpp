/*
 * Runs a booster tutorial once per stored flag and sees that it ends only once. Start checks the
 * flag, marks the tutorial running, registers an end callback with GameUI and then runs the start
 * actions. From there End is reached through that callback or from Update when a drag begins,
 * while OnDisable and OnDestroy go through Withdraw. Both ways out test running_ first, so
 * whichever comes first wins and the other does nothing.
 */
#include "flow/TutBoosterController.h"

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/GameUI.h"
#include "flow/TutDragHint.h"

namespace zr {

ZR_REGISTER_COMPONENT(TutBoosterController);

void TutBoosterController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("s", s);
    v.field("isTele", isTele);
    v.field("action", action);
    v.field("actionOnDeactive", actionOnDeactive);
    v.op("SetTeleTop", this, &TutBoosterController::SetTeleTop);
    v.op("SetEraseTop", this, &TutBoosterController::SetEraseTop);
    v.op("SetNormal", this, &TutBoosterController::SetNormal);
    v.op("ActiveHandTutTele", this, &TutBoosterController::ActiveHandTutTele);
    v.op("ActiveHandTutErase", this, &TutBoosterController::ActiveHandTutErase);
    v.op("ActiveTutFilter", this, &TutBoosterController::ActiveTutFilter);
}

void TutBoosterController::Start() {
    if (s.empty()) {
        Log::Warning("LEVEL: ", gameObject()->path(), ": a booster tutorial without a preference name");
        return;
    }
    if (PlayerPrefs::GetInt(s, 0) != 0) return;
    // Set before the start actions run, so an End called from inside them finds the tutorial
    // running and is not ignored.
    running_ = true;
    instance = this;
    if (GameUI* hud = GameUI::Find()) hud->SetBoosterTutorial(this, isTele, [this] { End(); });
    action.Invoke();
    // Written as soon as the start actions have run, not at the end, so leaving the level halfway
    // still counts as shown.
    PlayerPrefs::SetInt(s, 1);
}

void TutBoosterController::Update() {
    if (running_ && TutDragHint::PlayerDragging()) End();
}

void TutBoosterController::End() {
    if (!running_) return;
    // Cleared before the end actions, so if one of them calls End or disables this object, the
    // second call returns at once.
    running_ = false;
    // A tutorial started later may have taken instance over, and its pointer must stay.
    if (instance == this) instance = nullptr;
    if (GameUI* hud = GameUI::Find()) hud->ClearBoosterTutorial(this);
    actionOnDeactive.Invoke();
}

// The level going (left, replayed) takes the tutorial's filter and hands off the in-game screen,
// which stays. The end actions are not run: they may show hints in the level that is going.
void TutBoosterController::Withdraw() {
    if (!running_) return;
    running_ = false;
    if (instance == this) instance = nullptr;
    GameUI* hud = GameUI::Find();
    if (!hud) return;
    hud->ClearBoosterTutorial(this);
    hud->SetNormal();
    SetShown(hud->tutFilter, false);
    SetShown(hud->handTeleTut, false);
    SetShown(hud->handEraseTut, false);
}

void TutBoosterController::OnDisable() {
    Withdraw();
}

void TutBoosterController::OnDestroy() {
    Withdraw();
}

void TutBoosterController::SetTeleTop() {
    if (GameUI* hud = GameUI::Find()) hud->SetTeleTop();
}

void TutBoosterController::SetEraseTop() {
    if (GameUI* hud = GameUI::Find()) hud->SetEraseTop();
}

void TutBoosterController::SetNormal() {
    if (GameUI* hud = GameUI::Find()) hud->SetNormal();
}

void TutBoosterController::ActiveHandTutTele(bool on) {
    if (GameUI* hud = GameUI::Find()) SetShown(hud->handTeleTut, on);
}

void TutBoosterController::ActiveHandTutErase(bool on) {
    if (GameUI* hud = GameUI::Find()) SetShown(hud->handEraseTut, on);
}

void TutBoosterController::ActiveTutFilter(bool on) {
    if (GameUI* hud = GameUI::Find()) SetShown(hud->tutFilter, on);
}

}  // namespace zr
