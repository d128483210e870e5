#pragma once
// The advertisement facade every part of the game calls: rewarded and interstitial
// advertisements, the banner, the internet check and the per-chapter online record, and opening
// links. One instance per run (`Instance`, the first created; a later one destroys its object),
// kept across scene loads, so put it on a root object. The pacing and the adapters live on its
// child MasterAdsController (made with the scripted stand-in when the scene has none).

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "services/AdsStandIn.h"
#include "services/Connectivity.h"

namespace zr {

class GameObject;
class MasterAdsController;

class MasterControl : public Component {
    ZR_COMPONENT(MasterControl)
public:
    // The first MasterControl created; null once it is destroyed.
    static inline MasterControl* Instance = nullptr;

    // Set by the application controller once the opening interstitial was handled in this run.
    bool didShowFirstInter = false;
    // The pacing and the adapters (found among the children).
    Ref<MasterAdsController> adsController;
    // 0 production units, 1 the networks' test units, 2 everything open (a build setting).
    int adsState = 0;
    bool isInit = false;
    // The waiting overlay (the application controller's pleaseWaitPanel): shown while an
    // internet check that asked for it is out, hidden when the last such check is answered.
    Ref<GameObject> waitingPanel;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- Operations for the rest of the game.
    // Asks for a rewarded advertisement. The callback is called once with true when the reward
    // is earned, once with false when none could be shown, and not at all when the player closes
    // it early; always on a later frame. A new request replaces a pending callback.
    void ShowRewardedAd(std::function<void(bool)> callback);
    // The same request with all three endings told, the early close included.
    enum class RewardAnswer { Earned, Failed, Closed };
    void RequestReward(std::function<void(RewardAnswer)> callback);
    // One rewarded offer, the way every button that pays for an advertisement asks for it.
    struct RewardedOffer {
        // Where it is offered (for the log).
        std::string placement;
        // The grant runs only while this component still exists (null: no such check).
        Ref<Component> owner;
        // What the player earns; with the developer switch on it runs at once.
        std::function<void()> grant;
        // Ask whether the device is online first (with the waiting overlay when waitingUI).
        bool checkInternet = false;
        bool waitingUI = false;
        // Offline (when checked), or no advertisement could be shown: optional.
        std::function<void()> offline;
        std::function<void()> failed;
        // The player closed the advertisement before its end (a countdown resumes here): optional.
        std::function<void()> closed;
    };
    // The developer switch, the internet check, the waiting overlay, the advertisement, the
    // owner's survival and the grant, in that order. The overlay is hidden on every answer.
    void OfferReward(RewardedOffer offer);
    // The pacing's settings as the store holds them (remote values with their defaults): read at
    // start and again after every complete copy of the remote values.
    struct Pacing {
        std::vector<int> levels, plays, seconds;
        int rewardSeconds = 15;
    };
    const Pacing& pacing() const { return pacing_; }
    void ReloadPacing();
    // Offers an interstitial (callers check their own remote switch first); the pacing and our
    // promises decide whether one shows. No result.
    void ShowInterstitialAd();
    // A level was set up (the pacing counts them).
    void CountGame();
    // The banner and its area (the screens make room while it shows).
    void ShowBanner();
    void HideBanner();
    bool isBannerShown() const { return bannerShown_; }
    // Answers whether the device is online, on a later frame. With useWaitingUI the waiting
    // overlay shows until the answer.
    void CheckInternet(std::function<void(bool)> callback, bool useWaitingUI);
    // Refreshes the online state (a check whose answer nobody waits for).
    void CheckInternet();
    // From chapter "chapter_premium_start2" - 1 on: checks the internet, stores "InternetChapter"
    // + chapter = "_internet" or "_no_internet" and records "premium_chap_" + the three-digit
    // chapter + "_end_internet" or "_end_no_internet". Earlier chapters: nothing.
    void LogInternet(int chapter);
    // Opens an http(s) link with the platform; a refused link is logged.
    void OpenURL(const std::string& url);

    // ---- Reports from MasterAdsController. The pending rewarded callback hears the ending
    // and is forgotten.
    void OnRewarded();
    void OnFail();
    void OnRewardClosed();
    // An internet check that asked for the waiting overlay is still out.
    bool isWaitingUI() const { return waitingChecks_ > 0; }

    // ---- What the layers above lend the facade (services cannot reach the screens).
    // Shows or hides the banner area (the application controller's banner image and the screens
    // that make room for it).
    void SetBannerArea(std::function<void(bool)> area) { bannerArea_ = std::move(area); }
    void ShowBannerArea(bool shown);
    // Shows the message popup with a title and a text by key (English default).
    void SetMessageShower(
        std::function<void(const std::string&, const std::string&, const std::string&)> shower) {
        messageShower_ = std::move(shower);
    }
    void ShowMessage(const std::string& title, const std::string& key, const std::string& english);

    // ---- The stand-in's settings (see AdsStandIn): the reward's ending and the forced online
    // answer (none: ask the network).
    static void SetStandIn(const AdsStandIn::Settings& settings);
    static const AdsStandIn::Settings& StandIn() { return AdsStandIn::CurrentSettings(); }
    // Interstitials offered in the life of this instance (shown or not).
    int interstitialAsks() const { return interstitialAsks_; }

    // Forgets the instance and puts the stand-in's settings, the connectivity and the pacing's
    // run counters back to their defaults (tests).
    static void Reset();

private:
    bool isInstance() const { return Instance == this; }
    void SetWaiting(bool shown);
    // Finds (or makes) the controller and starts it, once.
    MasterAdsController* Ads();
    void CopyPacing();
    void OnInternetAnswer(bool online, const std::function<void(bool)>& callback, bool usedWaitingUI);
    void Answer(RewardAnswer answer);

    std::function<void(RewardAnswer)> rewardCallBack;
    std::function<void(bool)> bannerArea_;
    std::function<void(const std::string&, const std::string&, const std::string&)> messageShower_;
    int waitingChecks_ = 0;
    int interstitialAsks_ = 0;
    Pacing pacing_;
    int reloadHook_ = 0;
    bool bannerShown_ = false;
};

}  // namespace zr
