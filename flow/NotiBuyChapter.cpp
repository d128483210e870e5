// The waiting time of a chapter starts once, under "AutoUnlockPremiumChapter" + chapter. What the
// notice shows is kept in two values shared by every premium chapter: the moment the remaining
// time was last brought up to date and that remaining time. Each showing subtracts the time
// spent away since that moment, so the countdown runs on while the notice is hidden.

#include "flow/NotiBuyChapter.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Text.h"
#include "flow/AdsOffLineController.h"
#include "flow/Controller.h"
#include "menus/HomeController.h"
#include "menus/MessageController.h"
#include "objects/EffectController.h"
#include "services/Analytics.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/PrefList.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(NotiBuyChapter);

void NotiBuyChapter::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("chap", chap);
    v.field("welcomeChapterTxt", welcomeChapterTxt);
    v.field("nextChapter", nextChapter);
    v.field("watchTxt", watchTxt);
    v.field("countDownText", countDownText);
    v.op("OnClickWatch", this, &NotiBuyChapter::OnClickWatch);
    v.op("OnClose", this, &NotiBuyChapter::OnClose);
    v.op("OnClickHome", this, &NotiBuyChapter::OnClickHome);
}

// Prepare and OnEnable both call this, since either may run first and WaitSeconds needs both
// values.
void NotiBuyChapter::ReadSettings() {
    timeDelay_ = SplitNumbers<double>(PrefKeys::NotiTimePremiumChapter);
    chapter_premium_start_ = PrefKeys::ChapterPremiumStart.Get();
}

// The list holds minutes, its first entry belonging to the first premium chapter. With a start of
// 5 and the list 10, 30, chapter 6 takes index 1 and gets 1800 s. Chapters 4 and 7 return false
// and leave seconds untouched, so the caller's own default stands.
bool NotiBuyChapter::WaitSeconds(int chapter, double& seconds) const {
    long i = static_cast<long>(chapter) - chapter_premium_start_;
    if (i < 0 || i >= static_cast<long>(timeDelay_.size())) return false;
    seconds = timeDelay_[static_cast<size_t>(i)] * 60.0;
    return true;
}

// The chapter's own stamp decides whether its wait has begun. If it has, the shared moment and
// remaining time are left alone, as rewriting them would restart the countdown.
void NotiBuyChapter::Prepare() {
    ReadSettings();
    if (Controller* app = Controller::Instance) {
        app->ShowTopLevelVariant();
        if (app->topUI) app->topUI->SetActive(true);
    }
    const std::string n = std::to_string(chap);
    LanguageComponent::Show(watchTxt.get(), {"premium_unlock_now", "UNLOCK CHAPTER {0} NOW!", {n}});
    std::string stamp = PrefKeys::AutoUnlockPremiumChapter(chap);
    if (PlayerPrefs::HasKey(stamp)) return;
    // The first showing: the chapter's waiting time starts now, and never again.
    DateTime now = WallClock::Now();
    PrefInfo::SetMoment(stamp, now);
    // The moment and the remaining time are written as a pair, because OnEnable subtracts the
    // seconds since the one from the other. A chapter without a listed wait gets 60 s.
    PrefInfo::SetMoment(PrefKeys::NotiTimePremiumChapterCountdown, now);
    double seconds = 0;
    if (!WaitSeconds(chap, seconds)) seconds = 60;
    totalTime_ = static_cast<float>(seconds);
    PlayerPrefs::SetFloat(PrefKeys::NotiTimePremiumChapterCountdownTime, totalTime_);
}

// chap is the chapter to be unlocked, so the completed one is chap - 1. The place set here becomes
// part of the event name in OnReward.
void NotiBuyChapter::DisplayInGame() {
    Prepare();
    LanguageComponent::Show(welcomeChapterTxt.get(), {"premium_completed",
                                                      "You've completed <color=#F05F0C>CHAPTER {0}</color>",
                                                      {std::to_string(chap - 1)}});
    LanguageComponent::Show(nextChapter.get(), {"premium_next_is", "Next chapter is PREMIUM!"});
    if (Controller::Instance) Controller::Instance->placePremium = "end";
}

void NotiBuyChapter::DisplayOutGame() {
    Prepare();
    LanguageComponent::Show(
        welcomeChapterTxt.get(),
        {"premium_welcome", "Welcome to <color=#F05F0C>CHAPTER {0}</color>", {std::to_string(chap)}});
    LanguageComponent::Show(nextChapter.get(), {"premium_this_is", "This chapter is PREMIUM!"});
}

void NotiBuyChapter::Active() {
    PanelInterface::Active();
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
}

// Clearing opened_ lets OpenChapter work again for this showing. Everything after the
// hasCountdown_ check concerns the countdown, so a chapter past the end of the list shows the
// notice without a clock.
void NotiBuyChapter::OnEnable() {
    opened_ = false;
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
    Analytics::LogEvent("premium_show");
    if (MasterControl::Instance) MasterControl::Instance->CheckInternet();
    ReadSettings();
    // Only the upper end is tested: with a start of 5 and three waits, chapters up to 7 count
    // down. A chapter before the start passes too and is caught below by the 60 s fallback.
    hasCountdown_ = chap < chapter_premium_start_ + static_cast<int>(timeDelay_.size());
    if (countDownText) countDownText->gameObject()->SetActive(hasCountdown_);
    if (!hasCountdown_) return;
    DateTime now = WallClock::Now();
    DateTime since = PrefInfo::GetMoment(PrefKeys::NotiTimePremiumChapterCountdown, now);
    double fallback = 0;
    if (!WaitSeconds(chap, fallback)) {
        Log::Error("GAME: chapter ", chap, " comes before the premium chapters; its countdown is 60 s");
        fallback = 60;
    }
    float left =
        PlayerPrefs::GetFloat(PrefKeys::NotiTimePremiumChapterCountdownTime, static_cast<float>(fallback));
    // With 600 s saved and 250 s away, 350 s remain. After 700 s away the result is -100, and
    // CountDown opens the chapter on its first pass.
    totalTime_ = left - static_cast<float>(now.SecondsSince(since));
    StartCoroutine(CountDown());
}

// Saves the pair that the next OnEnable reads. The guard keeps a notice without a countdown from
// overwriting the shared values with a total it never set.
void NotiBuyChapter::OnDisable() {
    if (!hasCountdown_) return;
    PrefInfo::SetMoment(PrefKeys::NotiTimePremiumChapterCountdown, WallClock::Now());
    PlayerPrefs::SetFloat(PrefKeys::NotiTimePremiumChapterCountdownTime, totalTime_);
}

// Only the moment is written; the total stays in totalTime_, from which OnApplicationFocus takes
// the seconds since that moment.
void NotiBuyChapter::OnApplicationPause(bool paused) {
    if (paused && gameObject()->activeInHierarchy() && hasCountdown_)
        PrefInfo::SetMoment(PrefKeys::NotiTimePremiumChapterCountdown, WallClock::Now());
}

void NotiBuyChapter::OnApplicationFocus(bool focus) {
    if (!focus || !gameObject()->activeInHierarchy() || !hasCountdown_) return;
    DateTime now = WallClock::Now();
    DateTime since = PrefInfo::GetMoment(PrefKeys::NotiTimePremiumChapterCountdown, now);
    totalTime_ -= static_cast<float>(now.SecondsSince(since));
    // Moving the moment up to now keeps the next focus event from subtracting the same span again.
    PrefInfo::SetMoment(PrefKeys::NotiTimePremiumChapterCountdown, now);
    ShowTime();
    if (totalTime_ <= 0) OpenChapter();
}

// Fractions are cut off and negative values show as zero: 3725.9 becomes 01:02:05. Hours are not
// wrapped into days, so 360000 s prints as 100:00:00.
std::string NotiBuyChapter::FormatCountdown(float seconds) {
    long t = seconds > 0 ? static_cast<long>(std::trunc(seconds)) : 0;
    long h = t / 3600, m = (t - h * 3600) / 60, s = t % 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", h, m, s);
    return buf;
}

void NotiBuyChapter::ShowTime() {
    LanguageComponent::Show(countDownText.get(),
                            "<color=#F05F0C>" + FormatCountdown(totalTime_) + "</color>");
}

// The countdown, a return to the application and the reward can each get here; opened_ is set
// before the chapter state changes and stays set until the next OnEnable.
void NotiBuyChapter::OpenChapter() {
    // One opening, whichever way comes first.
    if (opened_) return;
    opened_ = true;
    PrefInfo1::Instance()->SetChapterState(chap);
    Deactive();
}

// The time is drawn before it is tested, so zero is on screen when the chapter opens. From 2.5 s
// the clock shows 2, 1, 0 and opens after the third wait, at -0.5. The waits use real time, so a
// changed game time scale does not stretch them.
Coroutine NotiBuyChapter::CountDown() {
    while (true) {
        ShowTime();
        if (totalTime_ <= 0) {
            OpenChapter();
            co_return;
        }
        co_await WaitForSecondsRealtime{1};
        totalTime_ -= 1;
    }
}

// With the developer switch on, the reward is given at once; without it and without MasterControl
// the press does nothing more. Nothing here stops the countdown, so it may open the chapter while
// the advertisement is still out.
void NotiBuyChapter::OnClickWatch() {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->StopSFX();
        sound->ButtonSfx();
    }
    if (EffectController::instance) EffectController::instance->ClearFireWorkEndChapter();
    MasterControl* ads = MasterControl::Instance;
    if (DevSwitch::IsOn() || !ads) {
        if (DevSwitch::IsOn()) OnReward();
        return;
    }
    Ref<NotiBuyChapter> self = this;
    ads->OfferReward({.placement = "premium chapter",
                      .owner = this,
                      .grant =
                          [self] {
                              if (self) self->OnReward();
                          },
                      .checkInternet = true,
                      .waitingUI = true,
                      .offline =
                          [] {
                              Controller* app = Controller::Instance;
                              if (MessageController* popup =
                                      app && app->notiNoAdsAvail
                                          ? app->notiNoAdsAvail->GetComponent<MessageController>()
                                          : nullptr)
                                  popup->Active();
                          },
                      // No advertisement to be had: the stand-in panel with its own countdown.
                      .failed =
                          [] {
                              if (AdsOffLineController* panel = AdsOffLineController::instance)
                                  panel->Active();
                          }});
}

// The test comes before the event, so a chapter that the countdown has already opened is not
// logged as unlocked by an advertisement.
void NotiBuyChapter::OnReward() {
    if (opened_) return;
    std::string place = Controller::Instance ? Controller::Instance->placePremium : "";
    Analytics::LogEvent("premium_unlock_chapter_ads_" + place + "_" + LevelCatalogue::convertLv(chap));
    OpenChapter();
}

// Unlike OnClose, this also tells the home screen to run ActiveLevel after the notice is hidden.
void NotiBuyChapter::ClosePanel() {
    gameObject()->SetActive(false);
    if (HomeController* home = HomeController::instance) home->ActiveLevel();
}

void NotiBuyChapter::OnClose() {
    gameObject()->SetActive(false);
}

// The notice is hidden before the controller goes home, and hiding it saves the countdown through
// OnDisable.
void NotiBuyChapter::OnClickHome() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    Analytics::LogEvent("premium_btn_home");
    OnClose();
    if (Controller::Instance) Controller::Instance->OnClickButtonHome();
}

}  // namespace zr
