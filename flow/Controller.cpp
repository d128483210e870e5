#include "flow/Controller.h"

#include <sstream>

#include "core/DataLoader.h"
#include "core/GameplayController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Display.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "flow/AdsOffLineController.h"
#include "flow/ContinuePanel.h"
#include "flow/GameController.h"
#include "flow/GameOverPanel.h"
#include "flow/GameUI.h"
#include "flow/Get3StarController.h"
#include "flow/NotiBuyChapter.h"
#include "flow/NotiComingSoon.h"
#include "flow/NotiNextChapter.h"
#include "flow/PausePanel.h"
#include "flow/StarImgWinGame.h"
#include "flow/WinGamePanel.h"
#include "menus/HomeController.h"
#include "menus/LevelButtonManager.h"
#include "menus/MenuController.h"
#include "menus/RatePanel.h"
#include "objects/BackGroundManager.h"
#include "objects/BulletManager.h"
#include "objects/EffectController.h"
#include "services/Analytics.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

constexpr const char* kDefaultPremiumMinutes =
    "1,2,5,10,15,30,45,60,120,240,480,1200,1800,2400,3000,3600,"
    "4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,"
    "4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200";

int PremiumStart() {
    return PlayerPrefs::GetInt("chapter_premium_start2", 11);
}

// Comma-separated numbers; a piece that is not a number is skipped (logged).
template <class T>
std::vector<T> SplitNumbers(const std::string& text, const char* what) {
    std::vector<T> out;
    std::stringstream ss(text);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
        std::stringstream one(piece);
        T v{};
        if (one >> v)
            out.push_back(v);
        else if (!piece.empty())
            Log::Warning("GAME: ", what, ": \"", piece, "\" is not a number; skipped");
    }
    return out;
}

void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
template <class T>
void SetActive(const Ref<T>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
template <class T>
bool Shown(const Ref<T>& c) {
    return c && c->gameObject()->activeSelf();
}

// A scene reference left empty (or pointing across scene roots) is found by its type.
template <class T>
void FindIfMissing(Ref<T>& ref) {
    if (!ref) ref = World::FindObjectOfType<T>(true);
}

}  // namespace

const char* ScreenName(screen s) {
    static constexpr const char* names[] = {"shop",    "home",     "menuchap",   "menulevel", "game",
                                            "pause",   "gameover", "win",        "quit",      "endchapter",
                                            "message", "get3star", "adsOffLine", "setting"};
    int i = static_cast<int>(s);
    return i >= 0 && i < 14 ? names[i] : "unknown";
}

int Controller::GetTotalLevel(GameMode mode) {
    int i = static_cast<int>(mode);
    if (i < 0 || i >= TOTAL_MODE) return 0;
    return totalLevelList[static_cast<size_t>(i)];
}

std::string Controller::convertLv(int n) {
    if (n < 10) return "00" + std::to_string(n);
    if (n < 100) return "0" + std::to_string(n);
    return std::to_string(n);
}

void Controller::Awake() {
    Display::setTargetFrameRate(60);
    Display::setSleepTimeout(120);
    if (!Instance) Instance = this;
}

void Controller::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Controller::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("menuController", menuController);
    v.field("menuLevelController", menuLevelController);
    v.field("homeController", homeController);
    v.field("gameController", gameController);
    v.field("shopPanel", shopPanel);
    v.field("gameOverPanel", gameOverPanel);
    v.field("winGamePanel", winGamePanel);
    v.field("pausePanel", pausePanel);
    v.field("settingPanel", settingPanel);
    v.field("gameUI", gameUI);
    v.field("quitPanel", quitPanel);
    v.field("messagePanel", messagePanel);
    v.field("ratePanel", ratePanel);
    v.field("notiNextChapter", notiNextChapter);
    v.field("notiBuyChapter", notiBuyChapter);
    v.field("notiComingSoon", notiComingSoon);
    v.field("challengeButtonManager", challengeButtonManager);
    v.field("pleaseWaitPanel", pleaseWaitPanel);
    v.field("continuePanel", continuePanel);
    v.field("adsOffLineController", adsOffLineController);
    v.field("get3StarPanel", get3StarPanel);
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
    v.op("OnClick3Star", this, &Controller::OnClick3Star);
}

void Controller::Start() {
    if (Instance != this) return;
    FindIfMissing(menuController);
    FindIfMissing(menuLevelController);
    FindIfMissing(homeController);
    FindIfMissing(gameController);
    FindIfMissing(gameOverPanel);
    FindIfMissing(winGamePanel);
    FindIfMissing(pausePanel);
    FindIfMissing(gameUI);
    FindIfMissing(notiNextChapter);
    FindIfMissing(notiBuyChapter);
    FindIfMissing(notiComingSoon);
    FindIfMissing(continuePanel);
    FindIfMissing(adsOffLineController);
    FindIfMissing(get3StarPanel);
    FindIfMissing(ratePanel);
    if (MasterControl::Instance && !MasterControl::Instance->waitingPanel)
        MasterControl::Instance->waitingPanel = pleaseWaitPanel;

    // The stage waits out of sight until the first level sets it up.
    if (GameplayController* stage = GameplayController::instance; stage && !stage->isInit) stage->Hide();
    PrefInfo1* progress = PrefInfo1::Instance();
    progress->chapterTotal = chapterTotal;
    progress->InitChapterState(PremiumStart());
    SetUpPremiumChapter();
    StartCoroutine(GoHome());
    if (PlayerPrefs::GetInt("IsGetBooster", 0) == 0) {
        PrefInfo::SetTeleBooster(2);
        PrefInfo::SetEraseBooster(2);
        PlayerPrefs::SetInt("IsGetBooster", 1);
    }
    started_ = true;
}

void Controller::OnApplicationFocus(bool focus) {
    if (focus && started_) LoadChapter();
    // Leaving the game during a level pauses it, as the pause button does.
    if (!focus && current == screen::game && !isPausing && gameController && gameController->isInGame &&
        !gameController->isLevelDone)
        OnClickPauseButton();
}

void Controller::SetUpPremiumChapter() {
    Log::Info("GAME: premium chapters from ", PremiumStart());
    LoadChapter();
}

void Controller::LoadChapter() {
    std::string list = PlayerPrefs::GetString("noti_time_premiumchapter", kDefaultPremiumMinutes);
    std::vector<double> minutes = SplitNumbers<double>(list, "noti_time_premiumchapter");
    int s = PremiumStart();
    DateTime now = WallClock::Now();
    for (size_t i = 0; i < minutes.size(); ++i) {
        int chapter = s + static_cast<int>(i);
        std::string key = "AutoUnlockPremiumChapter" + std::to_string(chapter);
        if (!PlayerPrefs::HasKey(key)) continue;
        std::optional<DateTime> stamp = PrefInfo::ParseMoment(PlayerPrefs::GetString(key, ""));
        if (!stamp) {
            Log::Warning("GAME: ", key, " is not a moment; chapter ", chapter, " stays as it is");
            continue;
        }
        double elapsed = now.SecondsSince(*stamp) / 60.0;
        if (minutes[i] <= elapsed) PrefInfo1::Instance()->SetChapterState(chapter);
    }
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
    if (Shown(notiBuyChapter)) Analytics::LogEvent("premium_btn_home");
    StartCoroutine(GoHome());
}

Coroutine Controller::GoHome() {
    if (notiBuyChapter) notiBuyChapter->Hide();
    if (notiNextChapter) SetActive(notiNextChapter, false);
    ShowTopHomeVariant();
    if (Time::timeScale() == 0) Time::setTimeScale(1);
    SetActive(menuController, false);
    SetActive(menuLevelController, false);
    SetActive(shopPanel, false);
    SetActive(gameUI, false);
    SetActive(winGamePanel, false);
    SetActive(settingPanel, false);
    SetActive(ratePanel, false);
    SetActive(challengeButtonManager, false);
    co_await NextFrame{};
    PrepareHome(false);
    MasterControl* ads = MasterControl::Instance;
    if (ads && !ads->didShowFirstInter && PlayerPrefs::GetInt("Ad_Open_Game", 0) == 1) {
        if (PlayerPrefs::GetInt("FirstAd", 0) == 1) {
            PlayerPrefs::DeleteKey("TimeToShowAds");
            ads->ShowInterstitialAd();
        } else {
            PlayerPrefs::SetInt("FirstAd", 1);
        }
        ads->didShowFirstInter = true;
    }
    co_await WaitForSeconds{1.0f};
    if (PlayerPrefs::GetInt("CheckStarCoin", 0) == 0) {
        int stars = 0;
        PrefInfo1* progress = PrefInfo1::Instance();
        for (int l = 1; l <= GetTotalLevel(GameMode::Normal); ++l)
            stars += progress->GetStar(l, GameMode::Normal);
        if (stars > 0) {
            PrefInfo::SetCoin(PrefInfo::GetCoin() + 5 * stars);
            RefreshCoins();
        }
        PlayerPrefs::SetInt("CheckStarCoin", 1);
    }
}

void Controller::PrepareHome(bool) {
    isPausing = false;
    int c = PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal);
    if (homeController) {
        homeController->Clean();
        homeController->Show();
        homeController->SetUp();
    }
    current = screen::home;
    if (BackGroundManager::instance)
        BackGroundManager::instance->SetGameBG(std::max(0, c - 1) / 12, false, true);
    if (gameUI) gameUI->previousData = LevelData::Make(0, GameMode::Normal);
    if (coinText) coinText->text = std::to_string(PrefInfo::GetCoin());
    if (MasterControl::Instance) MasterControl::Instance->ShowBanner();
    startedUp = true;
}

void Controller::OnClickChapterBtn() {
    StartCoroutine(GoChapterMenu());
}

Coroutine Controller::GoChapterMenu() {
    SetActive(menuLevelController, false);
    if (Time::timeScale() == 0) Time::setTimeScale(1);
    SetActive(homeController, false);
    if (Shown(pausePanel) && gameController) {
        if (gameController->levelMap) gameController->levelMap->HideLevel();
        gameController->ResetGame();
        gameController->StopCorou();
        SetActive(pausePanel, false);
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
    current = screen::menuchap;
    ShowTopLevelVariant();
}

void Controller::LevelToChap() {
    if (menuLevelController) menuLevelController->Deactive();
    if (menuController) {
        menuController->Show();
        menuController->ShowList();
    }
    current = screen::menuchap;
}

void Controller::GameToLevel() {
    if (gameController) {
        gameController->StopCorou();
        gameController->ResetGame();
        if (gameController->levelMap) gameController->levelMap->HideLevel();
    }
    SetActive(topUI, true);
    SetActive(gameUI, false);
    GameMode mode = GameMode::Normal;
    if (gameController) {
        if (gameController->selectedLevelData) mode = gameController->selectedLevelData->mode;
        gameController->selectedLevelData = LevelData::Make(0, GameMode::Normal);
    }
    if (mode == GameMode::Normal && prev == screen::menuchap && menuLevelController) {
        current = screen::menulevel;
        menuLevelController->SetUp(menuLevelController->chapter);
        return;
    }
    OnClickButtonHome();
    current = screen::home;
}

void Controller::OnClickPauseButton() {
    isPausing = true;
    Time::setTimeScale(0);
    if (SoundManager::Instance) SoundManager::Instance->PauseSound();
    if (pausePanel) pausePanel->Active();
}

void Controller::ShowBannerImg() {
    SetActive(bannerImg, true);
    if (homeController) homeController->OnShowBanner();
    if (gameUI) gameUI->OnShowBanner();
}

void Controller::HideBannerImg() {
    SetActive(bannerImg, false);
    if (homeController) homeController->OnHideBanner();
    if (gameUI) gameUI->OnHideBanner();
}

// ---- Levels.

bool Controller::StartLevel(GameMode mode, int level, screen from) {
    DataLoader* catalogue = DataLoader::Instance;
    int m = static_cast<int>(mode);
    if (!catalogue || m < 0 || m >= TOTAL_MODE) {
        Log::Error("GAME: no level catalogue to start ", GameModeName(mode), " level ", level, " from");
        return false;
    }
    const Data& list = catalogue->Load()[static_cast<size_t>(m)];
    if (level < 1 || level > list.Count()) {
        Log::Error("GAME: ", GameModeName(mode), " has no level ", level);
        return false;
    }
    if (!gameController) {
        Log::Error("GAME: no game controller to start a level");
        return false;
    }
    if (mode == GameMode::Normal) prev = from;
    // Whatever list the level was chosen from goes away.
    SetActive(homeController, false);
    SetActive(menuLevelController, false);
    gameController->currentLevel = level;
    gameController->levelMap = nullptr;
    if (LevelGenerator* loader = LevelGenerator::Instance) {
        size_t i = static_cast<size_t>(m);
        if (i < loader->mapholder.size() && loader->mapholder[i]) {
            loader->listLevel = loader->mapholder[i];
            auto& maps = loader->levelMaps[i];
            if (static_cast<size_t>(level - 1) < maps.size())
                gameController->levelMap = maps[static_cast<size_t>(level - 1)];
        }
    }
    ActiveGame(list.Get(level), false);
    gameController->canPress = true;
    gameController->isClicked = false;
    return true;
}

void Controller::ActiveGame(const LevelDataRef& levelData, bool isReplay) {
    if (!levelData) {
        Log::Error("GAME: a level was started without its record");
        return;
    }
    if (levelData->mode != GameMode::Normal && levelData->level > GetTotalLevel(levelData->mode)) {
        ShowTopLevelVariant();
        SetActive(topUI, true);
        GameMode mode = gameController && gameController->selectedLevelData
                            ? gameController->selectedLevelData->mode
                            : levelData->mode;
        if (notiComingSoon) notiComingSoon->SetUp(mode);
        return;
    }
    if (isReplay) Analytics::LogEvent("Replay");
    Analytics::LogLevel(levelData->level, levelData->mode);
    if (levelData->mode == GameMode::Normal && levelData->level % 12 == 1 &&
        levelData->level > PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal)) {
        int k = levelData->level / 12;
        if (k >= PremiumStart())
            Analytics::LogEvent(
                "premium_chap_" + convertLv(k) + "_open" +
                PlayerPrefs::GetString("InternetChapter" + std::to_string(k - 1), "_internet"));
    }
    int level = gameController ? gameController->currentLevel : levelData->level;
    currentChapter = ChapterOf(level);
    StartCoroutine(StartGame(levelData));
    if (BulletManager::instance) BulletManager::instance->DeactiveAll();
}

Coroutine Controller::StartGame(LevelDataRef levelData) {
    SetActive(menuController, false);
    if (gameController) gameController->Show();
    if (gameUI) gameUI->Show();
    current = screen::game;
    PrepareGame(levelData);
    co_await NextFrame{};
}

void Controller::PrepareGame(const LevelDataRef& levelData) {
    isPausing = false;
    if (GameplayController::instance) GameplayController::instance->Clear();
    if (gameController) {
        gameController->Clean();
        gameController->SetUp(levelData);
    }
    PrefInfo::SetTotalPlayTime(PrefInfo::GetTotalPlayTime() + 1);
}

void Controller::Retry() {
    SetActive(topUI, false);
    if (PlayerPrefs::GetInt("ads_inter_allow_replay", 1) == 1 && MasterControl::Instance)
        MasterControl::Instance->ShowInterstitialAd();
    if (!gameController) return;
    gameController->StopCorou();
    // The map of the level from the per-family list; on demand that list is empty and the
    // set-up takes the loader's own map.
    gameController->levelMap = nullptr;
    if (LevelGenerator* loader = LevelGenerator::Instance; loader && gameController->selectedLevelData) {
        size_t m = static_cast<size_t>(gameController->selectedLevelData->mode);
        size_t i = static_cast<size_t>(gameController->currentLevel - 1);
        if (m < loader->levelMaps.size() && i < loader->levelMaps[m].size())
            gameController->levelMap = loader->levelMaps[m][i];
    }
    gameController->isWon = false;
    gameController->canPress = true;
    gameController->isClicked = false;
    ActiveGame(gameController->selectedLevelData, true);
}

void Controller::NextLevel(bool) {
    if (!gameController || !gameController->selectedLevelData) return;
    GameController& game = *gameController;
    GameMode mode = game.selectedLevelData->mode;
    int level = game.currentLevel;
    Analytics::LogEvent("Rewarded_Skip_Level_" + std::string(GameModeName(mode)) + "_" + convertLv(level));
    auto goOn = [this, &game] {
        if (gameUI) gameUI->Active();
        game.PrePareNextLevel(game.selectedLevelData->next);
    };
    if (mode == GameMode::Normal) {
        bool premium = PlayerPrefs::GetInt("ChapterPremium" + std::to_string(currentChapter), 0) == 1;
        if (level % 12 == 0 && BackGroundManager::instance)
            BackGroundManager::instance->SetGameBG((level - 1) / 12, premium, false);
        if (PlayerPrefs::GetInt("Rate", 0) == 0 &&
            IsExistInArray(level, SplitNumbers<int>(PlayerPrefs::GetString("level_show_rate", "10,25"),
                                                    "level_show_rate"))) {
            game.ClearLevel();
            SetActive(gameUI, false);
            if (ratePanel) {
                ratePanel->resetState();
                ratePanel->Active();
            }
            return;
        }
        if (level % 12 != 0) {
            goOn();
            return;
        }
        game.ClearLevel();
        SetActive(gameUI, false);
        int c = (level + 1) / 12;
        if (c < chapterTotal) {
            int n = c + 1;
            int state = PrefInfo1::Instance()->GetChapterState(n);
            if (state == 1) {
                SetActive(topUI, true);
                if (notiNextChapter) notiNextChapter->chap = n;
                if (EffectController::instance) EffectController::instance->FireWorkEndGame();
                StartCoroutine(NextFrameThen([this] {
                    if (notiNextChapter) notiNextChapter->Active();
                }));
            } else if (state == 2) {
                SetActive(topUI, true);
                if (notiBuyChapter) {
                    notiBuyChapter->chap = n;
                    notiBuyChapter->DisplayInGame();
                }
                if (EffectController::instance) EffectController::instance->FireWorkEndGame();
                StartCoroutine(NextFrameThen([this] {
                    if (notiBuyChapter) notiBuyChapter->Active();
                }));
            } else if (state == 0) {
                if (gameUI) gameUI->Active();
                game.PrePareNextLevel(game.selectedLevelData->next);
            }
            return;
        }
    } else {
        if (level < GetTotalLevel(mode)) {
            goOn();
            return;
        }
        game.ClearLevel();
        SetActive(gameUI, false);
    }
    ShowTopLevelVariant();
    SetActive(topUI, true);
    if (notiComingSoon) notiComingSoon->SetUp(mode);
}

Coroutine Controller::NextFrameThen(std::function<void()> fn) {
    co_await WaitForSeconds{0};
    fn();
}

int Controller::GetStarInChaper(int chapter) const {
    int sum = 0;
    for (int l = 12 * chapter - 11; l <= 12 * chapter; ++l)
        sum += PrefInfo1::Instance()->GetStar(l, GameMode::Normal);
    return sum;
}

bool Controller::IsExistInArray(int value, const std::vector<int>& array) {
    for (int v : array) {
        if (v != value) continue;
        std::string key = "Rate_In_" + std::to_string(value);
        if (PlayerPrefs::GetInt(key, 0) == 0) {
            PlayerPrefs::SetInt(key, 1);
            return true;
        }
    }
    return false;
}

// ---- The three-star offer.

void Controller::OnClick3Star() {
    if (!get3StarPanel) return;
    get3StarPanel->isCountDown = false;
    Ref<Controller> self = this;
    auto answer = [self](bool rewarded) {
        if (!self) return;
        if (rewarded)
            self->On3StarRewarded();
        else if (self->get3StarPanel)
            self->get3StarPanel->isCountDown = true;
    };
    if (isTest) {
        answer(true);
        return;
    }
    if (MasterControl::Instance) MasterControl::Instance->ShowRewardedAd(answer);
}

void Controller::On3StarRewarded() {
    if (!get3StarPanel) return;
    get3StarPanel->isCountDown = false;
    get3StarPanel->success = true;
    if (gameController) {
        if (winGamePanel) {
            size_t i = static_cast<size_t>(gameController->star);
            if (i < winGamePanel->listStarUI.size() && winGamePanel->listStarUI[i])
                winGamePanel->listStarUI[i]->gameObject()->SetActive(true);
        }
        gameController->star = 3;
    }
    get3StarPanel->Deactive();
}

// ---- The back key.

void Controller::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) HandleBack();
}

void Controller::HandleBack() {
    if (!canBack || Time::time() <= timeBack) return;
    switch (current) {
        case screen::shop:
            if (gameUI && gameUI->gameObject()->activeInHierarchy()) {
                SetActive(shopPanel, false);
                current = screen::game;
            } else {
                OnClickButtonHome();
                current = screen::home;
            }
            break;
        case screen::home:
            SetActive(quitPanel, true);
            break;
        case screen::menuchap:
            OnClickButtonHome();
            current = screen::home;
            break;
        case screen::menulevel:
            LevelToChap();
            break;
        case screen::game:
            if (gameController && gameController->backLocked()) return;
            GameToLevel();
            break;
        case screen::pause:
            if (pausePanel) pausePanel->ReturnGame();
            current = screen::game;
            break;
        case screen::gameover:
            if (gameOverPanel) gameOverPanel->Deactive();
            Retry();
            current = screen::game;
            break;
        case screen::win:
            if (winGamePanel) {
                winGamePanel->OnClickNextLevel();
                winGamePanel->StopCorou();
            }
            current = screen::game;
            break;
        case screen::quit:
            SetActive(quitPanel, false);
            current = screen::home;
            break;
        case screen::endchapter:
            OnClickButtonHome();
            SetActive(messagePanel, false);
            if (notiBuyChapter) notiBuyChapter->Hide();
            SetActive(notiNextChapter, false);
            if (notiComingSoon) notiComingSoon->Hide();
            SetActive(ratePanel, false);
            current = screen::home;
            break;
        case screen::adsOffLine:
            if (adsOffLineController) adsOffLineController->ClosePanel();
            break;
        default:
            return;
    }
    timeBack = Time::time() + delayBack;
}

ZR_REGISTER_COMPONENT(Controller);

}  // namespace zr
