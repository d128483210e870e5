#include "services/AdsStandIn.h"

#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "services/MasterControl.h"

namespace zr {

namespace {

AdsStandIn::Settings& Current() {
    static AdsStandIn::Settings s;
    return s;
}

// Moves the entries asked for before `frame` out of `list`, keeping the rest in order.
template <class T>
std::vector<T> TakeDue(std::vector<T>& list, int64_t frame) {
    std::vector<T> due, later;
    for (auto& e : list) (e.frame < frame ? due : later).push_back(std::move(e));
    list = std::move(later);
    return due;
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

void AdsStandIn::RequestReward() {
    rewards_.push_back({Time::frameCount(), Current().reward});
}

void AdsStandIn::RequestInternet(std::function<void(bool)> callback, bool useWaitingUI) {
    checks_.push_back({Time::frameCount(), Current().online, std::move(callback), useWaitingUI});
}

void AdsStandIn::Update(MasterControl& facade) {
    const int64_t now = Time::frameCount();
    for (const PendingReward& r : TakeDue(rewards_, now)) {
        Log::Info("ADS: stand-in rewarded advertisement ", RewardName(r.outcome));
        if (r.outcome == Reward::Earned)
            facade.OnRewarded();
        else if (r.outcome == Reward::Failed)
            facade.OnFail();
    }
    for (PendingCheck& c : TakeDue(checks_, now))
        facade.OnInternetAnswer(c.online, std::move(c.callback), c.useWaitingUI);
}

void AdsStandIn::Clear() {
    rewards_.clear();
    checks_.clear();
}

}  // namespace zr
