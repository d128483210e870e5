// The screens are found by type in the scene rather than referenced: the adapter lives on the
// facade's object, which outlives the game scene, while the screens belong to the scene's canvas.
// Loads are immediate unless a reload pause is running, which Update counts down on the real
// clock before telling the controller.

#include "services/HouseAds.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "services/HouseAdBanner.h"
#include "services/HouseAdScreen.h"
#include "services/MasterAdsController.h"

namespace zr {

ZR_REGISTER_COMPONENT(HouseAds);

void HouseAds::Init(MasterAdsController& controller, std::function<void()> done) {
    controller_ = Ref<MasterAdsController>(&controller);
    // The loading screen has none: the screens come with the game scene's canvas.
    if (Screens().empty()) Log::Info("ADS: house advertisements wait for the game scene's screens");
    if (done) done();
}

const std::vector<Ref<HouseAdScreen>>& HouseAds::Screens() {
    bool stale =
        screens_.empty() || std::any_of(screens_.begin(), screens_.end(), [](const auto& s) { return !s; });
    if (stale) {
        screens_.clear();
        for (HouseAdScreen* s : World::FindObjectsOfType<HouseAdScreen>(true)) screens_.emplace_back(s);
    }
    return screens_;
}

HouseAdBanner* HouseAds::Banner() {
    if (!banner_) banner_ = World::FindObjectOfType<HouseAdBanner>(true);
    return banner_.get();
}

HouseAdScreen* HouseAds::Showing() const {
    for (const auto& s : screens_)
        if (s && s->isOpen()) return s.get();
    return nullptr;
}

HouseAdScreen* HouseAds::NextScreen() {
    const auto& list = Screens();
    if (list.empty() || Showing()) return nullptr;
    return list[turn_++ % list.size()].get();
}

void HouseAds::LoadBanner() {
    if (controller_ && Banner()) controller_->SetLoadedBanner(this);
}

void HouseAds::ShowBanner() {
    if (HouseAdBanner* b = Banner()) b->Show();
}

void HouseAds::HideBanner() {
    if (HouseAdBanner* b = Banner()) b->Hide();
}

bool HouseAds::IsInterstitialReady() const {
    return !screens_.empty() && !Showing() && interstitialIn_ < 0;
}

void HouseAds::LoadInterstitial() {
    wantInterstitial_ = true;
    if (interstitialIn_ < 0 && controller_ && !Screens().empty()) {
        wantInterstitial_ = false;
        controller_->SetLoadedInterstitial(this);
    }
}

void HouseAds::LoadRewardedVideo() {
    wantReward_ = true;
    if (rewardIn_ < 0 && controller_ && !Screens().empty()) {
        wantReward_ = false;
        controller_->SetLoadedReward(this);
    }
}

void HouseAds::ShowInterstitial() {
    HouseAdScreen* s = NextScreen();
    if (!s) {
        if (controller_) controller_->InterstitialCallback(false);
        return;
    }
    Ref<HouseAds> self = this;
    s->Open(HouseAdScreen::Kind::Interstitial, [self](HouseAdScreen::Ending) {
        if (!self) return;
        self->interstitialIn_ = kInterstitialReload;
        self->wantInterstitial_ = true;
        if (self->controller_) self->controller_->InterstitialCallback(true);
    });
}

void HouseAds::ShowRewardedVideo() {
    HouseAdScreen* s = NextScreen();
    if (!s) {
        if (controller_) controller_->OnFail();
        return;
    }
    Ref<HouseAds> self = this;
    s->Open(HouseAdScreen::Kind::Rewarded, [self](HouseAdScreen::Ending ending) {
        if (!self) return;
        self->rewardIn_ = kRewardReload;
        // The reward is told on the next frame, as a network's report is.
        if (ending == HouseAdScreen::Ending::Earned)
            self->rewardEarned_ = true;
        else if (self->controller_)
            self->controller_->OnRewardClosed();
    });
}

void HouseAds::OnRewarded() {
    if (controller_) controller_->OnRewarded();
}

void HouseAds::Update() {
    if (rewardEarned_) {
        rewardEarned_ = false;
        OnRewarded();
    }
    const float dt = Time::unscaledDeltaTime();
    if (interstitialIn_ >= 0 && (interstitialIn_ -= dt) < 0 && wantInterstitial_) LoadInterstitial();
    if (rewardIn_ >= 0 && (rewardIn_ -= dt) < 0 && wantReward_) LoadRewardedVideo();
}

}  // namespace zr
