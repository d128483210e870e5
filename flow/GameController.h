#pragma once
// Runs one level from its set-up to its win or loss: the level loader's finish listener. It turns
// the first report into the win sequence (three-star offer, win screen) or the loss sequence
// (continue offer in the timed family, lose panel), writes progress, and carries the
// press-and-hold input that sends the people.

#include "core/ICleanable.h"
#include "core/IOnLevelFinished.h"
#include "core/LevelData.h"
#include "engine/scene/Component.h"
#include "engine/time/Coroutine.h"
#include "engine/time/WallClock.h"

namespace zr {

class LevelMap;
class LevelGenerator;
class GameUI;
class Animator;

class GameController : public Component, public IOnLevelFinished, public ICleanable {
    ZR_COMPONENT(GameController)
public:
    static inline GameController* instance = nullptr;

    int currentLevel = 0;
    LevelDataRef selectedLevelData = LevelData::Make(0, GameMode::Normal);
    Ref<LevelGenerator> levelHolder;
    // The map in play (the level map or a challenge map).
    LevelMap* levelMap = nullptr;
    Ref<GameUI> ui;
    int totalMan = 0;
    // The stars of the win being shown (the three-star offer raises it to 3).
    int star = 1;
    // The coin counter of the win panel counts up from this (the stored total when the panel
    // opened); each coin reaching the counter adds one.
    int totalCoin = 0;
    bool isInGame = false;
    bool isLevelDone = false;
    bool isWon = false;
    // The press area may start a hold; a hold is under way.
    bool canPress = true;
    bool isClicked = false;
    bool isButtonDown = false;
    bool canDrag = false;
    // People arrived in this play.
    int arrivals = 0;
    // The rescue vehicle's animation ("Active" on each arrival).
    Ref<Animator> ambulanceAni;
    // The camera's parent holder, put back at the origin at each set-up.
    Ref<GameObject> camTransform;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    // While the press area is held (and the game is not paused), sends the next person.
    void Update() override;

    // ---- From the application controller.
    void SetUp(const LevelDataRef& levelData);
    void Clean() override;
    void PrePareNextLevel(const LevelDataRef& levelData);
    void ClearLevel();
    void Show();
    void Deactive();
    void StopCorou() { StopAllCoroutines(); }
    void ResetGame();

    // ---- From the level.
    void OnFinished(LevelMap* levelMap, int totalStar, bool isSkipped) override;
    // One person reached the rescue point.
    void AddPeople();
    bool CheckWin() const { return totalMan == 0; }

    // ---- From the end panels.
    void DisplayWinGame();
    int GetStar() const { return totalStar_; }

    // ---- For buttons.
    void Retry();
    void PrepareGame(const LevelDataRef& levelData);
    void ToLevelMenu();
    void OnBack();
    void Close();

    // What the last finish report said: 0 none yet, -1 lost, 1 to 3 the stars won (scripts, tools).
    int lastResult() const { return lastResult_; }
    // True while the in-game back key is held off (the first 0.1 s after Show).
    bool backLocked() const { return !canBack_; }

private:
    void WinGame(int totalStar);
    void GameOver();
    Coroutine WinWait();
    Coroutine LoseWait();
    Coroutine BackDelay();
    Coroutine RetryRoutine();

    int totalStar_ = 0;
    int lastResult_ = 0;
    bool canBack_ = true;
    DateTime initTime_;
    // The continue offer's answer, shared with its callback.
    struct ContinueState {
        bool check = false;
        bool didContinue = false;
    };
    std::shared_ptr<ContinueState> continue_;
};

}  // namespace zr
