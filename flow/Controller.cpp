/*
 * Moves the application between home, the chapter menu, the level list and a level in play. Start
 * fills in absent scene references, prepares the chapter state and runs GoHome, which ends in
 * PrepareHome. Levels go from StartLevel through StartRecord, ActiveGame and PrepareGame to the
 * game controller; Retry joins that path at ActiveGame. The navigation methods share the pause
 * flag, the scale of the game clock and `prev`, which decides where a normal level returns to.
 */
#include "flow/Controller.h"

#include <utility>

#include "core/DataLoader.h"
#include "core/GameplayController.h"
#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/render/Display.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "flow/ChapterProgression.h"
#include "flow/GameController.h"
#include "flow/GameLoader.h"
#include "flow/GameUI.h"
#include "flow/PausePanel.h"
#include "menus/HomeController.h"
#include "menus/LevelButtonManager.h"
#include "menus/MenuController.h"
#include "menus/MessageController.h"
#include "objects/BackGroundManager.h"
#include "objects/BulletManager.h"
#include "services/Analytics.h"
#include "services/DevSwitch.h"
#include "services/LevelCatalogue.h"
#include "services/LevelProgress.h"
#include "services/MasterAdsController.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/RemoteConfig.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

// A scene reference left empty (or pointing across scene roots) is found by its type.
template <class T>
void FindIfMissing(Ref<T>& ref) {
    if (!ref) ref = World::FindObjectOfType<T>(true);
}

GameUI* Hud() {
    return GameUI::instance;
}

}  // namespace

void Controller::Awake() {
    Display::setTargetFrameRate(60);
    Display::setSleepTimeout(120);
    // A second copy still sets the frame rate and the sleep timeout, but only the registered
    // instance may set the developer switch, so a duplicate with another isTest value cannot
    // overturn it.
    if (Instance == this) {
        bool dev = isTest || DevSwitch::requestedAtStart();
        DevSwitch::Set(dev);
        DevSwitch::SetDevelopmentBuild(dev);
    }
}

void Controller::OnDestroy() {}

void Controller::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("menuController", menuController);
    v.field("menuLevelController", menuLevelController);
    v.field("homeController", homeController);
    v.field("gameController", gameController);
    v.field("shopPanel", shopPanel);
    v.field("settingPanel", settingPanel);
    v.field("quitPanel", quitPanel);
    v.field("messagePanel", messagePanel);
    v.field("challengeButtonManager", challengeButtonManager);
    v.field("pleaseWaitPanel", pleaseWaitPanel);
    v.field("notiNoAdsAvail", notiNoAdsAvail);
    v.field("restoreSuccess", restoreSuccess);
    v.field("tutlv1", tutlv1);
    v.field("topUI", topUI);
    v.field("coinText", coinText);
    v.field("bannerImg", bannerImg);
    v.field("chapterTotal", chapterTotal);
    v.field("currentChapter", currentChapter);
    v.field("delayBack", delayBack);
    v.field("isTest", isTest);
    v.op("OnClickButtonHome", this, &Controller::OnClickButtonHome);
    v.op("OnClickChapterBtn", this, &Controller::OnClickChapterBtn);
    v.op("OnClickPauseButton", this, &Controller::OnClickPauseButton);
    v.op("LevelToChap", this, &Controller::LevelToChap);
    v.op("GameToLevel", this, &Controller::GameToLevel);
}

void Controller::Start() {
    if (Instance != this) return;
    FindIfMissing(menuController);
    FindIfMissing(menuLevelController);
    FindIfMissing(homeController);
    FindIfMissing(gameController);
    if (MasterControl::Instance && !MasterControl::Instance->waitingPanel)
        MasterControl::Instance->waitingPanel = pleaseWaitPanel;
    LendToAds();

    // The stage waits out of sight until the first level sets it up.
    if (GameplayController* stage = GameplayController::instance; stage && !stage->isInit) stage->Hide();
    PrefInfo1* progress = PrefInfo1::Instance();
    progress->chapterTotal = chapterTotal;
    progress->InitChapterState(ChapterProgression::PremiumStart());
    ChapterProgression::SetUpPremiumChapter();
    // The remote values come in the background (home never waits for them); what arrives is
    // copied into the store, a failure keeps what is stored.
    RemoteConfig::Fetch();
    StartCoroutine(GoHome());
    LevelProgress::GrantFirstRunBoosters();
    // Set last: until then OnApplicationFocus does not reload the chapters, whose state is
    // prepared above. While it is false, GoHome also leaves out stopping a level and closing
    // screens.
    started_ = true;
}

void Controller::LendToAds() {
    // No interstitial opens over a level being set up or played.
    MasterAdsController::SetPlayGuard([] {
        // Looked up at each call and not captured, so the guard follows whichever game controller
        // exists at that moment; with none it reports that nothing is being played.
        GameController* game = GameController::instance;
        return game && game->isInGame && !game->isLevelDone;
    });
    MasterControl* ads = MasterControl::Instance;
    if (!ads) return;
    ads->SetBannerArea([](bool shown) {
        // The handlers capture nothing and ask for Instance at each call, so a banner change that
        // comes while there is no controller is simply dropped.
        if (!Instance) return;
        if (shown)
            Instance->ShowBannerImg();
        else
            Instance->HideBannerImg();
    });
    ads->SetMessageShower([](const std::string& title, const std::string& key, const std::string& text) {
        MessageController* popup = Instance && Instance->messagePanel
                                       ? Instance->messagePanel->GetComponent<MessageController>()
                                       : nullptr;
        if (!popup) {
            Log::Warning("UI: no message popup for \"", text, "\"");
            return;
        }
        popup->SetUp(TextKey{"message", title}, TextKey{key, text});
        popup->Active();
    });
}

// Focus can be lost more than once during one pause; isPausing keeps the pause from being set off
// again. A level that is already done is not paused either.
void Controller::OnApplicationFocus(bool focus) {
    if (focus && started_) ChapterProgression::LoadChapter();
    // Leaving the game during a level pauses it, as the pause button does.
    if (!focus && ScreenStack::Top() == screen::game && !isPausing && gameController &&
        gameController->isInGame && !gameController->isLevelDone)
        OnClickPauseButton();
}

void Controller::ShowTopLevelVariant() {
    if (!topUI) return;
    RefreshCoins();
    if (GameObject* level = topUI->child(0)) level->SetActive(true);
    if (GameObject* home = topUI->child(1)) home->SetActive(false);
}

void Controller::ShowTopHomeVariant() {
    if (!topUI) return;
    RefreshCoins();
    if (GameObject* level = topUI->child(0)) level->SetActive(false);
    if (GameObject* home = topUI->child(1)) home->SetActive(true);
}

// Besides coinText, the counters are found by object name. Renaming a "CoinText" object in the top
// bar would leave its number unchanged here, unless coinText points to it.
void Controller::RefreshCoins() {
    std::string coins = std::to_string(PrefInfo::GetCoin());
    if (coinText) coinText->text = coins;
    // Both variants of the top bar carry a counter.
    if (topUI)
        for (Text* t : topUI->GetComponentsInChildren<Text>(true))
            if (t->gameObject()->name() == "CoinText") t->text = coins;
}

// ---- Navigation.

void Controller::OnClickButtonHome() {
    StartCoroutine(GoHome());
}

// Works in two parts. Up to the wait it stops the level and puts the other screens away; one frame
// later PrepareHome shows home and the stars and first interstitial are dealt with.
Coroutine Controller::GoHome() {
    // A level that knows its own way out (the editor's play-test) goes there, not home.
    if (started_ && gameController && gameController->selectedLevelData &&
        gameController->selectedLevelData->leave) {
        GameToLevel();
        co_return;
    }
    // The level in play stops before anything else: its sequences could open a panel over home.
    // (At start-up nothing plays and nothing is open yet.)
    if (started_) {
        if (gameController) gameController->StopLevel();
        ScreenStack::HideAll();
    }
    ShowTopHomeVariant();
    SetShown(topUI, true);
    // Undoes the stopped clock of the pause menu. A scale other than zero is left as it is.
    if (Time::timeScale() == 0) Time::setTimeScale(1);
    SetShown(menuController, false);
    SetShown(menuLevelController, false);
    SetShown(shopPanel, false);
    SetShown(settingPanel, false);
    SetShown(challengeButtonManager, false);
    co_await NextFrame{};
    PrepareHome(false);
    if (LevelProgress::PayForEarlierStars()) RefreshCoins();
    // Done already when the loading screen came first.
    GameLoader::OpenFirstInterstitial();
}

void Controller::PrepareHome(bool) {
    isPausing = false;
    int c = PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal);
    if (homeController) {
        homeController->Clean();
        homeController->Show();
        homeController->SetUp();
    }
    // The level is raised to at least 1 for the lookup, so a stored 0 gives the background of
    // level 1.
    if (BackGroundManager::instance)
        BackGroundManager::instance->SetGameBG(LevelCatalogue::BackgroundOf(std::max(1, c)), false, true);
    if (GameUI* hud = Hud()) hud->previousData = LevelData::Make(0, GameMode::Normal);
    RefreshCoins();
    if (MasterControl::Instance) MasterControl::Instance->ShowBanner();
    startedUp = true;
    // The exchange empties startOnHome before the start, so a later return home does not start the
    // same level again. This comes last because StartRecord hides the home screen that was just
    // set up.
    if (LevelDataRef pending = std::exchange(startOnHome, nullptr)) StartRecord(pending, screen::home);
}

ScreenStack::BackAction Controller::HomeAction() {
    // The action keeps no pointer to a controller, so a screen may hold it for long; with no
    // Instance at the time of the key press it does nothing.
    return [] {
        if (Instance) Instance->OnClickButtonHome();
    };
}

void Controller::OnClickChapterBtn() {
    StartCoroutine(GoChapterMenu());
}

Coroutine Controller::GoChapterMenu() {
    SetShown(menuLevelController, false);
    if (Time::timeScale() == 0) Time::setTimeScale(1);
    SetShown(homeController, false);
    // Left from the pause menu: the level stops first.
    if (PausePanel* pause = PausePanel::instance;
        pause && pause->gameObject()->activeSelf() && gameController) {
        gameController->StopLevel();
        pause->gameObject()->SetActive(false);
    }
    PrepareMenu(false);
    co_await NextFrame{};
}

void Controller::PrepareMenu(bool toMenu) {
    isPausing = false;
    if (menuController) {
        menuController->Clean();
        menuController->SetUp(toMenu);
    }
    ShowTopLevelVariant();
    SetShown(topUI, true);
}

void Controller::LevelToChap() {
    if (menuLevelController) menuLevelController->Deactive();
    if (menuController) {
        menuController->Show();
        menuController->ShowList();
    }
    ShowTopLevelVariant();
}

// Mode and `leave` are copied out before the record is replaced by one for level 0, because both
// choose the way out below. `leave` itself runs only after the level has stopped, the screens are
// closed and the clock is no longer at zero.
void Controller::GameToLevel() {
    GameMode mode = GameMode::Normal;
    std::function<void()> leave;
    if (gameController) {
        if (gameController->selectedLevelData) {
            mode = gameController->selectedLevelData->mode;
            leave = gameController->selectedLevelData->leave;
        }
        gameController->StopLevel();
        gameController->selectedLevelData = LevelData::Make(0, GameMode::Normal);
    }
    if (leave) {
        ScreenStack::HideAll();
        if (Time::timeScale() == 0) Time::setTimeScale(1);
        leave();
        return;
    }
    SetShown(topUI, true);
    // Only a normal level chosen in the chapter menu returns to its list. One started from home
    // goes home, and so does a Challenge level even when `prev` still says menuchap from an
    // earlier normal level.
    if (mode == GameMode::Normal && prev == screen::menuchap && menuLevelController) {
        ShowTopLevelVariant();
        menuLevelController->SetUp(menuLevelController->chapter);
        return;
    }
    OnClickButtonHome();
}

// Scale zero halts the game clock, so whatever leaves the pause must set it again; GoHome,
// GoChapterMenu and GameToLevel do so themselves. The back key goes on working because HandleBack
// measures real time.
void Controller::OnClickPauseButton() {
    isPausing = true;
    Time::setTimeScale(0);
    if (SoundManager::Instance) SoundManager::Instance->PauseSound();
    if (PausePanel::instance) PausePanel::instance->Active();
}

void Controller::ShowBannerImg() {
    SetShown(bannerImg, true);
    if (homeController) homeController->OnShowBanner();
    if (GameUI* hud = Hud()) hud->OnShowBanner();
}

void Controller::HideBannerImg() {
    SetShown(bannerImg, false);
    if (homeController) homeController->OnHideBanner();
    if (GameUI* hud = Hud()) hud->OnHideBanner();
}

// ---- Levels.

bool Controller::StartLevel(GameMode mode, int level, screen from) {
    if (!DataLoader::Instance)
        Log::Error("GAME: no level catalogue to start ", GameModeName(mode), " level ", level);
    // With no catalogue the record is null, and StartRecord turns a null record into false.
    LevelDataRef record = DataLoader::Instance ? DataLoader::Instance->Find(mode, level) : nullptr;
    return StartRecord(record, from);
}

// True means that the record was handed to ActiveGame. For a family other than Normal, ActiveGame
// may still answer with the coming-soon notice. The two refusals come before anything is hidden,
// so after a false the current screen is still there.
bool Controller::StartRecord(const LevelDataRef& record, screen from) {
    if (!record) return false;
    const GameMode mode = record->mode;
    if (!gameController) {
        Log::Error("GAME: no game controller to start a level");
        return false;
    }
    // Other families leave `prev` alone, since GameToLevel reads it for normal levels only.
    if (mode == GameMode::Normal) prev = from;
    // Whatever list the level was chosen from goes away.
    SetShown(homeController, false);
    SetShown(menuLevelController, false);
    SetShown(menuController, false);
    ActiveGame(record, false);
    return true;
}

void Controller::ActiveGame(const LevelDataRef& levelData, bool isReplay) {
    if (!levelData) {
        Log::Error("GAME: a level was started without its record");
        return;
    }
    // The last level of a family still plays: with a total of 50, level 50 starts and level 51
    // brings the notice. Normal levels are not checked against a total here.
    if (levelData->mode != GameMode::Normal &&
        levelData->level > LevelCatalogue::GetTotalLevel(levelData->mode)) {
        ChapterProgression::ShowComingSoon(levelData->mode);
        return;
    }
    if (isReplay) Analytics::LogEvent("Replay");
    Analytics::LogLevel(levelData->level, levelData->mode);
    ChapterProgression::LogPremiumOpen(*levelData);
    currentChapter = LevelCatalogue::ChapterOf(levelData->level);
    SetShown(menuController, false);
    // A level has the HUD's own top row: the top bar goes, whatever screen the level came from.
    SetShown(topUI, false);
    if (gameController) gameController->Show();
    if (GameUI* hud = Hud()) hud->Show();
    PrepareGame(levelData);
    if (BulletManager::instance) BulletManager::instance->DeactiveAll();
}

// The stage is cleared before the game controller sets up the new level, so the clearing cannot
// remove what SetUp builds. Replays come through here too and count as plays; the saturating sum
// keeps the counter from wrapping round at its upper end.
void Controller::PrepareGame(const LevelDataRef& levelData) {
    isPausing = false;
    if (GameplayController::instance) GameplayController::instance->Clear();
    if (gameController) {
        gameController->Clean();
        gameController->SetUp(levelData);
    }
    PrefInfo::SetTotalPlayTime(SaturatingAdd(PrefInfo::GetTotalPlayTime(), 1));
}

void Controller::Retry() {
    SetShown(topUI, false);
    if (PrefKeys::AdsInterAllowReplay.Get() == 1 && MasterControl::Instance)
        MasterControl::Instance->ShowInterstitialAd();
    if (!gameController) return;
    // The running sequences are stopped before the same record is set up again, so none of them
    // carries over into the new attempt. ActiveGame refuses an empty record with a log line.
    gameController->StopCorou();
    ActiveGame(gameController->selectedLevelData, true);
}

void Controller::NextLevel(bool isSkip) {
    if (gameController) ChapterProgression::NextLevel(*this, *gameController, isSkip);
}

// ---- The back key.

void Controller::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) HandleBack();
}

void Controller::HandleBack() {
    // Real time: the pause panel and a level's settling pause stop the game clock.
    if (!canBack || Time::unscaledTime() <= timeBack) return;
    // Only a press that ScreenStack::Back reports as handled starts the hold-off. With delayBack
    // at 0.3, a press handled at 10.0 s makes one at 10.2 s ignored, while one at 10.4 s is passed
    // on.
    if (ScreenStack::Back()) timeBack = static_cast<float>(Time::unscaledTime()) + delayBack;
}

ZR_REGISTER_COMPONENT(Controller);

}  // namespace zr
