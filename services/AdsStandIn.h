#pragma once
// The scripted advertisement adapter the tests and headless runs use: every format is "loaded"
// at once, an interstitial closes on the next frame, and a rewarded one ends on the next frame as
// the settings say (earned, failed or closed early). The settings come from the command line
// (--ads-reward, --online) or from tests; --online's answer is the connectivity's forced one.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "services/IAdsController.h"

namespace zr {

class AdsStandIn : public Component, public IAdsController {
    ZR_COMPONENT(AdsStandIn)
public:
    // What a rewarded request ends in.
    enum class Reward { Earned, Failed, Closed };
    struct Settings {
        Reward reward = Reward::Earned;
        // The forced answer to "online?"; none: the network is asked.
        std::optional<bool> online = true;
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

    void Update() override;
    void OnDisable() override;

    // ---- IAdsController.
    void Init(MasterAdsController& controller, std::function<void()> done) override;
    void LoadBanner() override;
    void ShowBanner() override {}
    void HideBanner() override {}
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void LoadInterstitialEvents() override {}
    bool IsInterstitialReady() const override { return true; }
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void OnRewarded() override;
    void LoadNativeAd() override {}
    void ShowNativeAd() override {}
    void HideNativeAd() override {}
    void SetNext(IAdsController* next) override { next_ = next; }
    const char* AdapterName() const override { return "standin"; }

private:
    enum class Ending { Earned, Failed, Closed, InterstitialClosed };
    struct Pending {
        int64_t frame;
        Ending ending;
    };
    void Queue(Ending ending);

    Ref<MasterAdsController> controller_;
    IAdsController* next_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace zr
