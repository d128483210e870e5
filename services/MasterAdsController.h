#pragma once
// The advertisement pacing and the per-frame state machine between MasterControl and the
// adapters (its children that implement IAdsController): when an interstitial may show, which
// adapter shows what, and the reports that come back. Lives on a child of MasterControl's object.
//
// On top of the pacing rules two promises hold: no interstitial opens while a level is being
// played or set up (the play guard, given by the game flow), and none in the first run after
// installation.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "services/IAdsController.h"
#include "services/MasterControl.h"

namespace zr {

class MasterAdsController : public Component {
    ZR_COMPONENT(MasterAdsController)
public:
    // ---- Adapters and their reports.
    std::vector<IAdsController*> adsControllers;
    IAdsController* currentLoadedBannerCtr = nullptr;
    IAdsController* currentLoadedInterstitialCtr = nullptr;
    IAdsController* currentLoadedRewardCtr = nullptr;

    // ---- Requests and timers (seconds).
    bool showBanner = false, showInterstitial = false, showReward = false;
    bool canShow = false;
    bool isInit = false;
    float bannerAdWaitTime = 0, rewardedAdWaitTime = 0;

    // ---- Pacing (read from the store: remote values with their defaults).
    std::vector<int> adSetting_level_list, adSetting_play_list, adSetting_time_normal_list;
    int adSetting_time_reward = 15;
    // A rewarded advertisement was shown since the last interstitial.
    bool isReward = false;
    // Levels set up since the last advertisement.
    int countGame = 0;

    void visit(FieldVisitor& v) override;
    void Update() override;
    void FixedUpdate() override;

    // Start-up: "TimeToShowAds" becomes now, the active adapter children are collected and
    // initialised, the pacing is read. Called once by MasterControl.
    void Init(MasterControl& facade);
    void LoadAdsSettings();

    // Whether the pacing rules allow an interstitial now (the promises aside).
    bool isAllowShowInter() const;
    // Offers an interstitial for a panel (may be null); shown on the next frame when allowed and
    // loaded. The play guard and the first run refuse it as "not allowed".
    void ShowInterstitial(Component* panel);
    void ShowRewardedVideo();
    void ShowBanner();
    void HideBanner();
    void ResetCountGame() { countGame = 0; }
    void SetRewardUser();

    // ---- Reports from the adapters (main thread).
    void SetLoadedBanner(IAdsController* adapter) { currentLoadedBannerCtr = adapter; }
    void SetLoadedInterstitial(IAdsController* adapter) { currentLoadedInterstitialCtr = adapter; }
    void SetLoadedReward(IAdsController* adapter) { currentLoadedRewardCtr = adapter; }
    // An interstitial closed (true) or failed to load or show (false).
    void InterstitialCallback(bool success);
    // The reward was earned / the player closed the advertisement before it / none could be had.
    void OnRewarded();
    void OnRewardClosed();
    void OnFail();

    // ---- The promises' inputs.
    // True while a level is being played or set up (the game flow registers it; none: false).
    static void SetPlayGuard(std::function<bool()> levelInPlay);
    // This run is the first after installation (no earlier start left its reference moment).
    bool isFirstRun() const { return firstRun_; }

    // ---- What the adapter choice and the scripts see.
    // "house" or "standin": the command line's choice, else the stored "AdsAdapter", else the
    // default (the stand-in; a windowed run sets the house adapter as its default).
    static std::string AdapterChoice();
    static void SetAdapterOverride(const std::string& name) { override_ = name; }
    static void SetDefaultAdapter(const std::string& name) { default_ = name; }
    static constexpr const char* kAdapterKey = "AdsAdapter";
    // Interstitials shown in this run, and how many were refused by the promises.
    static int InterstitialsShown() { return shown_; }
    static int InterstitialsHeldBack() { return heldBack_; }
    // Forgets the run's counters, the guard and the choices (tests).
    static void Reset();

private:
    IAdsController* first() const { return adsControllers.empty() ? nullptr : adsControllers.front(); }
    IAdsController* last() const { return adsControllers.empty() ? nullptr : adsControllers.back(); }
    bool HeldBackByPromise() const;
    void SetNotificationAd(bool pending) const;

    Ref<MasterControl> facade_;
    Ref<Component> currentPanel_;
    bool initReported_ = false;
    bool chk = false, chk2 = false;
    bool firstRun_ = false;
    static inline std::function<bool()> guard_;
    static inline std::string override_, default_;
    static inline int shown_ = 0, heldBack_ = 0;
};

}  // namespace zr
