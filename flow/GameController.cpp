/*
 * Drives one level at a time through its states. SetUp stores the record, resets the flags and has
 * the loader build the map; presses and Update then move the people; the map's report enters
 * through OnFinished, which branches to WinGame or GameOver, and their coroutines wait before
 * opening an end screen. isWon lets one report through and isLevelDone one ending, so both must be
 * cleared for a new attempt, in SetUp or after an accepted continue. The panels are handed result_
 * and storedWin_ as the outcome.
 */
#include "flow/GameController.h"

#include "engine/render/Camera.h"

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelEvents.h"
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
#include "services/Accessibility.h"
#include "services/Analytics.h"
#include "services/LevelCatalogue.h"
#include "services/MasterControl.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/ScreenStack.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

void AskInterstitial() {
    if (MasterControl::Instance) MasterControl::Instance->ShowInterstitialAd();
}

void RemoveProjectiles() {
    if (BulletManager::instance) BulletManager::instance->DeactiveAll();
}

// A screen that does not exist is passed over, so StopLevel can go through its panels without
// checking which are there.
template <class T>
void Hide(T* screen) {
    if (screen) screen->gameObject()->SetActive(false);
}

}  // namespace

void GameController::Awake() {
    // Only the registered instance subscribes; with a second copy listening too, one arrival would
    // trigger the vehicle's animation twice.
    if (instance == this) {
        savedSub_ = Subscription(LevelEvents::peopleSaved, [this](int, int) { OnPeopleSaved(); });
        pressSub_ = Subscription(LevelEvents::pressChanged, [this](bool down) { OnPress(down); });
        propsSub_ = Subscription(LevelEvents::propsWon, [this] { OnPropsWon(); });
    }
    // Hidden until a level starts.
    gameObject()->SetActive(false);
}

// The callbacks capture this, so the subscriptions must end before the object does.
void GameController::OnDestroy() {
    savedSub_.reset();
    pressSub_.reset();
    propsSub_.reset();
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

LevelMap* GameController::levelMap() const {
    return LevelGenerator::CurrentMap();
}

void GameController::Update() {
    if (!isClicked) return;
    // The pause leaves isClicked alone, so a hold that is still on carries on afterwards.
    if (Controller::Instance && Controller::Instance->isPausing) return;
    if (RopeController* rope = RopeController::instance) {
        // Both timers are put back on every held frame, so neither can build up over a long hold.
        rope->idleTimer = 20;
        rope->hideTimer = 0;
    }
    if (HumanController::instance) HumanController::instance->Move();
}

void GameController::OnPress(bool down) {
    if (Accessibility::HoldToggle()) {
        // The hold as a toggle: a tap starts sending the people and the next tap stops them;
        // lifting the finger changes nothing.
        if (!down) return;
        // Stopping does not depend on canPress: a running hold can be ended even while new ones
        // are barred.
        if (isClicked)
            isClicked = false;
        else if (canPress)
            isClicked = true;
        return;
    }
    // A release always counts: a hold cut off by the continue offer must not go on after it.
    if (canPress || !down) isClicked = down;
}

void GameController::Show() {
    gameObject()->SetActive(true);
    // The callback outlives this call, so it holds a Ref and tests it, and reads the back lock,
    // when the key is pressed.
    Ref<GameController> self = this;
    ScreenStack::Open(this, screen::game, [self] {
        if (self && !self->backLocked() && Controller::Instance) Controller::Instance->GameToLevel();
    });
    // The object can be switched on and still be inactive under an inactive parent. The coroutine
    // is then not started and canBack_ keeps its value.
    if (gameObject()->activeInHierarchy()) StartCoroutine(BackDelay());
}

Coroutine GameController::BackDelay() {
    canBack_ = false;
    // Real time: a level's settling pause stops game time, which would hold the key off longer.
    co_await WaitForSecondsRealtime{0.1f};
    canBack_ = true;
}

void GameController::Deactive() {
    canDrag = false;
    gameObject()->SetActive(false);
}

// Clears only the input and in-play flags. isWon, isLevelDone and the result stay as they are
// until SetUp.
void GameController::ResetGame() {
    isInGame = false;
    canDrag = false;
    isClicked = false;
    isButtonDown = false;
}

void GameController::StopLevel() {
    // Coroutines go first: a WinWait or LoseWait still running could otherwise open its panel
    // after the panels below were hidden.
    StopAllCoroutines();
    ResetGame();
    // Marks the level as ended, so a late report gets no further than the guards in WinGame and
    // GameOver: nothing is stored and no sequence starts.
    isLevelDone = true;
    if (LevelMap* map = levelMap()) map->HideLevel();
    if (GameplayController* stage = GameplayController::instance) {
        stage->Clear();
        stage->Hide();
    }
    RemoveProjectiles();
    Hide(WinGamePanel::instance);
    Hide(GameOverPanel::instance);
    Hide(Get3StarController::instance);
    Hide(ContinuePanel::instance);
    Hide(PausePanel::instance);
    if (ui) ui->gameObject()->SetActive(false);
    // Only a full stop is undone; any other time scale is left as it is.
    if (Time::timeScale() == 0) Time::setTimeScale(1);
    Deactive();
}

void GameController::Clean() {
    if (levelHolder) levelHolder->Clean();
    if (ui) ui->Clean();
    // Between levels the rope may be dragged again.
    canDrag = true;
}

// A missing record returns before anything is changed. Otherwise the state of the attempt is reset
// before the loader receives this controller as its listener, so a report cannot meet the flags of
// the previous level.
void GameController::SetUp(const LevelDataRef& levelData) {
    if (!levelData) {
        Log::Error("GAME: a level was started without its record");
        return;
    }
    Log::Debug("GAME: set up ", GameModeName(levelData->mode), " level ", levelData->level);
    if (MasterControl::Instance) MasterControl::Instance->CountGame();
    isLevelDone = false;
    currentLevel = levelData->level;
    // The camera rig is the main camera's parent (another root of the scene than this one).
    if (!camTransform)
        if (Camera* cam = Camera::main(); cam && cam->gameObject()->parent())
            camTransform = cam->gameObject()->parent();
    if (camTransform) camTransform->transform()->setLocalPosition({0, 0, 0});
    initTime_ = WallClock::Now();

    int chapter = LevelCatalogue::ChapterOf(currentLevel);
    if (BackGroundManager* bg = BackGroundManager::instance) {
        // Outside the normal mode the backgrounds rotate through indexes 0 to 10 by level number:
        // level 1 gives 0, level 11 gives 10 and level 12 gives 0 again. Normal levels take theirs
        // from the catalogue, with the chapter's premium flag.
        if (levelData->mode != GameMode::Normal)
            bg->SetGameBG((levelData->level - 1) % 11, false, false);
        else
            bg->SetGameBG(LevelCatalogue::BackgroundOf(levelData->level),
                          PlayerPrefs::GetInt(PrefKeys::ChapterPremium(chapter), 0) == 1, false);
    }

    isWon = false;
    // Starts from a blank result and a blank stored win, so nothing of the previous level's stars
    // can reach the panels.
    result_ = LevelResult{levelData->level, levelData->mode};
    storedWin_ = {};
    lastResult_ = 0;
    arrivals = 0;
    canDrag = true;
    canPress = true;
    isClicked = false;
    isButtonDown = false;
    selectedLevelData = levelData;

    // The loader set in the scene comes first; the global one stands in when there is none.
    LevelGenerator* loader = levelHolder ? levelHolder.get() : LevelGenerator::Instance;
    if (!loader || !loader->SetUp(this, levelData)) {
        Log::Error("GAME: ", LevelAssetName(levelData->mode, levelData->level), " could not be set up");
        totalMan = 0;
        // A level that cannot be played sends the player back to the level menu.
        if (Controller::Instance) Controller::Instance->GameToLevel();
        return;
    }
    LevelMap* map = levelMap();
    // Read after the loader has run, because levelMap() returns the loader's current map. A
    // requirement of 0 makes CheckWin true from the start, which is what lets OnPropsWon decide
    // such a level.
    totalMan = map ? map->totalManRequire : 0;

    if (ui) ui->SetUp(levelData);
    // Raised once the map and the HUD are set up; OnPropsWon and the automatic capture mode both
    // check it.
    isInGame = true;

    // Music plays at half volume during a level; a muted channel stays muted.
    if (SoundManager::Instance && SoundManager::Instance->sound) {
        AudioSource* music = SoundManager::Instance->sound.get();
        if (music->volume() != 0) music->setVolume(0.5f);
    }
}

void GameController::OnFinished(LevelMap* map, int totalStar, bool isSkipped) {
    if (isWon) return;
    // Set for a loss as well as a win: it means that a report was taken, and later ones are
    // dropped until it is cleared.
    isWon = true;
    // Two stars are kept as 2, while a report of 0 becomes -1, since 0 already means no report
    // yet.
    lastResult_ = totalStar > 0 ? totalStar : -1;
    if (map) {
        result_ = map->Result(totalStar, isSkipped);
    } else {
        result_.stars = totalStar;
        result_.skipped = isSkipped;
    }
    // The level and mode come from the record that was started, whatever the map put in its
    // result, so the win is stored under that level.
    if (selectedLevelData) {
        result_.level = currentLevel;
        result_.mode = selectedLevelData->mode;
    }
    if (totalStar > 0) {
        WinGame(totalStar);
    } else {
        if (GameplayController::instance && GameplayController::instance->spider)
            GameplayController::instance->spider->Lose();
        GameOver();
    }
}

void GameController::OnPropsWon() {
    // CheckWin holds only for levels that require nobody, so the event is ignored in levels that
    // are won by saving people.
    if (!isInGame || !CheckWin() || isWon) return;
    canDrag = false;
    // Nobody reports this win (setting isWon holds off the map's own report), so it goes the way
    // of every first report: stored, paid and shown like any other win.
    OnFinished(levelMap(), 3, false);
}

// The star count passed in is not read: the win is stored from result_, which OnFinished must have
// filled before this call.
void GameController::WinGame(int) {
    if (isLevelDone) return;
    // The win is the player's from this moment: stored now, whatever happens to the panels.
    storedWin_ = LevelProgress::RecordWin(result_);
    isInGame = false;
    canDrag = false;
    isClicked = false;
    isButtonDown = false;
    StartCoroutine(WinWait());
    isLevelDone = true;
    if (LevelCatalogue::IsChapterEnd(currentLevel) &&
        LevelCatalogue::ChapterOf(currentLevel) >= PrefKeys::ChapterPremiumStart.Get())
        Analytics::LogEvent("premium_chap_" +
                            LevelCatalogue::convertLv(LevelCatalogue::ChapterOf(currentLevel)) + "_end");
}

Coroutine GameController::WinWait() {
    float timer = 0.8f;
    while (timer > 0) {
        co_await NextFrame{};
        timer -= Time::deltaTime();
    }
    Get3StarController* offer = Get3StarController::instance;
    // One or two stars lead to the three-star offer, and the win screen then waits for a later
    // call of DisplayWinGame. With three stars, or with no offer panel, it opens directly.
    if (result_.stars < 3 && offer)
        offer->Offer(result_.stars);
    else
        DisplayWinGame();
    RemoveProjectiles();
}

void GameController::On3StarRewarded() {
    // A lost level has nothing to raise.
    if (!result_.won()) return;
    // The store must be called while result_ still holds the stars really won, for example 1
    // against the new 3. Setting the stars first would hand it 3 and 3, and the difference would
    // be lost.
    storedWin_ = LevelProgress::RaiseStars(result_, storedWin_, 3);
    result_.stars = 3;
}

void GameController::DisplayWinGame() {
    if (!selectedLevelData || !result_.won()) return;
    GameMode mode = selectedLevelData->mode;
    // A chapter end below the player's current level in this mode is not logged: with the current
    // level at 40, a replayed level 20 is left out.
    if (LevelCatalogue::IsChapterEnd(currentLevel) &&
        currentLevel >= PrefInfo1::Instance()->GetCurrentLevel(mode))
        if (MasterControl::Instance)
            MasterControl::Instance->LogInternet(LevelCatalogue::ChapterOf(currentLevel));
    if (PrefKeys::AdsInterAllowWingame.Get() == 1) AskInterstitial();
    if (Controller* app = Controller::Instance) {
        app->ShowTopLevelVariant();
        if (app->topUI) app->topUI->SetActive(true);
    }
    if (WinGamePanel* panel = WinGamePanel::instance) panel->Open(result_, storedWin_);
    if (GameplayController::instance) GameplayController::instance->Hide();
}

void GameController::GameOver() {
    // isLevelDone goes up before the wait begins, so no second ending can start during it.
    if (isLevelDone) return;
    isLevelDone = true;
    StartCoroutine(LoseWait());
}

Coroutine GameController::LoseWait() {
    float timer = 1.4f;
    // Each loss gets a fresh answer; replacing the old one also lets go of it.
    continue_ = std::make_shared<ContinueState>();
    LevelMap* map = levelMap();
    ContinuePanel* offer = ContinuePanel::instance;
    if (selectedLevelData && selectedLevelData->mode == GameMode::Time && map && map->CanContinue() &&
        offer) {
        canPress = false;
        // A toggled hold has no finger to lift: the offer ends it.
        if (Accessibility::HoldToggle()) isClicked = false;
        // The callback holds the answer weakly, so a reply that comes after its state was replaced
        // is ignored and cannot decide a later offer.
        std::weak_ptr<ContinueState> answer = continue_;
        offer->SetUp([answer](bool yes) {
            if (auto a = answer.lock()) {
                a->check = true;
                a->didContinue = yes;
            }
        });
        while (!continue_->check) co_await NextFrame{};
        // A yes reopens the attempt: both guards are lowered so that the next report counts again.
        // isInGame was never cleared, so play simply goes on.
        if (continue_->didContinue) {
            isWon = false;
            isLevelDone = false;
            lastResult_ = 0;
            // The map is looked up again, because the pointer taken before the offer may be out of
            // date after so many frames.
            if (LevelMap* revived = levelMap()) {
                revived->Revive();
                revived->ClearReport();
            }
            // Presses stay barred for one more frame after the revival.
            co_await NextFrame{};
            canPress = true;
            co_return;
        }
        // A declined offer has already taken up time, so 0.4 s remain to wait in place of 1.4 s.
        timer = 0.4f;
    }
    while (timer > 0) {
        co_await NextFrame{};
        timer -= Time::deltaTime();
    }
    if (PrefKeys::AdsInterAllowGameover.Get() == 1) AskInterstitial();
    isInGame = false;
    if (selectedLevelData)
        Analytics::LogEvent("Lose_" + std::string(GameModeName(selectedLevelData->mode)) + "_" +
                            LevelCatalogue::convertLv(currentLevel));
    if (GameOverPanel* panel = GameOverPanel::instance) {
        panel->gameObject()->SetActive(true);
        panel->Active();
    }
}

void GameController::OnPeopleSaved() {
    // Counts every arrival event; SetUp puts it back to 0.
    ++arrivals;
    // The rescue point's own animation gives the vehicle its bump when the scene names no other.
    if (!ambulanceAni && GameplayController::instance && GameplayController::instance->endAni)
        ambulanceAni = GameplayController::instance->endAni->GetComponent<Animator>();
    if (ambulanceAni) ambulanceAni->SetTrigger("Active");
}

// Without a record the player goes to the level menu. Without an application controller nothing
// can switch screens, so the failure is only logged and currentLevel keeps its value.
void GameController::PrePareNextLevel(const LevelDataRef& levelData) {
    isInGame = false;
    if (!levelData) {
        Log::Error("GAME: there is no next level to move on to");
        if (Controller::Instance) Controller::Instance->GameToLevel();
        return;
    }
    if (!Controller::Instance) {
        Log::Error("GAME: moving on to ", LevelAssetName(levelData->mode, levelData->level),
                   " failed: no application controller");
        return;
    }
    currentLevel = levelData->level;
    if (HomeController::instance) HomeController::instance->HideTop();
    Controller::Instance->ActiveGame(levelData, false);
}

void GameController::ClearLevel() {
    isInGame = false;
    if (Controller::Instance) Controller::Instance->ShowTopLevelVariant();
    // Measured by the wall clock from SetUp, so time spent paused counts too.
    int seconds = static_cast<int>(WallClock::Now().SecondsSince(initTime_)) % 60;
    if (seconds >= 15 && selectedLevelData) {
        std::string name = "Timer_" + std::string(GameModeName(selectedLevelData->mode)) + "_" +
                           LevelCatalogue::convertLv(currentLevel);
        // The value is at most 59 here, so the event is sent one to three times: 15 gives one, 50
        // gives three.
        for (int i = 0; i < seconds / 15; ++i) Analytics::LogEvent(name);
    }
    if (LevelMap* map = levelMap()) map->HideLevel();
}

void GameController::Retry() {
    isInGame = false;
    StartCoroutine(RetryRoutine());
}

Coroutine GameController::RetryRoutine() {
    // Hands control back before the level is prepared again; real time is used so that a stopped
    // game clock cannot hold the retry up.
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
    // Only this path respects the back lock; Close called directly works at once.
    if (canBack_) Close();
}

void GameController::Close() {
    isInGame = false;
    if (ui) ui->gameObject()->SetActive(false);
    // The level 0 record goes back in rather than null, so code that reads the selected level's
    // fields still finds a record.
    selectedLevelData = LevelData::Make(0, GameMode::Normal);
    if (PausePanel::instance) PausePanel::instance->MoveToHome();
}

ZR_REGISTER_COMPONENT(GameController);

}  // namespace zr
