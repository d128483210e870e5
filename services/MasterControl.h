#pragma once
// The advertisement facade every part of the game calls: rewarded and interstitial
// advertisements, the banner, the internet check and the per-chapter online record, and opening
// links. One instance per run (`Instance`, the first created; a later one destroys its object),
// kept across scene loads, so put it on a root object. Until the advertisement networks are
// wired, the answers come from AdsStandIn.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "services/AdsStandIn.h"

namespace zr {

class GameObject;

class MasterControl : public Component {
    ZR_COMPONENT(MasterControl)
public:
    // The first MasterControl created; null once it is destroyed.
    static inline MasterControl* Instance = nullptr;

    // Set by the application controller once the opening interstitial was handled in this run.
    bool didShowFirstInter = false;
    // Levels set up since the last advertisement (the game controller adds 1 per set-up).
    int countGame = 0;
    // The waiting overlay (the application controller's pleaseWaitPanel): shown while an
    // internet check that asked for it is out, hidden when the last such check is answered.
    Ref<GameObject> waitingPanel;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Operations for the rest of the game.
    // Asks for a rewarded advertisement. The callback is called once with true when the reward
    // is earned, once with false when none could be shown, and not at all when the player closes
    // it early; always on a later frame. A new request replaces a pending callback.
    void ShowRewardedAd(std::function<void(bool)> callback);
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
    // Offers an interstitial (callers check their own remote switch first). No result.
    void ShowInterstitialAd();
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

    // ---- Reports from the advertisement side (the stand-in, later the network adapters).
    // The reward was earned: the pending callback gets true and is forgotten.
    void OnRewarded();
    // No rewarded advertisement: the pending callback gets false and is forgotten.
    void OnFail();
    // An internet check is answered.
    void OnInternetAnswer(bool online, std::function<void(bool)> callback, bool usedWaitingUI);
    // An internet check that asked for the waiting overlay is still out.
    bool isWaitingUI() const { return waitingChecks_ > 0; }

    // ---- The stand-in's settings (see AdsStandIn) and what it saw.
    static void SetStandIn(const AdsStandIn::Settings& settings) { AdsStandIn::SetSettings(settings); }
    static const AdsStandIn::Settings& StandIn() { return AdsStandIn::CurrentSettings(); }
    // Interstitials asked for in the life of this instance (the stand-in shows none).
    int interstitialAsks() const { return standIn_.interstitialAsks(); }

    // Forgets the instance and puts the stand-in's settings back to their defaults (tests).
    static void Reset();

private:
    bool isInstance() const { return Instance == this; }
    void SetWaiting(bool shown);

    std::function<void(bool)> rewardCallBack;
    AdsStandIn standIn_;
    int waitingChecks_ = 0;
    Pacing pacing_;
    int reloadHook_ = 0;
    bool bannerShown_ = false;
};

}  // namespace zr
