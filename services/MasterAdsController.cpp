// The pacing compares wall-clock moments (the store's "TimeToShowAds" against now), so moving
// the wall clock in a test or script moves the pacing; the level counter and the one-shot flags
// are plain members. The frame loop and the physics step run in the order the reports expect:
// a report made during a frame is acted on in the next Update or FixedUpdate.

#include "services/MasterAdsController.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "services/Analytics.h"
#include "services/LocalNotificationManager.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/PrefList.h"

namespace zr {

ZR_REGISTER_COMPONENT(MasterAdsController);

namespace {

constexpr float kBannerWait = 0.1f;
constexpr float kRewardWait = 0.5f;
// Stored as a moment ahead of now, so elapsed time in isAllowShowInter starts at -60 and the usual
// pause is counted on top of that minute.
constexpr double kRewardShownPause = 60;

// Entry i of a pacing list, or the last one when the stored list is shorter (a remote value cut
// short must not read past its end).
int At(const std::vector<int>& list, size_t i, int fallback) {
    // size() - 1 would wrap round on an empty list, so the fallback comes first. With {3, 15},
    // entries 0 and 1 read 3 and 15, and entries 2 and 3 both read 15.
    if (list.empty()) return fallback;
    return list[std::min(i, list.size() - 1)];
}

DateTime ReferenceMoment() {
    // An absent key reads as the start of 1990: long enough ago for any pause.
    return PrefInfo::GetMoment(PrefKeys::TimeToShowAds, DateTime::FromLocal(1990, 1, 1, 0, 0, 0, 0));
}

// Scripts count the interstitials shown so far in the run: {"expect": {"interstitials": N}}.
const bool kScriptKey [[maybe_unused]] = [] {
    ScriptRunner::RegisterExpectation("interstitials", [](const nlohmann::json& want, std::string& found) {
        found = std::to_string(MasterAdsController::InterstitialsShown());
        return want.is_number_integer() && want.get<int>() == MasterAdsController::InterstitialsShown();
    });
    return true;
}();

}  // namespace

void MasterAdsController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("countGame", countGame);
    v.field("isReward", isReward);
}

void MasterAdsController::SetPlayGuard(std::function<bool()> levelInPlay) {
    guard_ = std::move(levelInPlay);
}

// An override is returned as given, without the check a stored value gets: with a name that no
// adapter carries, Init switches off the adapter children and logs an error.
std::string MasterAdsController::AdapterChoice() {
    if (!override_.empty()) return override_;
    std::string stored = PlayerPrefs::GetString(kAdapterKey, "");
    if (stored == "house" || stored == "standin") return stored;
    if (!stored.empty())
        Log::Warning("ADS: \"", kAdapterKey, "\" = \"", stored, "\" is not house or standin; ignored");
    return default_.empty() ? "standin" : default_;
}

void MasterAdsController::Reset() {
    guard_ = nullptr;
    override_.clear();
    default_.clear();
    shown_ = heldBack_ = 0;
}

void MasterAdsController::Init(MasterControl& facade) {
    facade_ = Ref<MasterControl>(&facade);
    // Has to be worked out before the next lines write both keys, or no run would count as the
    // first. Either trace of an earlier run, the AdsSeenRun mark or a stored moment, clears it.
    firstRun_ = PrefKeys::AdsSeenRun.Get() == 0 && !PlayerPrefs::HasKey(PrefKeys::TimeToShowAds);
    PrefKeys::AdsSeenRun.Set(1);
    PlayerPrefs::DeleteKey(PrefKeys::TimeToShowAds);
    PrefInfo::SetMoment(PrefKeys::TimeToShowAds, WallClock::Now());

    // The chosen adapter stays on; the others are switched off before they are collected.
    const std::string choice = AdapterChoice();
    adsControllers.clear();
    for (const auto& owned : gameObject()->children()) {
        GameObject* child = owned.get();
        for (const auto& component : child->components()) {
            auto* adapter = dynamic_cast<IAdsController*>(component.get());
            if (!adapter) continue;
            if (std::string(adapter->AdapterName()) != choice) {
                child->SetActive(false);
                continue;
            }
            if (!child->activeSelf()) child->SetActive(true);
            adsControllers.push_back(adapter);
        }
    }
    if (adsControllers.empty()) Log::Error("ADS: no \"", choice, "\" adapter under ", gameObject()->path());
    for (size_t i = 0; i < adsControllers.size(); ++i) {
        // A try for each adapter lets the following ones start when one throws. The one that threw
        // stays in the list and in the chain.
        try {
            adsControllers[i]->SetNext(i + 1 < adsControllers.size() ? adsControllers[i + 1] : nullptr);
            // The adapter may hold this callback longer than the controller lives, hence the Ref
            // and its check. The report only raises flags; the first loads wait for the next
            // Update.
            Ref<MasterAdsController> self = this;
            adsControllers[i]->Init(*this, [self] {
                if (!self) return;
                self->isInit = true;
                self->initReported_ = true;
            });
        } catch (const std::exception& e) {
            Log::Error("ADS: an adapter failed to start: ", e.what());
        }
    }
    Log::Info("ADS: ", adsControllers.size(), " adapter(s): ", choice,
              firstRun_ ? " (first run: no interstitials)" : "");
    LoadAdsSettings();
}

// Runs again after a remote reload. It replaces the limits but leaves countGame and the stored
// moment alone, so the next offer is judged by the new limits against the progress made so far.
void MasterAdsController::LoadAdsSettings() {
    adSetting_level_list = SplitNumbers<int>(PrefKeys::AdSettingLevel);
    adSetting_play_list = SplitNumbers<int>(PrefKeys::AdSettingPlay);
    adSetting_time_normal_list = SplitNumbers<int>(PrefKeys::AdSettingTimeNormal);
    adSetting_time_reward = PrefKeys::AdSettingTimeReward.Get();
    if (adSetting_level_list.size() < 4 || adSetting_play_list.size() < 4 ||
        adSetting_time_normal_list.size() < 4)
        Log::Warning(
            "ADS: a pacing list has fewer than four entries; its last entry stands for the missing ones");
}

// Below the first level step nothing shows. From there on, either enough levels counted or enough
// seconds passed will do; the count is tested first and overrules a pause that is still running.
bool MasterAdsController::isAllowShowInter() const {
    const double elapsed = WallClock::Now().SecondsSince(ReferenceMoment());
    const int level = PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal);
    const auto& lv = adSetting_level_list;
    if (level < At(lv, 0, 3)) return false;
    // With the fallback steps 3, 15, 35 and 60, levels 3 to 14 give tier 0, 15 to 34 tier 1, 35 to
    // 59 tier 2 and 60 upwards tier 3. A list cut to {3, 15} sends level 15 straight to tier 3,
    // because the missing steps read 15 too.
    size_t tier = level < At(lv, 1, 15) ? 0 : level < At(lv, 2, 35) ? 1 : level < At(lv, 3, 60) ? 2 : 3;
    // With a normal pause of 40 seconds and a reward pause of 15, this asks for 55 while isReward
    // is set. OnRewarded stores a moment 15 seconds ahead, so the wait counted from the reward is
    // 70 seconds.
    double required = At(adSetting_time_normal_list, tier, 40) + (isReward ? adSetting_time_reward : 0);
    if (countGame >= At(adSetting_play_list, tier, 2)) return true;
    return elapsed >= required;
}

// Asked at the offer and again in Update just before the show, since the guard's answer can change
// in between. Callers count the refusal in heldBack_; this only logs the reason.
bool MasterAdsController::HeldBackByPromise() const {
    if (firstRun_) {
        Log::Info("ADS: no interstitial in the first run");
        return true;
    }
    if (guard_ && guard_()) {
        Log::Info("ADS: no interstitial while a level is played");
        return true;
    }
    return false;
}

void MasterAdsController::SetNotificationAd(bool pending) const {
    if (LocalNotificationManager* n = LocalNotificationManager::Find()) n->SetAd(pending);
}

// Refusals end in InterstitialCallback(false), which also lowers the notification flag raised
// here. An accepted offer only sets showInterstitial and leaves the showing to Update.
void MasterAdsController::ShowInterstitial(Component* panel) {
    SetNotificationAd(true);
    if (HeldBackByPromise()) {
        ++heldBack_;
        InterstitialCallback(false);
        return;
    }
    if (!isAllowShowInter()) {
        InterstitialCallback(false);
        return;
    }
    if (currentLoadedInterstitialCtr) {
        // Until a new moment is written the pause reads as long over, because an absent key counts
        // from 1990. A successful close writes it in FixedUpdate; a show held back in Update
        // writes it there.
        PlayerPrefs::DeleteKey(PrefKeys::TimeToShowAds);
        currentPanel_ = panel;
        showInterstitial = true;
        return;
    }
    if (IAdsController* a = first()) a->LoadInterstitial();
    // Nothing shows this time, and nothing is pending: the notification flag goes again.
    SetNotificationAd(false);
}

// Leaves the follow-up to the frame loop: Update lets go of the panel, and FixedUpdate restarts
// the pacing after a success.
void MasterAdsController::InterstitialCallback(bool success) {
    if (currentPanel_) canShow = true;
    isReward = false;
    (success ? chk : chk2) = true;
    SetNotificationAd(false);
}

void MasterAdsController::SetRewardUser() {
    isReward = true;
    PrefInfo::SetMoment(PrefKeys::TimeToShowAds, WallClock::Now().AddSeconds(kRewardShownPause));
}

// Only notes the request; Update shows the advertisement once an adapter is loaded. Zeroing the
// timer gives a repeated request the full half second again.
void MasterAdsController::ShowRewardedVideo() {
    SetNotificationAd(true);
    showReward = true;
    rewardedAdWaitTime = 0;
    if (currentLoadedRewardCtr)
        SetRewardUser();
    else if (IAdsController* a = first())
        a->LoadRewardedVideo();
}

// The facade is told last because its callback may ask for another advertisement at once. That
// request raises the notification flag, and lowering the flag after the callback would undo it.
void MasterAdsController::OnRewarded() {
    SetNotificationAd(false);
    if (IAdsController* a = first()) a->LoadRewardedVideo();
    PrefInfo::SetMoment(PrefKeys::TimeToShowAds, WallClock::Now().AddSeconds(adSetting_time_reward));
    ResetCountGame();
    Analytics::LogEvent("ADS_REWARD");
    if (facade_) facade_->OnRewarded();
}

void MasterAdsController::OnRewardClosed() {
    // The advertisement has reported back, so reminders may be scheduled again.
    SetNotificationAd(false);
    if (IAdsController* a = first()) a->LoadRewardedVideo();
    if (facade_) facade_->OnRewardClosed();
}

void MasterAdsController::OnFail() {
    // Cleared before the facade is told: a callback that asks again sets showReward anew, and that
    // request must survive.
    showReward = false;
    SetNotificationAd(false);
    if (IAdsController* a = first()) a->LoadRewardedVideo();
    if (facade_) facade_->OnFail();
}

void MasterAdsController::ShowBanner() {
    if (facade_) facade_->ShowBannerArea(true);
    if (currentLoadedBannerCtr) {
        showBanner = true;
        bannerAdWaitTime = 0;
    } else if (IAdsController* a = first()) {
        a->LoadBanner();
    }
}

void MasterAdsController::HideBanner() {
    showBanner = false;
    if (facade_) facade_->ShowBannerArea(false);
    if (IAdsController* a = first()) a->HideBanner();
}

void MasterAdsController::Update() {
    // Several adapters reporting before this point still cause a single round of loads, since they
    // share one flag.
    if (initReported_) {
        initReported_ = false;
        if (IAdsController* a = first()) {
            a->LoadInterstitial();
            a->LoadRewardedVideo();
        }
        ShowBanner();
    }
    if (canShow) {
        canShow = false;
        currentPanel_ = nullptr;
    }
    if (showBanner && currentLoadedBannerCtr) {
        bannerAdWaitTime += Time::unscaledDeltaTime();
        if (bannerAdWaitTime >= kBannerWait) {
            showBanner = false;
            bannerAdWaitTime = 0;
            if (IAdsController* a = last()) a->ShowBanner();
        }
    }
    if (currentLoadedInterstitialCtr && showInterstitial) {
        showInterstitial = false;
        IAdsController* a = currentLoadedInterstitialCtr;
        // Taken out before the adapter is called: if it reports a fresh load from inside that
        // call, the pointer is set again, and clearing it afterwards would lose the new
        // advertisement.
        currentLoadedInterstitialCtr = nullptr;
        // The level may have started in the frame since the offer: the promise holds at the show.
        if (HeldBackByPromise()) {
            ++heldBack_;
            PrefInfo::SetMoment(PrefKeys::TimeToShowAds, WallClock::Now());
            a->LoadInterstitial();
            InterstitialCallback(false);
        } else {
            ++shown_;
            Log::Info("ADS: interstitial shown by ", a->AdapterName(), " (", shown_, " in this run)");
            a->ShowInterstitial();
        }
    }
    if (showReward) {
        if (IAdsController* a = currentLoadedRewardCtr) {
            showReward = false;
            currentLoadedRewardCtr = nullptr;
            SetRewardUser();
            a->ShowRewardedVideo();
        } else {
            // An advertisement that loads within the wait is still shown. Past it the message goes
            // out first and OnFail comes last, as its callback may start a new request.
            rewardedAdWaitTime += Time::unscaledDeltaTime();
            if (rewardedAdWaitTime > kRewardWait) {
                showReward = false;
                rewardedAdWaitTime = 0;
                if (facade_)
                    facade_->ShowMessage("MESSAGE", "check_connection", "Please check your connection!!!");
                OnFail();
            }
        }
    }
}

// Restarts the pacing after a successful interstitial: the pause counts from this step and
// countGame returns to 0. A failure changes neither, so its flag is simply lowered.
void MasterAdsController::FixedUpdate() {
    if (chk) {
        chk = false;
        PrefInfo::SetMoment(PrefKeys::TimeToShowAds, WallClock::Now());
        Analytics::LogEvent("ADS_INTERSTITIAL");
        ResetCountGame();
    }
    if (chk2) chk2 = false;
}

}  // namespace zr
