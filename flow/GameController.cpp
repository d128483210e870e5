#include "flow/GameController.h"

#include <exception>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "flow/ContinuePanel.h"
#include "flow/Controller.h"
#include "flow/GameOverPanel.h"
#include "flow/GameUI.h"
#include "flow/Get3StarController.h"
#include "flow/PausePanel.h"
#include "flow/WinGamePanel.h"
#include "menus/HomeController.h"
#include "objects/BackGroundManager.h"
#include "objects/BulletManager.h"
#include "services/Analytics.h"
#include "services/MasterControl.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

std::string ModeName(GameMode mode) {
    return GameModeName(mode);
}

void AskInterstitial() {
    if (MasterControl::Instance) MasterControl::Instance->ShowInterstitialAd();
}

void RemoveProjectiles() {
    if (BulletManager::instance) BulletManager::instance->DeactiveAll();
}

}  // namespace

void GameController::Awake() {
    if (!instance) instance = this;
    // Hidden until a level starts.
    gameObject()->SetActive(false);
}

void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("levelHolder", levelHolder);
    v.field("ui", ui);
    v.field("ambulanceAni", ambulanceAni);
    v.field("camTransform", camTransform);
    v.op("Retry", this, &GameController::Retry);
    v.op("ToLevelMenu", this, &GameController::ToLevelMenu);
    v.op("OnBack", this, &GameController::OnBack);
    v.op("Close", this, &GameController::Close);
}

void GameController::Update() {
    if (!isClicked) return;
    if (Controller::Instance && Controller::Instance->isPausing) return;
    if (RopeController* rope = RopeController::instance) {
        rope->idleTimer = 20;
        rope->hideTimer = 0;
    }
    if (HumanController::instance) HumanController::instance->Move();
}

void GameController::Show() {
    gameObject()->SetActive(true);
    if (gameObject()->activeInHierarchy()) StartCoroutine(BackDelay());
}

Coroutine GameController::BackDelay() {
    canBack_ = false;
    co_await WaitForSeconds{0.1f};
    canBack_ = true;
}

void GameController::Deactive() {
    canDrag = false;
    gameObject()->SetActive(false);
}

void GameController::ResetGame() {
    isInGame = false;
    canDrag = false;
    isClicked = false;
    isButtonDown = false;
}

void GameController::Clean() {
    if (levelHolder) levelHolder->Clean();
    if (ui) ui->Clean();
}

void GameController::SetUp(const LevelDataRef& levelData) {
    if (!levelData) {
        Log::Error("GAME: a level was started without its record");
        return;
    }
    Log::Debug("GAME: set up ", GameModeName(levelData->mode), " level ", levelData->level);
    if (MasterControl::Instance) ++MasterControl::Instance->countGame;
    isLevelDone = false;
    currentLevel = levelData->level;
    if (camTransform) camTransform->transform()->setLocalPosition({0, 0, 0});
    initTime_ = WallClock::Now();

    int chapter =
        Controller::Instance ? Controller::Instance->currentChapter : Controller::ChapterOf(currentLevel);
    if (BackGroundManager* bg = BackGroundManager::instance) {
        if (levelData->mode != GameMode::Normal)
            bg->SetGameBG((levelData->level - 1) % 11, false, false);
        else
            bg->SetGameBG((levelData->level - 1) / 12,
                          PlayerPrefs::GetInt("ChapterPremium" + std::to_string(chapter), 0) == 1, false);
    }

    isWon = false;
    totalStar_ = 0;
    lastResult_ = 0;
    arrivals = 0;
    canDrag = true;
    selectedLevelData = levelData;

    LevelGenerator* loader = levelHolder ? levelHolder.get() : LevelGenerator::Instance;
    if (!loader || !loader->SetUp(this, levelData)) {
        Log::Error("GAME: ", LevelAssetName(levelData->mode, levelData->level), " could not be set up");
        levelMap = nullptr;
        totalMan = 0;
        // A level that cannot be played sends the player back to the level menu.
        if (Controller::Instance) Controller::Instance->GameToLevel();
        return;
    }
    levelMap = loader->selectedLevelMap;
    totalMan = levelMap ? levelMap->totalManRequire : 0;

    if (ui) ui->SetUp(levelData);
    isInGame = true;

    // Music plays at half volume during a level; a muted channel stays muted.
    if (SoundManager::Instance && SoundManager::Instance->sound) {
        AudioSource* music = SoundManager::Instance->sound.get();
        if (music->volume() != 0) music->setVolume(0.5f);
    }
}

void GameController::OnFinished(LevelMap*, int totalStar, bool) {
    if (isWon) return;
    isWon = true;
    lastResult_ = totalStar > 0 ? totalStar : -1;
    if (totalStar > 0) {
        WinGame(totalStar);
    } else {
        if (GameplayController::instance && GameplayController::instance->spider)
            GameplayController::instance->spider->Lose();
        GameOver();
    }
}

void GameController::WinGame(int totalStar) {
    if (isLevelDone) return;
    PrefInfo1::Instance()->SaveStateLevel(currentLevel, 2);
    star = totalStar;
    totalStar_ = totalStar;
    isInGame = false;
    canDrag = false;
    isClicked = false;
    isButtonDown = false;
    StartCoroutine(WinWait());
    isLevelDone = true;
    int premiumStart = PlayerPrefs::GetInt("chapter_premium_start2", 11);
    if (currentLevel % 12 == 0 && currentLevel / 12 >= premiumStart)
        Analytics::LogEvent("premium_chap_" + Controller::convertLv(currentLevel / 12) + "_end");
}

Coroutine GameController::WinWait() {
    float timer = 0.8f;
    while (timer > 0) {
        co_await NextFrame{};
        timer -= Time::deltaTime();
    }
    Get3StarController* offer = Controller::Instance && Controller::Instance->get3StarPanel
                                    ? Controller::Instance->get3StarPanel.get()
                                    : nullptr;
    if (star < 3 && offer) {
        offer->star = star;
        offer->Active();
    } else {
        DisplayWinGame();
    }
    RemoveProjectiles();
}

void GameController::DisplayWinGame() {
    if (!selectedLevelData) return;
    GameMode mode = selectedLevelData->mode;
    PrefInfo1* progress = PrefInfo1::Instance();
    if (currentLevel % 12 == 0 && currentLevel >= progress->GetCurrentLevel(mode))
        if (MasterControl::Instance) MasterControl::Instance->LogInternet(currentLevel / 12);
    if (progress->GetStar(currentLevel, GameMode::Normal) == 0) progress->IncreaseLevelFinished(mode);
    if (PlayerPrefs::GetInt("ads_inter_allow_wingame", 1) == 1) AskInterstitial();
    progress->SetCurrentLevel(currentLevel, mode);
    Controller* app = Controller::Instance;
    if (app && app->winGamePanel) app->winGamePanel->gameObject()->SetActive(true);
    if (app) {
        app->ShowTopLevelVariant();
        if (app->topUI) app->topUI->SetActive(true);
    }
    if (app && app->winGamePanel) app->winGamePanel->Active();
    if (GameplayController::instance) GameplayController::instance->Hide();
}

void GameController::GameOver() {
    if (isLevelDone) return;
    isLevelDone = true;
    StartCoroutine(LoseWait());
}

Coroutine GameController::LoseWait() {
    float timer = 1.4f;
    continue_ = std::make_shared<ContinueState>();
    Controller* app = Controller::Instance;
    if (selectedLevelData && selectedLevelData->mode == GameMode::Time && levelMap &&
        levelMap->CanContinue() && app && app->continuePanel) {
        canPress = false;
        std::weak_ptr<ContinueState> answer = continue_;
        app->continuePanel->SetUp([answer](bool yes) {
            if (auto a = answer.lock()) {
                a->check = true;
                a->didContinue = yes;
            }
        });
        while (!continue_->check) co_await NextFrame{};
        if (continue_->didContinue) {
            isWon = false;
            isLevelDone = false;
            lastResult_ = 0;
            levelMap->Revive();
            co_await NextFrame{};
            canPress = true;
            co_return;
        }
        timer = 0.4f;
    }
    while (timer > 0) {
        co_await NextFrame{};
        timer -= Time::deltaTime();
    }
    if (PlayerPrefs::GetInt("ads_inter_allow_gameover", 1) == 1) AskInterstitial();
    isInGame = false;
    app = Controller::Instance;
    if (app && app->gameOverPanel) app->gameOverPanel->gameObject()->SetActive(true);
    if (selectedLevelData)
        Analytics::LogEvent("Lose_" + ModeName(selectedLevelData->mode) + "_" +
                            Controller::convertLv(currentLevel));
    if (app && app->gameOverPanel) app->gameOverPanel->Active();
}

void GameController::AddPeople() {
    ++arrivals;
    // The rescue point's own animation gives the vehicle its bump when the scene names no other.
    if (!ambulanceAni && GameplayController::instance && GameplayController::instance->endAni)
        ambulanceAni = GameplayController::instance->endAni->GetComponent<Animator>();
    if (ambulanceAni) ambulanceAni->SetTrigger("Active");
}

void GameController::PrePareNextLevel(const LevelDataRef& levelData) {
    isInGame = false;
    if (!levelData) {
        Log::Error("GAME: there is no next level to move on to");
        if (Controller::Instance) Controller::Instance->GameToLevel();
        return;
    }
    currentLevel = levelData->level;
    try {
        if (HomeController::instance) HomeController::instance->HideTop();
        LevelGenerator* loader = levelHolder ? levelHolder.get() : LevelGenerator::Instance;
        if (!loader) throw std::runtime_error("no level loader");
        size_t mode = static_cast<size_t>(levelData->mode);
        // Preloaded maps sit under the family's holder; on demand the holder is empty and the
        // set-up takes the loader's own map instead.
        levelMap = nullptr;
        if (mode < loader->mapholder.size() && loader->mapholder[mode]) {
            loader->listLevel = loader->mapholder[mode];
            auto& maps = loader->levelMaps[mode];
            size_t i = static_cast<size_t>(levelData->level - 1);
            if (i < maps.size()) levelMap = maps[i];
        }
        if (!Controller::Instance) throw std::runtime_error("no application controller");
        Controller::Instance->ActiveGame(levelData, false);
        canPress = true;
        isClicked = false;
    } catch (const std::exception& e) {
        Log::Error("GAME: moving on to ", LevelAssetName(levelData->mode, levelData->level),
                   " failed: ", e.what());
        if (Controller::Instance) Controller::Instance->GameToLevel();
    }
}

void GameController::ClearLevel() {
    isInGame = false;
    if (Controller::Instance) Controller::Instance->ShowTopLevelVariant();
    int seconds = static_cast<int>(WallClock::Now().SecondsSince(initTime_)) % 60;
    if (seconds >= 15 && selectedLevelData) {
        std::string name =
            "Timer_" + ModeName(selectedLevelData->mode) + "_" + Controller::convertLv(currentLevel);
        for (int i = 0; i < seconds / 15; ++i) Analytics::LogEvent(name);
    }
    if (levelMap) levelMap->HideLevel();
}

void GameController::Retry() {
    isInGame = false;
    StartCoroutine(RetryRoutine());
}

Coroutine GameController::RetryRoutine() {
    co_await WaitForSecondsRealtime{0};
    PrepareGame(selectedLevelData);
}

void GameController::PrepareGame(const LevelDataRef& levelData) {
    if (Controller::Instance) Controller::Instance->PrepareGame(levelData);
}

void GameController::ToLevelMenu() {
    if (Controller::Instance) Controller::Instance->PrepareMenu(true);
}

void GameController::OnBack() {
    if (canBack_) Close();
}

void GameController::Close() {
    isInGame = false;
    if (ui) ui->gameObject()->SetActive(false);
    selectedLevelData = LevelData::Make(0, GameMode::Normal);
    if (Controller::Instance && Controller::Instance->pausePanel)
        Controller::Instance->pausePanel->MoveToHome();
}

ZR_REGISTER_COMPONENT(GameController);

}  // namespace zr
