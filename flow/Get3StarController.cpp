/*
 * Runs a timed offer that stands between a win and the win screen. Offer stores the star count and
 * Active opens the panel with a full countdown, which FixedUpdate then drains. Time out, the close
 * button and the reward all end in Deactive, which asks GameController for the win screen. Two
 * flags steer this: open_ lets each opening end once, and isCountDown is off while an
 * advertisement is out.
 */
#include "flow/Get3StarController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameController.h"
#include "services/MasterControl.h"
#include "services/ScreenStack.h"

namespace zr {

void Get3StarController::Awake() {}
void Get3StarController::OnDestroy() {}

void Get3StarController::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("subText", subText);
    v.field("listStar", listStar);
    v.field("time", time);
    v.field("progressImg", progressImg);
    v.op("OnClickBackBtn", this, &Get3StarController::OnClickBackBtn);
    v.op("OnClickGet3Star", this, &Get3StarController::OnClickGet3Star);
    v.op("OnClickNoThanks", this, &Get3StarController::OnClickNoThanks);
}

TextKey Get3StarController::SubTextKey(int stars) {
    if (stars == 1) return {"three_star_sub_1", "You only got 1 star\nWatch a video to get 3 stars now!"};
    return {"three_star_sub_2", "You only got 2 stars\nWatch a video to get 3 stars now!"};
}

std::string Get3StarController::SubText(int stars) {
    return LanguageComponent::Say(SubTextKey(stars));
}

// Counts outside 1 to 3 are pulled to the nearest end, so Offer(0) shows one star. The count is
// stored before Active, which picks the text and the stars from it.
void Get3StarController::Offer(int stars) {
    star = std::clamp(stars, 1, 3);
    Active();
}

void Get3StarController::Active() {
    LanguageComponent::Show(subText.get(), SubTextKey(star));
    for (size_t i = 0; i < listStar.size(); ++i)
        if (listStar[i]) listStar[i]->SetActive(static_cast<int>(i) < star);
    success = false;
    isCountDown = true;
    timing = time;
    if (progressImg) progressImg->fillAmount = 1;
    open_ = true;
    PanelInterface::Active();
    // The offer must be answered: the back key does nothing on it.
    ScreenStack::Open(this, screen::get3star, nullptr);
}

void Get3StarController::FixedUpdate() {
    // Only an offer opened by Active counts down.
    if (!isCountDown || !open_) return;
    timing -= Time::fixedDeltaTime();
    // The bar is the share of time left: 2 s of 5 s gives 0.4. The last step takes timing below
    // zero, so the share is held at 0, and a length of 0 is never divided by.
    if (progressImg) progressImg->fillAmount = time > 0 ? std::max(0.0f, timing / time) : 0.0f;
    if (timing < 0) {
        isCountDown = false;
        success = false;
        Deactive();
    }
}

// open_ drops before anything else, so a second call returns at the guard and the win screen is
// not asked for twice.
void Get3StarController::Deactive() {
    if (!open_) return;
    open_ = false;
    isCountDown = false;
    for (const auto& s : listStar)
        if (s) s->SetActive(false);
    ScreenStack::Close(this);
    // With no closing animator, or on an inactive object, there is no animation to end in
    // ClosePanel, so it is called directly.
    if (closingAnimator() && gameObject()->activeInHierarchy())
        PanelInterface::Deactive();
    else
        ClosePanel();
    if (GameController::instance) GameController::instance->DisplayWinGame();
}

void Get3StarController::ClosePanel() {
    gameObject()->SetActive(false);
}

void Get3StarController::OnClickBackBtn() {
    if (!open_) return;
    success = true;
    Deactive();
}

// Clearing isCountDown freezes the time and also turns away further presses until failed or closed
// sets it again.
void Get3StarController::OnClickGet3Star() {
    if (!open_ || !isCountDown) return;
    isCountDown = false;
    Ref<Get3StarController> self = this;
    if (!MasterControl::Instance) {
        isCountDown = true;
        return;
    }
    MasterControl::Instance->OfferReward({.placement = "three stars",
                                          .owner = Ref<Component>(this),
                                          .grant = [self] { self->Rewarded(); },
                                          .failed = [self] { self->isCountDown = true; },
                                          // Closed before its end: the offer counts down again.
                                          .closed = [self] { self->isCountDown = true; }});
}

// A reward that arrives after the offer has ended changes nothing. On3StarRewarded must come
// before Deactive, because Deactive brings up the win screen.
void Get3StarController::Rewarded() {
    if (!open_) return;
    isCountDown = false;
    success = true;
    if (GameController::instance) GameController::instance->On3StarRewarded();
    Deactive();
}

ZR_REGISTER_COMPONENT(Get3StarController);

}  // namespace zr
