/*
 * Runs one showing of a promotion from Open to End. Open freezes the game's time and registers
 * with the screen stack, Update counts unscaled seconds, and End undoes both before reporting. A
 * rewarded showing ends by itself when its time runs out, while an interstitial waits for a close.
 * Hiding the object from outside also leads to End.
 */
#include "services/HouseAdScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/LanguageComponent.h"
#include "services/ScreenStack.h"

namespace zr {

void HouseAdScreen::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("closeAfter", closeAfter);
    v.field("rewardSeconds", rewardSeconds);
    v.field("closeButton", closeButton);
    v.field("countdownText", countdownText);
    v.field("progressImg", progressImg);
    v.field("title", title);
    v.field("message", message);
    v.field("picture", picture);
    v.op("OnClickClose", this, &HouseAdScreen::OnClickClose);
}

float HouseAdScreen::CloseDelay() const {
    // std::clamp would let a NaN through, so a non-finite scene value becomes the maximum first.
    return std::clamp(std::isfinite(closeAfter) ? closeAfter : kMaxCloseAfter, 0.0f, kMaxCloseAfter);
}

float HouseAdScreen::RewardDuration() const {
    return std::clamp(std::isfinite(rewardSeconds) ? rewardSeconds : kMaxRewardSeconds, 1.0f,
                      kMaxRewardSeconds);
}

bool HouseAdScreen::isCloseShown() const {
    return open_ && closeButton && closeButton->activeSelf();
}

void HouseAdScreen::Open(Kind kind, std::function<void(Ending)> onEnd) {
    kind_ = kind;
    onEnd_ = std::move(onEnd);
    elapsed_ = 0;
    // No real count is -1, so the first ShowCountdown gets past its unchanged-second check even
    // when the count equals the last showing's.
    shownSeconds_ = -1;
    open_ = true;
    // The game behind stands still, as an app does behind a network's advertisement.
    scaleBefore_ = Time::timeScale();
    Time::setTimeScale(0);
    gameObject()->SetActive(true);
    // Drawn over every other screen of the canvas.
    gameObject()->transform()->SetAsLastSibling();
    Fill();
    if (closeButton) closeButton->SetActive(kind_ == Kind::Rewarded || CloseDelay() <= 0);
    if (progressImg) progressImg->fillAmount = 0;
    ShowCountdown();
    ScreenStack::Open(this, screen::ads, [this] {
        if (isCloseShown()) OnClickClose();
    });
}

void HouseAdScreen::ShowCountdown() {
    const float total = kind_ == Kind::Interstitial ? CloseDelay() : RewardDuration();
    const float left = std::max(0.0f, total - elapsed_);
    // Rounded up: with 3 s in total and 0.5 s elapsed, the 2.5 s left read as 3, and 0 is reached
    // only when the time is over.
    const int seconds = static_cast<int>(std::ceil(left));
    if (progressImg) progressImg->fillAmount = total > 0 ? std::min(1.0f, elapsed_ / total) : 1.0f;
    // The bar moves at each call; the text is rebuilt only when the whole second changes.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (!countdownText) return;
    const bool counting = seconds > 0;
    countdownText->gameObject()->SetActive(counting);
    if (!counting) return;
    if (kind_ == Kind::Interstitial)
        LanguageComponent::Show(countdownText.get(),
                                {"house_ad_close_in", "CLOSE IN {0}", {std::to_string(seconds)}});
    else
        LanguageComponent::Show(countdownText.get(),
                                {"house_ad_reward_in", "REWARD IN {0}", {std::to_string(seconds)}});
}

void HouseAdScreen::Update() {
    if (!open_) return;
    elapsed_ += Time::unscaledDeltaTime();
    ShowCountdown();
    if (kind_ == Kind::Interstitial) {
        if (closeButton && !closeButton->activeSelf() && elapsed_ >= CloseDelay())
            closeButton->SetActive(true);
    } else if (elapsed_ >= RewardDuration()) {
        End(Ending::Earned);
    }
}

void HouseAdScreen::OnClickClose() {
    if (!open_) return;
    if (kind_ == Kind::Interstitial && !isCloseShown()) return;
    End(kind_ == Kind::Rewarded && elapsed_ >= RewardDuration() ? Ending::Earned : Ending::Closed);
}

// Passes hide as false because the object is already being disabled.
void HouseAdScreen::OnDisable() {
    // Hidden from outside while open (going home, a scene change): it ends as closed.
    if (open_) End(Ending::Closed, false);
}

void HouseAdScreen::End(Ending ending, bool hide) {
    // Cleared first because SetActive(false) below can bring OnDisable, which would otherwise end
    // the showing a second time.
    open_ = false;
    // Unless something else changed it meanwhile (a pause panel keeps its own).
    if (Time::timeScale() == 0) Time::setTimeScale(scaleBefore_);
    ScreenStack::Close(this);
    if (hide) gameObject()->SetActive(false);
    // Moved out before the call, so a callback that opens this screen again keeps the new callback
    // it sets.
    auto fn = std::move(onEnd_);
    onEnd_ = nullptr;
    if (fn) fn(ending);
}

}  // namespace zr
