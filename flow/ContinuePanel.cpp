/*
 * Runs a timed offer that ends in one yes or no. SetUp stores the caller's callback and starts the
 * countdown, Update turns its end into a false answer, and the buttons lead to a granted reward or
 * a refusal. These endings meet in Answer, while the `active` flag decides whether the countdown
 * moves.
 */
#include "flow/ContinuePanel.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "flow/Controller.h"
#include "services/Analytics.h"
#include "services/MasterControl.h"

namespace zr {

void ContinuePanel::Awake() {}
void ContinuePanel::OnDestroy() {}

void ContinuePanel::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("progressImg", progressImg);
    v.field("noBtn", noBtn);
    v.op("Continue", this, &ContinuePanel::Continue);
    v.op("NoThankClick", this, &ContinuePanel::NoThankClick);
    v.op("ClosePanel", this, &ContinuePanel::ClosePanel);
    v.op("OnClickContinue", this, &ContinuePanel::OnClickContinue);
    v.op("OnClickNoThanks", this, &ContinuePanel::OnClickNoThanks);
}

void ContinuePanel::SetUp(std::function<void(bool)> onAnswer) {
    callback = std::move(onAnswer);
    active = true;
    timer = kSeconds;
    if (noBtn) noBtn->SetActive(false);
    if (progressImg) progressImg->fillAmount = 1;
    gameObject()->SetActive(true);
}

void ContinuePanel::Update() {
    if (!active) return;
    if (timer <= 0) {
        active = false;
        Answer(false);
        return;
    }
    timer -= Time::deltaTime();
    if (progressImg) progressImg->fillAmount = std::max(0.0f, timer / kSeconds);
    if (timer > kNoButtonAfter && noBtn && !noBtn->activeSelf()) noBtn->SetActive(true);
}

void ContinuePanel::Continue() {
    if (!callback) return;
    // Stops Update from counting, so the offer cannot time out while the advertisement is asked
    // for. The paths without a reward set the flag again and the timer goes on from where it
    // stood, for example at 2.4 s.
    active = false;
    Analytics::LogEvent("continue_reward_click");
    Ref<ContinuePanel> self = this;
    if (!MasterControl::Instance) {
        active = true;
        return;
    }
    MasterControl::Instance->OfferReward({.placement = "continue",
                                          .owner = Ref<Component>(this),
                                          .grant =
                                              [self] {
                                                  if (self->callback) self->Answer(true);
                                              },
                                          .failed = [self] { self->active = true; },
                                          // Closed before its end: the offer counts down again.
                                          .closed = [self] { self->active = true; }});
}

void ContinuePanel::NoThankClick() {
    active = false;
    Answer(false);
}

void ContinuePanel::ClosePanel() {
    gameObject()->SetActive(false);
}

// The callback is moved out and the panel closed before the call, so a callback that calls SetUp
// again keeps its new function and its open panel. With no callback stored this only hides the
// panel.
void ContinuePanel::Answer(bool yes) {
    auto fn = std::move(callback);
    callback = nullptr;
    ClosePanel();
    if (fn) fn(yes);
}

ZR_REGISTER_COMPONENT(ContinuePanel);

}  // namespace zr
