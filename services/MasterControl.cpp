/*
 * Passes the game's advertisement requests to a MasterAdsController child and brings the endings
 * back through one stored callback. Awake claims Instance, finds or builds the controller and
 * reads the pacing; the controller itself is initialised by the first call that goes through
 * Ads(), which Start makes if nobody did before. A rewarded request stores its callback, the
 * controller works over later frames, and its report ends in Answer, which takes the callback out
 * and runs it. Internet checks run beside this and share a counter that decides when the waiting
 * overlay goes.
 */
#include "services/MasterControl.h"

#include <memory>

#include "services/DevSwitch.h"
#include "services/HouseAds.h"
#include "services/MasterAdsController.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/Analytics.h"
#include "services/LevelCatalogue.h"
#include "services/PrefKeys.h"
#include "services/PrefList.h"
#include "services/RemoteConfig.h"
#include "services/StoreLinks.h"

namespace zr {

ZR_REGISTER_COMPONENT(MasterControl);

namespace {

// Answers reach code all over the game; one that throws must not take the frame loop with it.
template <class Fn, class... Args>
void Call(const Fn& callback, const char* what, Args... args) {
    // An unset callback is normal here: the lent functions are optional, and a second report finds
    // the rewarded callback already taken.
    if (!callback) return;
    try {
        callback(args...);
    } catch (const std::exception& e) {
        Log::Error("ADS: the ", what, " callback threw: ", e.what());
    } catch (...) {
        Log::Error("ADS: the ", what, " callback threw");
    }
}

}  // namespace

void MasterControl::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("didShowFirstInter", didShowFirstInter);
    v.field("adsState", adsState);
    v.field("adsController", adsController);
    v.field("waitingPanel", waitingPanel);
    v.op("ShowInterstitialAd", this, &MasterControl::ShowInterstitialAd);
    v.op("ShowBanner", this, &MasterControl::ShowBanner);
    v.op("HideBanner", this, &MasterControl::HideBanner);
    v.op("LogInternet", this, &MasterControl::LogInternet);
    v.op("OpenURL", this, &MasterControl::OpenURL);
}

void MasterControl::Awake() {
    // The duplicate returns before it touches Instance, the controller or the reload hook. Start,
    // Ads and OnDestroy compare against Instance too, so it does nothing in them either.
    if (Instance && Instance != this) {
        Log::Info("ADS: a second MasterControl on ", gameObject()->path(), " removes itself");
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    World::DontDestroyOnLoad(gameObject());
    if (!adsController) adsController = gameObject()->GetComponentInChildren<MasterAdsController>(true);
    if (!adsController) {
        // A bare facade (tests, sandboxes) gets the controller with both adapters.
        GameObject* holder = GameObject::Create("AdsController", gameObject());
        adsController = holder->AddComponent<MasterAdsController>();
        GameObject::Create("StandIn", holder)->AddComponent<AdsStandIn>();
        GameObject::Create("House", holder)->AddComponent<HouseAds>();
    }
    ReloadPacing();
    // The hook captures no object and looks Instance up when it runs, so it does nothing while
    // there is no instance.
    reloadHook_ = RemoteConfig::AddReloadHook([] {
        if (Instance) Instance->ReloadPacing();
    });
}

MasterAdsController* MasterControl::Ads() {
    if (!isInstance() || !adsController) return nullptr;
    if (!isInit) {
        // Set before Init runs, so a call that comes back through Ads() during the initialisation
        // gets the controller instead of starting it a second time.
        isInit = true;
        if (adsState == 1) Log::Info("ADS: test units: ON");
        adsController->Init(*this);
        CopyPacing();
    }
    return adsController.get();
}

void MasterControl::CopyPacing() {
    if (MasterAdsController* c = adsController.get())
        pacing_ = {c->adSetting_level_list, c->adSetting_play_list, c->adSetting_time_normal_list,
                   c->adSetting_time_reward};
}

void MasterControl::ReloadPacing() {
    if (MasterAdsController* c = adsController.get()) c->LoadAdsSettings();
    CopyPacing();
    Log::Info("ADS: pacing settings read (", pacing_.levels.size(), " level steps, reward pause ",
              pacing_.rewardSeconds, " s)");
}

void MasterControl::Start() {
    if (!isInstance()) return;
    Ads();
    CheckInternet();
}

void MasterControl::OnDestroy() {
    // Only the registered instance cleans up. A duplicate being destroyed must not clear the
    // pointer to the one in use.
    if (Instance == this) {
        RemoteConfig::RemoveReloadHook(reloadHook_);
        Instance = nullptr;
    }
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
    RequestReward([callback = std::move(callback)](RewardAnswer answer) {
        // The early close is not told here: callers of this form wait for a new request.
        if (answer != RewardAnswer::Closed && callback) callback(answer == RewardAnswer::Earned);
    });
}

void MasterControl::RequestReward(std::function<void(RewardAnswer)> callback) {
    rewardCallBack = std::move(callback);
    if (MasterAdsController* c = Ads()) {
        c->ShowRewardedVideo();
    } else {
        Log::Error("ADS: no advertisement controller; the rewarded request fails");
        Answer(RewardAnswer::Failed);
    }
}

void MasterControl::OfferReward(RewardedOffer offer) {
    // The callbacks below run after this call has returned, so they share one heap copy of the
    // offer.
    auto shared = std::make_shared<RewardedOffer>(std::move(offer));
    // Noted at the start to tell an offer made without an owner, which is always granted, from one
    // whose owner has since been destroyed, which gets no answer.
    const bool hasOwner = shared->owner.raw() != nullptr;
    auto alive = [shared, hasOwner] { return !hasOwner || static_cast<bool>(shared->owner); };
    if (DevSwitch::IsOn()) {
        Log::Info("ADS: ", shared->placement, ": granted by the developer switch");
        if (alive() && shared->grant) shared->grant();
        return;
    }
    Ref<MasterControl> self = this;
    auto showAd = [self, shared, alive] {
        if (!self) return;
        self->RequestReward([self, shared, alive](RewardAnswer answer) {
            // Comes before the owner check, so the overlay goes even when the owner is gone. It
            // stays up while another check that asked for it is still out.
            if (self && !self->isWaitingUI()) self->SetWaiting(false);
            if (!alive()) return;
            switch (answer) {
                case RewardAnswer::Earned:
                    if (shared->grant) shared->grant();
                    break;
                case RewardAnswer::Failed:
                    Log::Info("ADS: ", shared->placement, ": no advertisement to show");
                    if (shared->failed) shared->failed();
                    break;
                case RewardAnswer::Closed:
                    Log::Info("ADS: ", shared->placement, ": closed before the reward");
                    if (shared->closed) shared->closed();
                    break;
            }
        });
    };
    if (!shared->checkInternet) {
        showAd();
        return;
    }
    CheckInternet(
        [shared, alive, showAd](bool online) {
            // Checked here and once more when the advertisement ends, because the owner can
            // disappear during either wait.
            if (!alive()) return;
            if (!online) {
                Log::Info("ADS: ", shared->placement, ": offline");
                if (shared->offline) shared->offline();
                return;
            }
            showAd();
        },
        shared->waitingUI);
}

void MasterControl::ShowInterstitialAd() {
    // Counted before the controller is looked up, so the number covers asks that the pacing
    // refuses or that find no controller.
    ++interstitialAsks_;
    if (MasterAdsController* c = Ads()) c->ShowInterstitial(nullptr);
}

void MasterControl::CountGame() {
    if (MasterAdsController* c = Ads()) ++c->countGame;
}

void MasterControl::ShowBanner() {
    if (MasterAdsController* c = Ads())
        c->ShowBanner();
    else
        ShowBannerArea(true);
}

void MasterControl::HideBanner() {
    if (MasterAdsController* c = Ads())
        c->HideBanner();
    else
        ShowBannerArea(false);
}

void MasterControl::ShowBannerArea(bool shown) {
    // Stored before the callback runs, so screens that read isBannerShown() while they rearrange
    // see the new state.
    bannerShown_ = shown;
    Log::Debug("ADS: banner area ", shown ? "shown" : "hidden");
    Call(bannerArea_, "banner area", shown);
}

void MasterControl::ShowMessage(const std::string& title, const std::string& key,
                                const std::string& english) {
    if (!messageShower_) {
        Log::Info("ADS: ", title, ": ", english);
        return;
    }
    Call(messageShower_, "message", title, key, english);
}

void MasterControl::CheckInternet(std::function<void(bool)> callback, bool useWaitingUI) {
    if (useWaitingUI) {
        ++waitingChecks_;
        SetWaiting(true);
    }
    // If the facade is gone when the answer arrives, the caller still hears it; only the counter
    // and the overlay are left out.
    Ref<MasterControl> self = this;
    Connectivity::Check([self, callback = std::move(callback), useWaitingUI](bool online) {
        if (self)
            self->OnInternetAnswer(online, callback, useWaitingUI);
        else
            Call(callback, "internet check", online);
    });
}

void MasterControl::CheckInternet() {
    CheckInternet([](bool) {}, false);
}

void MasterControl::LogInternet(int chapter) {
    // With a stored start of 31, chapter 30 is the first one checked and 29 returns here.
    if (chapter < PrefKeys::ChapterPremiumStart.Get() - 1) return;
    std::string label = LevelCatalogue::convertLv(chapter);
    CheckInternet(
        [chapter, label](bool online) {
            PlayerPrefs::SetString(PrefKeys::InternetChapter(chapter), online ? "_internet" : "_no_internet");
            Analytics::LogEvent("premium_chap_" + label + (online ? "_end_internet" : "_end_no_internet"));
        },
        false);
}

void MasterControl::OpenURL(const std::string& url) {
    // Only the game's own fixed addresses leave the game.
    if (!StoreLinks::IsFixed(url)) {
        Log::Warning("DEVICE: refused to open \"", url, "\" (not one of the game's own addresses)");
        return;
    }
    Application::OpenURL(url);
}

void MasterControl::Answer(RewardAnswer answer) {
    // Moved out and cleared before the call, because the callback may request the next
    // advertisement. That stores a new callback, which clearing afterwards would wipe out. It also
    // means one request is answered at most once.
    std::function<void(RewardAnswer)> callback = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    Call(callback, "rewarded advertisement", answer);
}

void MasterControl::OnRewarded() {
    Answer(RewardAnswer::Earned);
}

void MasterControl::OnFail() {
    Answer(RewardAnswer::Failed);
}

void MasterControl::OnRewardClosed() {
    Answer(RewardAnswer::Closed);
}

void MasterControl::OnInternetAnswer(bool online, const std::function<void(bool)>& callback,
                                     bool usedWaitingUI) {
    // With two checks out, the first answer takes the counter from 2 to 1 and the overlay stays;
    // the second takes it to 0 and hides it. Hiding comes before the callback, so a callback that
    // starts another waiting check keeps its overlay.
    if (usedWaitingUI && waitingChecks_ > 0 && --waitingChecks_ == 0) SetWaiting(false);
    Call(callback, "internet check", online);
}

void MasterControl::SetWaiting(bool shown) {
    // Without a panel this does nothing, while waitingChecks_ goes on counting, so isWaitingUI()
    // does not depend on one.
    if (GameObject* panel = waitingPanel.get()) panel->SetActive(shown);
}

void MasterControl::SetStandIn(const AdsStandIn::Settings& settings) {
    AdsStandIn::SetSettings(settings);
    Connectivity::SetOverride(settings.online);
}

void MasterControl::Reset() {
    // Only forgets the pointer and destroys nothing; the next MasterControl to wake up can then
    // become the instance.
    Instance = nullptr;
    AdsStandIn::SetSettings({});
    Connectivity::Reset();
    MasterAdsController::Reset();
}

}  // namespace zr
