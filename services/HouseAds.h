#pragma once
// The house advertisement adapter: our own promotions (challenge families, skins, the next
// chapter) as interstitials and rewarded advertisements, and our own banner strip. It needs no
// network, so every format is ready once its screens are in the scene; after an interstitial
// closes the next is ready 2 s later, after a rewarded one 1 s later.

#include <vector>

#include "engine/scene/Component.h"
#include "services/IAdsController.h"

namespace zr {

class HouseAdBanner;
class HouseAdScreen;

class HouseAds : public Component, public IAdsController {
    ZR_COMPONENT(HouseAds)
public:
    static constexpr float kInterstitialReload = 2.0f;
    static constexpr float kRewardReload = 1.0f;

    void Update() override;

    // ---- IAdsController.
    void Init(MasterAdsController& controller, std::function<void()> done) override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void LoadInterstitialEvents() override {}
    bool IsInterstitialReady() const override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void OnRewarded() override;
    void LoadNativeAd() override {}
    void ShowNativeAd() override {}
    void HideNativeAd() override {}
    void SetNext(IAdsController* next) override { next_ = next; }
    const char* AdapterName() const override { return "house"; }

    // The screen on show (null when none).
    HouseAdScreen* Showing() const;

private:
    // The promotion screens and the banner of the scene now shown (found again after a scene
    // change).
    const std::vector<Ref<HouseAdScreen>>& Screens();
    HouseAdBanner* Banner();
    HouseAdScreen* NextScreen();

    Ref<MasterAdsController> controller_;
    IAdsController* next_ = nullptr;
    std::vector<Ref<HouseAdScreen>> screens_;
    Ref<HouseAdBanner> banner_;
    size_t turn_ = 0;
    bool wantInterstitial_ = false, wantReward_ = false;
    float interstitialIn_ = -1, rewardIn_ = -1;
    bool rewardEarned_ = false;
};

}  // namespace zr
