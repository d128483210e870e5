#include "services/MasterControl.h"

#include <memory>

#include "services/DevSwitch.h"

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
void Answer(const std::function<void(bool)>& callback, bool value, const char* what) {
    if (!callback) return;
    try {
        callback(value);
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
    v.field("countGame", countGame);
    v.field("waitingPanel", waitingPanel);
    v.op("ShowInterstitialAd", this, &MasterControl::ShowInterstitialAd);
    v.op("ShowBanner", this, &MasterControl::ShowBanner);
    v.op("HideBanner", this, &MasterControl::HideBanner);
    v.op("LogInternet", this, &MasterControl::LogInternet);
    v.op("OpenURL", this, &MasterControl::OpenURL);
}

void MasterControl::Awake() {
    if (Instance && Instance != this) {
        Log::Info("ADS: a second MasterControl on ", gameObject()->path(), " removes itself");
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    World::DontDestroyOnLoad(gameObject());
    ReloadPacing();
    reloadHook_ = RemoteConfig::AddReloadHook([] {
        if (Instance) Instance->ReloadPacing();
    });
}

void MasterControl::ReloadPacing() {
    pacing_.levels = SplitNumbers<int>(PrefKeys::AdSettingLevel);
    pacing_.plays = SplitNumbers<int>(PrefKeys::AdSettingPlay);
    pacing_.seconds = SplitNumbers<int>(PrefKeys::AdSettingTimeNormal);
    pacing_.rewardSeconds = PrefKeys::AdSettingTimeReward.Get();
    Log::Info("ADS: pacing settings read (", pacing_.levels.size(), " level steps, reward pause ",
              pacing_.rewardSeconds, " s)");
}

void MasterControl::Start() {
    if (!isInstance()) return;
    CheckInternet();
}

void MasterControl::Update() {
    if (!isInstance()) return;
    standIn_.Update(*this);
}

void MasterControl::OnDestroy() {
    if (Instance == this) {
        RemoteConfig::RemoveReloadHook(reloadHook_);
        Instance = nullptr;
    }
    standIn_.Clear();
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
    rewardCallBack = std::move(callback);
    standIn_.RequestReward();
}

void MasterControl::OfferReward(RewardedOffer offer) {
    auto shared = std::make_shared<RewardedOffer>(std::move(offer));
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
        self->ShowRewardedAd([self, shared, alive](bool watched) {
            if (self && !self->isWaitingUI()) self->SetWaiting(false);
            if (!alive()) return;
            if (watched) {
                if (shared->grant) shared->grant();
            } else {
                Log::Info("ADS: ", shared->placement, ": no advertisement to show");
                if (shared->failed) shared->failed();
            }
        });
    };
    if (!shared->checkInternet) {
        showAd();
        return;
    }
    CheckInternet(
        [shared, alive, showAd](bool online) {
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
    standIn_.CountInterstitial();
    Log::Info("ADS: interstitial asked for (", standIn_.interstitialAsks(),
              " so far); the stand-in shows none");
}

void MasterControl::ShowBanner() {
    bannerShown_ = true;
    Log::Debug("ADS: banner shown");
}

void MasterControl::HideBanner() {
    bannerShown_ = false;
    Log::Debug("ADS: banner hidden");
}

void MasterControl::CheckInternet(std::function<void(bool)> callback, bool useWaitingUI) {
    if (useWaitingUI) {
        ++waitingChecks_;
        SetWaiting(true);
    }
    standIn_.RequestInternet(std::move(callback), useWaitingUI);
}

void MasterControl::CheckInternet() {
    CheckInternet([](bool) {}, false);
}

void MasterControl::LogInternet(int chapter) {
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

void MasterControl::OnRewarded() {
    std::function<void(bool)> callback = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    countGame = 0;
    Analytics::LogEvent("ADS_REWARD");
    Answer(callback, true, "rewarded advertisement");
}

void MasterControl::OnFail() {
    std::function<void(bool)> callback = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    Answer(callback, false, "rewarded advertisement");
}

void MasterControl::OnInternetAnswer(bool online, std::function<void(bool)> callback, bool usedWaitingUI) {
    if (usedWaitingUI && waitingChecks_ > 0 && --waitingChecks_ == 0) SetWaiting(false);
    Answer(callback, online, "internet check");
}

void MasterControl::SetWaiting(bool shown) {
    if (GameObject* panel = waitingPanel.get()) panel->SetActive(shown);
}

void MasterControl::Reset() {
    Instance = nullptr;
    AdsStandIn::SetSettings({});
}

}  // namespace zr
