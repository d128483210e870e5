#pragma once
// What an advertisement adapter does for MasterAdsController: load and show the three formats,
// and report back through the controller (loaded formats, closed or failed interstitials, earned,
// closed or failed rewarded ones). A phone build's network adapter implements the same slots;
// here the house adapter (our own promotions) and the scripted stand-in do.

#include <functional>

namespace zr {

class MasterAdsController;

class IAdsController {
public:
    virtual ~IAdsController() = default;

    // Called once by the controller at start; `done` is called (on the main thread) when the
    // adapter is ready to load.
    virtual void Init(MasterAdsController& controller, std::function<void()> done) = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadInterstitial() = 0;
    // Shows the loaded interstitial; the adapter reports InterstitialCallback when it closes.
    virtual void ShowInterstitial() = 0;
    virtual void LoadInterstitialEvents() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadRewardedVideo() = 0;
    // Shows the loaded rewarded advertisement; the adapter reports OnRewarded, OnRewardClosed or
    // OnFail on a later frame.
    virtual void ShowRewardedVideo() = 0;
    // The network's reward report, turned into the controller's OnRewarded on the next frame.
    virtual void OnRewarded() = 0;
    virtual void LoadNativeAd() = 0;
    virtual void ShowNativeAd() = 0;
    virtual void HideNativeAd() = 0;
    // The adapter to fall back on (none: null).
    virtual void SetNext(IAdsController* next) = 0;
    // For the log and the choice of adapter: "house", "standin", ...
    virtual const char* AdapterName() const = 0;
};

}  // namespace zr
