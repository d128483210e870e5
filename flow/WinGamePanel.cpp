/*
 * Shows a won level's result, pays the optional rewards and leads on to the next level or a
 * replay. Open keeps the result and calls Active, which shows the panel, runs Init and SetUp and
 * lets timed coroutines bring in the buttons, the first star and the multiplier. PrefInfo holds
 * the real coin total, while totalCoin_ is what the counter has reached and catches up through
 * CountCoin. Rewards are requested from MasterControl, whose callback runs the grant. The buttons
 * leave through Deactive, after the controller has been told where to go.
 */
#include "flow/WinGamePanel.h"

#include <algorithm>
#include <exception>

#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Saturate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/CoinController.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"
#include "flow/StarImgWinGame.h"
#include "menus/MessageController.h"
#include "objects/EffectController.h"
#include "services/Accessibility.h"
#include "services/Analytics.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

// Coins are stored when the panel opens (the win's pay) and when a reward is granted; the flying
// coins only animate the counter, which counts up from the total stored before the win.

namespace zr {

namespace {

void Pressable(const Ref<Button>& b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

void WinGamePanel::visit(FieldVisitor& v) {
    Panel::visit(v);
    v.field("nextLevelButton", nextLevelButton);
    v.field("replayButton", replayButton);
    v.field("x2CoinButton", x2CoinButton);
    v.field("freeCoinBtn", freeCoinBtn);
    v.field("freeTrialBtn", freeTrialBtn);
    v.field("completedUI", completedUI);
    v.field("coinUI", coinUI);
    v.field("coinText", coinText);
    v.field("coinTextTop", coinTextTop);
    v.field("XCoinText", XCoinText);
    v.field("levelTmp", levelTmp);
    v.field("starObj", starObj);
    v.field("planeImg", planeImg);
    v.field("plane1Sprite", plane1Sprite);
    v.field("plane2Sprite", plane2Sprite);
    v.field("listStarUI", listStarUI);
    v.field("listFadedStar", listFadedStar);
    v.field("fireworks", fireworks);
    v.field("winSFX", winSFX);
    v.field("clapSFX", clapSFX);
    v.op("OnNextLevelButton", this, &WinGamePanel::OnNextLevelButton);
    v.op("OnClickReplayButton", this, &WinGamePanel::OnClickReplayButton);
    v.op("OnClickX2CoinButton", this, &WinGamePanel::OnClickX2CoinButton);
    v.op("OnWatchAd", this, &WinGamePanel::OnWatchAd);
    v.op("GetFreeTrial", this, &WinGamePanel::GetFreeTrial);
    v.op("OnClickNextLevel", this, &WinGamePanel::OnClickNextLevel);
    v.op("OnClickReplay", this, &WinGamePanel::OnClickReplay);
}

void WinGamePanel::Awake() {}

void WinGamePanel::OnDestroy() {}

// The second text is the English wording with {0} for the number: Time with level 7 reads HURRY
// UP! CHALLENGE, a line break and LEVEL 7. The default case covers Normal and any mode without a
// title of its own.
TextKey WinGamePanel::LevelTitleKey(GameMode mode, int level) {
    std::vector<std::string> number{std::to_string(level)};
    switch (mode) {
        case GameMode::Challenge:
            return {"challenge_rounds_level", "HARDEST CHALLENGE\nLEVEL {0}", number};
        case GameMode::Time:
            return {"challenge_time_level", "HURRY UP! CHALLENGE\nLEVEL {0}", number};
        case GameMode::Limit:
            return {"challenge_limit_level", "LIMIT CHALLENGE\nLEVEL {0}", number};
        default:
            return {"level_n", "LEVEL {0}", number};
    }
}

std::string WinGamePanel::LevelTitle(GameMode mode, int level) {
    return LanguageComponent::Say(LevelTitleKey(mode, level));
}

void WinGamePanel::HideWaiting() {
    if (Controller::Instance && Controller::Instance->pleaseWaitPanel)
        Controller::Instance->pleaseWaitPanel->SetActive(false);
}

void WinGamePanel::ShowNoAds() {
    Controller* app = Controller::Instance;
    if (!app || !app->notiNoAdsAvail) {
        Log::Warning("UI: no \"no advertisement\" popup to show");
        return;
    }
    // An object without a MessageController is simply switched on, so the player still gets an
    // answer.
    if (auto* popup = app->notiNoAdsAvail->GetComponent<MessageController>())
        popup->Active();
    else
        app->notiNoAdsAvail->SetActive(true);
}

// ---- Opening.

void WinGamePanel::Open(const LevelResult& result, const StoredWin& stored) {
    result_ = result;
    stored_ = stored;
    Active();
}

void WinGamePanel::CountCoin(int n) {
    totalCoin_ += n;
}

// Needs stored_ from Open. With 115 coins in the store, 15 of them paid for this win, the counter
// starts at 100 and the 15 that fly in bring it to 115.
void WinGamePanel::Active() {
    Analytics::LogEvent("Show_Win");
    // The win's coins are already in the store: the counter starts from the total before them.
    totalCoin_ = PrefInfo::GetCoin() - stored_.coins;
    // The panel's sequences need it shown.
    gameObject()->SetActive(true);
    // The callback may run after the panel is destroyed, so it holds a Ref and tests it instead of
    // using this.
    Ref<WinGamePanel> self = this;
    ScreenStack::Open(this, screen::win, [self] {
        if (!self) return;
        self->OnClickNextLevel();
        self->StopCorou();
    });
    // A failure in the set-up is logged and goes no further, so the steps below still run; without
    // ShowButtonsAfter the player would have no next or replay button to leave with.
    try {
        Init();
    } catch (const std::exception& e) {
        Log::Error("UI: the win panel's set-up failed: ", e.what());
    }
    if (LevelMap* map = LevelGenerator::CurrentMap()) map->HideLevel();
    if (EffectController::instance) EffectController::instance->StartFireWork();
    if (GameUI::instance) GameUI::instance->gameObject()->SetActive(false);
    SetShown(nextLevelButton, false);
    SetShown(replayButton, false);
    // Must come after Init, because SetUp fills earnedCoin from this win; read earlier it could
    // still hold another win's value or 0.
    StartCoroutine(ShowButtonsAfter(earnedCoin > 0 ? 2.7f : 1.6f));
}

void WinGamePanel::Init() {
    for (const auto& faded : listFadedStar) SetShown(faded, true);
    // A fresh row: a star left shown (the three-star reward shows the third) would appear at once.
    for (const auto& star : listStarUI) SetShown(star, false);
    SetUp();
}

void WinGamePanel::SetUp() {
    if (!result_.won()) {
        Log::Error("UI: the win panel opened without a won level");
        return;
    }
    const int level = result_.level;
    const GameMode mode = result_.mode;
    // Kept within 1 to 3, so a won result that reports 0 stars still counts as 1; the replay
    // event's name uses this value.
    stars_ = std::clamp(result_.stars, 1, 3);
    const int before = stored_.before;
    earnedCoin = stored_.coins;
    // Each win with coins draws its own factor, and until then the button pays nothing; without
    // coins there is nothing to multiply and the button pays nothing either way.
    extraCoin = earnedCoin > 0 ? 0 : 1;
    SetShown(x2CoinButton, false);
    if (earnedCoin > 0) {
        SetShown(replayButton, false);
        StartCoroutine(MultiplierOffer());
        SetShown(coinUI, true);
        if (coinText) coinText->text = "+" + std::to_string(earnedCoin);
    }

    SetShown(completedUI, true);
    StartCoroutine(ShowFirstStar());
    LanguageComponent::Show(levelTmp.get(), LevelTitleKey(mode, level));
    if (mode == GameMode::Normal) {
        if (planeImg) planeImg->sprite = plane1Sprite;
        SetShown(starObj, true);
    } else {
        if (planeImg) planeImg->sprite = plane2Sprite;
        SetShown(starObj, false);
        // No star row to wait for.
        DisplayCoin(earnedCoin);
    }

    // This is the star count the level had already, not this win's: a first three-star win has
    // before below 3 and gets the multiplier, a later one has 3 and gets the free coins.
    if (before == 3) {
        SetShown(replayButton, false);
        SetShown(freeCoinBtn, true);
        Pressable(freeCoinBtn, true);
    } else {
        SetShown(freeCoinBtn, false);
        SetShown(x2CoinButton, true);
        // Pressable once the factor is drawn.
        Pressable(x2CoinButton, extraCoin > 0);
    }
    SetShown(freeTrialBtn, false);
    // Still the total from before the win, since none of its coins has landed yet.
    if (coinTextTop) coinTextTop->text = std::to_string(totalCoin_);

    if (!fireworks.empty() && fireworks[0] && !Accessibility::ReducedMotion()) fireworks[0]->Play();
    if (SoundManager* sound = SoundManager::Instance) {
        sound->PlaySFX(winSFX, 0.8f);
        sound->PlaySFX(clapSFX, 0.8f);
    }
}

Coroutine WinGamePanel::ShowButtonsAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    SetShown(nextLevelButton, true);
    SetShown(replayButton, true);
}

Coroutine WinGamePanel::ShowFirstStar() {
    co_await WaitForSeconds{0.1f};
    if (!listStarUI.empty()) SetShown(listStarUI[0], true);
}

// Draws the factor 1.3 seconds in and only then makes the button pressable. extraCoin is what
// comes on top of the coins already paid, so the label shows one more: 1 reads X2 and 4 reads X5.
Coroutine WinGamePanel::MultiplierOffer() {
    co_await WaitForSeconds{1.3f};
    if (Random::Range(0, 10) == 8) {
        extraCoin = 4;
        Analytics::LogEvent("endgame_reward_x5_show");
    } else {
        extraCoin = 1;
        Analytics::LogEvent("endgame_reward_x2_show");
    }
    LanguageComponent::Show(XCoinText.get(), {"x_reward", "X{0} REWARD", {std::to_string(extraCoin + 1)}});
    Pressable(x2CoinButton, true);
}

void WinGamePanel::DisplayCoin(int earn) {
    StartCoroutine(DisplayCoinNextFrame(earn));
}

Coroutine WinGamePanel::DisplayCoinNextFrame(int earn) {
    co_await NextFrame{};
    if (earn > 0 && CoinController::instance) CoinController::instance->ActiveEffect(earn);
}

// ---- Rewards.

void WinGamePanel::OnClickX2CoinButton() {
    // Before this win's factor is drawn the button pays nothing (it is not pressable then).
    if (extraCoin <= 0) return;
    RewardIfOnline(true, &WinGamePanel::GrantMultiplier);
}

// Tests extraCoin again because it may have fallen to 0 since the click, when another request was
// granted first. With 15 earned and a factor of 4, the store gains 60; 45 join the counter at once
// and 15 fly in, so the counter gains 60 as well.
void WinGamePanel::GrantMultiplier() {
    if (extraCoin <= 0) return;
    Pressable(x2CoinButton, false);
    Analytics::LogEvent(extraCoin == 4 ? "endgame_reward_x5_done" : "endgame_reward_x2_done");
    const int c = earnedCoin * extraCoin;
    // Stored before any coin flies, so the reward is kept even if the animation never finishes;
    // SaturatingAdd stops the total at its limit instead of overflowing.
    PrefInfo::SetCoin(SaturatingAdd(PrefInfo::GetCoin(), c));
    int flying = c;
    if (c > kMaxFlyingCoins) {
        totalCoin_ += c - kMaxFlyingCoins;
        if (coinTextTop) coinTextTop->text = std::to_string(totalCoin_);
        flying = kMaxFlyingCoins;
    }
    // Paid once per win.
    extraCoin = 0;
    if (flying > 0 && CoinController::instance) CoinController::instance->ActiveEffect(flying);
}

void WinGamePanel::OnWatchAd() {
    RewardIfOnline(false, &WinGamePanel::GrantFreeCoins);
}

// Shared by both coin buttons, which differ in the waiting overlay and the member function to run.
// The lambda uses self unchecked, so it must run only while the panel exists; owner passes the
// panel along with the request. Without a MasterControl the press does nothing.
void WinGamePanel::RewardIfOnline(bool waitingUI, void (WinGamePanel::*grant)()) {
    MasterControl* ads = MasterControl::Instance;
    if (!ads) return;
    Ref<WinGamePanel> self = this;
    ads->OfferReward({.placement = "win panel",
                      .owner = Ref<Component>(this),
                      .grant = [self, grant] { (self.get()->*grant)(); },
                      .checkInternet = true,
                      .waitingUI = waitingUI,
                      .offline = [] { ShowNoAds(); }});
}

void WinGamePanel::GrantFreeCoins() {
    Analytics::LogEvent("Ads_Rewarded_FreeCoin_EndGame");
    PrefInfo::SetCoin(SaturatingAdd(PrefInfo::GetCoin(), kFreeCoins));
    // Read back from the store, so the text shows the total as actually kept, limit included.
    if (coinTextTop) coinTextTop->text = std::to_string(PrefInfo::GetCoin());
    SetShown(freeCoinBtn, false);
    Pressable(freeCoinBtn, false);
}

void WinGamePanel::GetFreeTrial() {
    MasterControl* ads = MasterControl::Instance;
    if (!ads) return;
    Ref<WinGamePanel> self = this;
    ads->OfferReward({.placement = "free trial",
                      .owner = Ref<Component>(this),
                      .grant = [self] { self->OnWatchAdFreeTrial(); },
                      .checkInternet = true});
}

// Stores the skin first, so the trial is granted even where no popup can be shown. The id is the
// one last given to setCurrentFreeSkinID, or 0 if none was.
void WinGamePanel::OnWatchAdFreeTrial() {
    PrefInfo::SetHumanSkinID(currentFreeSkinID_);
    Controller* app = Controller::Instance;
    MessageController* popup =
        app && app->restoreSuccess ? app->restoreSuccess->GetComponent<MessageController>() : nullptr;
    if (popup)
        popup->SetUp({"free_trial_started", "FREE TRIAL STARTED"},
                     {"free_trial_message",
                      "CONGRATULATIONS!\nYou just received a special theme for FREE for 10 minutes"},
                     currentFreeSkinID_);
    SetShown(freeTrialBtn, false);
}

// ---- Leaving.

void WinGamePanel::OnNextLevelButton() {
    GameController* game = GameController::instance;
    const bool challenge =
        game && game->selectedLevelData && game->selectedLevelData->mode != GameMode::Normal;
    // Only a challenge level needs the check, and a successful one holds for kCheckInterval: found
    // online at second 0, a press at second 59 moves on at once and one at second 60 checks again.
    // Without a MasterControl there is nothing to ask, so the panel moves on.
    if (!challenge || WallClock::Now().SecondsSince(lastCheckTime_) < kCheckInterval ||
        !MasterControl::Instance) {
        GoToNextLevel();
        return;
    }
    Ref<WinGamePanel> self = this;
    MasterControl::Instance->CheckInternet(
        [self](bool online) {
            // Comes before the test of self, because the overlay belongs to the controller and
            // could stay up if the panel had gone meanwhile.
            HideWaiting();
            if (!self) return;
            if (online) {
                self->lastCheckTime_ = WallClock::Now();
                self->GoToNextLevel();
                return;
            }
            // Offline, lastCheckTime_ stays as it was, so the next press checks again, and the
            // panel stays open.
            Controller* app = Controller::Instance;
            MessageController* popup =
                app && app->restoreSuccess ? app->restoreSuccess->GetComponent<MessageController>() : nullptr;
            if (popup)
                popup->SetUp({"oops", "OOPS"}, {"need_internet_mode",
                                                "YOU NEED TO CONNECT TO THE INTERNET\nTO PLAY THIS MODE"});
        },
        true);
}

void WinGamePanel::GoToNextLevel() {
    if (GameController::instance) GameController::instance->StopCorou();
    if (Controller::Instance) Controller::Instance->NextLevel(false);
    Deactive();
}

void WinGamePanel::OnClickReplayButton() {
    Analytics::LogEvent("Replay_" + std::to_string(stars_) + "_Star");
    if (Controller::Instance) Controller::Instance->Retry();
    Deactive();
}

void WinGamePanel::Deactive() {
    SetShown(completedUI, false);
    SetShown(coinUI, false);
    Pressable(x2CoinButton, false);
    earnedCoin = 0;
    for (const auto& star : listStarUI) SetShown(star, false);
    // The next screen opens under the fireworks otherwise.
    if (EffectController::instance) EffectController::instance->HideFireWork();
    gameObject()->SetActive(false);
}

// Unlike Deactive, this leaves earnedCoin and the star row as they are; Init and SetUp reset both
// at the next opening.
void WinGamePanel::Close() {
    // Stopped first, so that no sequence is left waiting to show buttons or draw a factor on a
    // hidden panel.
    StopAllCoroutines();
    if (Controller::Instance) Controller::Instance->RefreshCoins();
    if (EffectController::instance) EffectController::instance->HideFireWork();
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(WinGamePanel);

}  // namespace zr
