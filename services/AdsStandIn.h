#pragma once
// Stands in for the advertisement networks behind MasterControl until real ones are wired: a
// rewarded request is answered from a setting (earned, failed or closed) and an internet check
// from an online setting, each on a later frame, the way a network answers; interstitials are
// only counted. The settings come from the command line (--ads-reward, --online) or from tests.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zr {

class MasterControl;

class AdsStandIn {
public:
    // What a rewarded request ends in: the reward earned (answer true), no advertisement
    // (answer false), or the player closing it early (no answer).
    enum class Reward { Earned, Failed, Closed };
    struct Settings {
        Reward reward = Reward::Earned;
        bool online = true;
    };

    // The settings every request reads when it is made (process-wide, so the command line can
    // set them before the game scene exists).
    static void SetSettings(const Settings& settings);
    static const Settings& CurrentSettings();

    // Command-line values: "earned", "failed", "closed" and "yes", "no" (exact, lower case);
    // nullopt for anything else.
    static std::optional<Reward> ParseReward(std::string_view text);
    static std::optional<bool> ParseOnline(std::string_view text);
    static const char* RewardName(Reward reward);

    // Queues the answer to a rewarded request or an internet check made now.
    void RequestReward();
    void RequestInternet(std::function<void(bool)> callback, bool useWaitingUI);
    void CountInterstitial() { ++interstitialAsks_; }
    int interstitialAsks() const { return interstitialAsks_; }

    // Hands every answer asked for before this frame to the facade's reports (OnRewarded,
    // OnFail, OnInternetAnswer). Requests made while answering wait for a later frame.
    void Update(MasterControl& facade);
    // Drops every pending answer.
    void Clear();

private:
    struct PendingReward {
        int64_t frame;
        Reward outcome;
    };
    struct PendingCheck {
        int64_t frame;
        bool online;
        std::function<void(bool)> callback;
        bool useWaitingUI;
    };
    std::vector<PendingReward> rewards_;
    std::vector<PendingCheck> checks_;
    int interstitialAsks_ = 0;
};

}  // namespace zr
