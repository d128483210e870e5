#pragma once
// Runs one level from its set-up to its win or loss: the level loader's finish listener. It turns
// the first report into the win sequence (the win stored at once, then the three-star offer and
// the win screen) or the loss sequence (continue offer in the timed family, lose panel), and
// carries the press-and-hold input that sends the people. The level's result travels on from here
// as a value: the offers and panels are handed it.

#include "core/ICleanable.h"
#include "core/IOnLevelFinished.h"
#include "engine/base/Delegate.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "engine/time/WallClock.h"
#include "services/LevelData.h"
#include "services/LevelProgress.h"
#include "services/LevelResult.h"

namespace zr {

class LevelMap;
class LevelGenerator;
class GameUI;
class Animator;

class GameController : public SingleInstance<GameController>, public IOnLevelFinished, public ICleanable {
    ZR_COMPONENT(GameController)
public:
    ZR_INSTANCE_NAME(instance)

    int currentLevel = 0;
    LevelDataRef selectedLevelData = LevelData::Make(0, GameMode::Normal);
    Ref<LevelGenerator> levelHolder;
    Ref<GameUI> ui;
    // People the map asks for one star (its totalManRequire at set-up).
    int totalMan = 0;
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
    // Moves on to levelData (the next level); back to the level menu when there is none.
    void PrePareNextLevel(const LevelDataRef& levelData);
    void ClearLevel();
    // Shows the game screen (registered on the screen stack with the back key's action).
    void Show();
    void Deactive();
    void StopCorou() { StopAllCoroutines(); }
    void ResetGame();
    // Stops the level in play and everything it runs: its sequences, the people, the rope, the
    // level's map, the HUD and the end panels; the game screen hides.
    void StopLevel();

    // ---- From the level.
    void OnFinished(LevelMap* levelMap, int totalStar, bool isSkipped) override;
    bool CheckWin() const { return totalMan == 0; }
    // The map in play (the level loader's; null before the first level).
    LevelMap* levelMap() const;

    // ---- From the end panels.
    // The win screen: opens the win panel with this win's result.
    void DisplayWinGame();
    // The three-star reward: the win is raised to three stars in the store and on the panel.
    void On3StarRewarded();
    int GetStar() const { return result_.stars; }
    // The result of the last report, and what storing it did (zero before the first win).
    const LevelResult& result() const { return result_; }
    const StoredWin& storedWin() const { return storedWin_; }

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
    void OnPeopleSaved();
    void OnPress(bool down);
    // A level that requires nobody was decided by its props (a broken glass): won with 3 stars.
    void OnPropsWon();
    Coroutine WinWait();
    Coroutine LoseWait();
    Coroutine BackDelay();
    Coroutine RetryRoutine();

    LevelResult result_;
    StoredWin storedWin_;
    int lastResult_ = 0;
    bool canBack_ = true;
    DateTime initTime_;
    Subscription savedSub_, pressSub_, propsSub_;
    // The continue offer's answer, shared with its callback.
    struct ContinueState {
        bool check = false;
        bool didContinue = false;
    };
    std::shared_ptr<ContinueState> continue_;
};

}  // namespace zr
