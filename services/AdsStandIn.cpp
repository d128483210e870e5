#include "services/AdsStandIn.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "services/MasterAdsController.h"

namespace zr {

ZR_REGISTER_COMPONENT(AdsStandIn);

namespace {

AdsStandIn::Settings& Current() {
    static AdsStandIn::Settings s;
    return s;
}

}  // namespace

void AdsStandIn::SetSettings(const Settings& settings) {
    Current() = settings;
}

const AdsStandIn::Settings& AdsStandIn::CurrentSettings() {
    return Current();
}

std::optional<AdsStandIn::Reward> AdsStandIn::ParseReward(std::string_view text) {
    if (text == "earned") return Reward::Earned;
    if (text == "failed") return Reward::Failed;
    if (text == "closed") return Reward::Closed;
    return std::nullopt;
}

std::optional<bool> AdsStandIn::ParseOnline(std::string_view text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

const char* AdsStandIn::RewardName(Reward reward) {
    switch (reward) {
        case Reward::Earned:
            return "earned";
        case Reward::Failed:
            return "failed";
        case Reward::Closed:
            return "closed";
    }
    return "?";
}

void AdsStandIn::Init(MasterAdsController& controller, std::function<void()> done) {
    controller_ = Ref<MasterAdsController>(&controller);
    if (done) done();
}

void AdsStandIn::Queue(Ending ending) {
    pending_.push_back({Time::frameCount(), ending});
}

void AdsStandIn::LoadBanner() {
    if (controller_) controller_->SetLoadedBanner(this);
}

void AdsStandIn::LoadInterstitial() {
    if (controller_) controller_->SetLoadedInterstitial(this);
}

void AdsStandIn::ShowInterstitial() {
    Queue(Ending::InterstitialClosed);
}

void AdsStandIn::LoadRewardedVideo() {
    if (!controller_) return;
    // A "failed" setting is a network that has nothing to give: a load made for a waiting request
    // fails (one made ahead of time simply finds nothing).
    if (Current().reward == Reward::Failed) {
        if (controller_->showReward) Queue(Ending::Failed);
    } else
        controller_->SetLoadedReward(this);
}

void AdsStandIn::ShowRewardedVideo() {
    switch (Current().reward) {
        case Reward::Earned:
            Queue(Ending::Earned);
            break;
        case Reward::Failed:
            Queue(Ending::Failed);
            break;
        case Reward::Closed:
            Queue(Ending::Closed);
            break;
    }
}

void AdsStandIn::OnRewarded() {
    if (controller_) controller_->OnRewarded();
}

void AdsStandIn::Update() {
    if (pending_.empty()) return;
    // Endings asked for before this frame, in order; what they start waits for a later frame.
    const int64_t now = Time::frameCount();
    std::vector<Pending> due, later;
    for (auto& p : pending_) (p.frame < now ? due : later).push_back(p);
    pending_ = std::move(later);
    for (const Pending& p : due) {
        MasterAdsController* c = controller_.get();
        if (!c) return;
        switch (p.ending) {
            case Ending::Earned:
                Log::Info("ADS: stand-in rewarded advertisement earned");
                OnRewarded();
                break;
            case Ending::Failed:
                Log::Info("ADS: stand-in rewarded advertisement failed");
                c->OnFail();
                break;
            case Ending::Closed:
                Log::Info("ADS: stand-in rewarded advertisement closed");
                c->OnRewardClosed();
                break;
            case Ending::InterstitialClosed:
                c->InterstitialCallback(true);
                LoadInterstitial();
                break;
        }
    }
}

void AdsStandIn::OnDisable() {
    pending_.clear();
}

}  // namespace zr
