#pragma once
// The in-game HUD laid over a level: the level's title and subtitle, the target board (saved out
// of required, on the screen and on the board at the rescue point), the rounds, timer and rope
// length of the challenge families, replay, skip for a rewarded advertisement, fast-forward, and
// the teleport and erase boosters with their stored counts. One instance, GameUI::instance.

#include <functional>
#include <string>
#include <vector>

#include "core/ICleanable.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "services/LevelData.h"

namespace zr {

class Animator;
class Button;
class GridLayoutGroup;
class Image;
class LevelMap;
class RectTransform;
class SpriteRenderer;
class Text;
class TextMesh;

class GameUI : public SingleInstance<GameUI>, public ICleanable {
    ZR_COMPONENT(GameUI)
public:
    ZR_INSTANCE_NAME(instance)
    // The teleport booster's switch: while it is off the teleport button stays hidden and a press
    // does nothing, so no booster is ever spent for nothing (on since the portals carry people).
    static inline bool teleportReady = true;

    // Fast-forward and normal sliding speeds of the people (world units per second).
    static constexpr float kFastSpeed = 15.0f;
    static constexpr float kNormalSpeed = 6.5f;
    // The round marks always span the same width: marks of kMarkWidth with the gaps between them.
    static constexpr float kMarkWidth = 34.0f;
    static constexpr float kMarkSpan = 376.2f;

    // The record of the last timed level whose 3-2-1 was shown (level 0 of Normal once the home
    // screen is prepared, so coming back from home shows it again).
    LevelDataRef previousData = LevelData::Make(0, GameMode::Normal);

    // ---- Texts.
    Ref<Text> levelText, levelSub;
    Ref<Text> targetText;
    // The same target written on the board at the rescue point.
    Ref<TextMesh> targetText2;
    Ref<Text> startTimerText, timerText;
    Ref<Text> teleRemainText, eraseRemainText;

    // ---- The target board at the rescue point (found on the stage's board when left empty).
    // Its bottom stands this far above the rescue point's vehicle (world units).
    float boardGap = 0.05f;
    Ref<SpriteRenderer> boardSr;
    SpritePtr normalBoard, enoughBoard;
    Ref<Animator> targetAni;

    // ---- Rounds challenge.
    Ref<GameObject> roundObj;
    std::vector<Ref<Image>> levelMarks;
    Ref<GridLayoutGroup> levelMarkHolder;
    Ref<Image> progressBar;
    SpritePtr lockSprite, unlockSprite;
    Color red = Color::Hex("#E53935");
    int currentChallengeRound = 0;

    // ---- Timer and rope length.
    Ref<GameObject> timeObj, startTimerObj;
    Ref<Image> timeImg;
    // Exactly four colours, from a full bar to a nearly empty one.
    std::vector<Color> timeColors;
    // The clock beside the timer and the rope beside the length (one shows, by family).
    Ref<GameObject> clockIcon, ropeIcon;

    Ref<GameObject> replayBtn, premiumImg;
    // The two speed buttons: fast-forward shows while people slide at normal speed, and back.
    Ref<GameObject> fastForwardBtn, normalSpeedBtn;

    // ---- Boosters.
    Ref<Button> teleBooster, eraseBooster;
    Ref<GameObject> teleBoosterAdsObj, eraseBoosterAdsObj;
    Ref<GameObject> teleBoosterRemainObj, eraseBoosterRemainObj;
    Ref<GameObject> eraseBoosterButtonObj;
    // The booster tutorial's darkening layer (a sibling of the booster buttons), its hands and
    // its own filter.
    Ref<GameObject> filterObj, handTeleTut, handEraseTut, tutFilter;

    // ---- Banner.
    Ref<GameObject> fakeBanner;
    Ref<RectTransform> mainRT;
    // How far the screen's main rectangle drops while the banner is hidden (canvas units).
    int offset = 40;

    // ---- What the screen last showed (read by tests and tools).
    int targetCurrent = 0;
    int targetTotal = 0;
    float lengthMeter = 0;
    float lengthTime = 0;
    int eraseChecks = 0;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // ---- From the game and application controllers.
    // Shows the level just set up: title, target, family displays, boosters and their counts.
    void SetUp(const LevelDataRef& data);
    // Shows the screen and switches off the background's event layer.
    void Active();
    void Show() { Active(); }
    void Deactive();
    // Between levels: lets the rope be dragged again.
    void Clean() override;
    // The banner advertisement came (fake banner hidden, main rectangle at (0, 0)) or went (fake
    // banner shown, main rectangle at (0, -offset)).
    void OnShowBanner();
    void OnHideBanner();

    // ---- From the level maps and the rope.
    // current saved out of total required (total is what the map asks for one star).
    void UpdateTarget(int current, int total);
    // Rounds challenge: round r (from 0) is reached. While the screen is shown its mark lights
    // up as the progress bar runs to it (1/3 s of real time); hidden, everything is set at once.
    void UpdateRound(int r);
    // Timed challenge: after one frame plays the 3-2-1 (1 s a step) and then calls action(false);
    // a direct replay of the same level skips straight to action(false). Then the timer grows in.
    void StartCountDown(std::function<void(bool)> action);
    // Timed challenge: seconds left and the fraction of the time left (1 down to 0).
    void SetTimer(float seconds, float fraction);
    // Limited rope: meters left in world units (shown as the whole number of meters x 4 and "m")
    // and the fraction of the length left.
    void SetLength(float meters, float fraction);
    // The index into timeColors for a fraction left: 0 above 75 %, 1 above 50 %, 2 above 25 %,
    // 3 at 25 % and below (0 and below included).
    static int TimeColorIndex(float fraction);
    // The gap between round marks for T rounds (0 for a single round).
    static float MarkSpacing(int totalRounds);

    // ---- From the people and the obstacles.
    // The erase button shows only while the level has something left to remove.
    void CheckErase();
    // The teleport button can be pressed only while somebody is still to be sent and either the
    // map's start group is its full three-star count or more than five are still to be sent.
    void CheckTele();

    // ---- Buttons.
    void OnClickTele();
    void OnClickErase();
    // Skips the level for a rewarded advertisement (at once with the developer switch on).
    void SkipLevelIngame();
    void FastForward();
    void SetNormalSpeed();
    void OnClickReplay();
    void OnClickPause();

    // ---- The booster tutorial (one per level that has it).
    // The running tutorial registers itself; pressing the matching booster runs onEnd (the
    // teleport button only for a teleport tutorial, the erase button for either). The tutorial
    // is forgotten when its component is destroyed or it clears itself.
    void SetBoosterTutorial(Component* tutorial, bool isTele, std::function<void()> onEnd);
    void ClearBoosterTutorial(Component* tutorial);
    // Draw order for the tutorial: the filter, then the pointed-at booster, on top of their parent.
    void SetTeleTop();
    void SetEraseTop();
    void SetNormal();

    // The rounds of the level on screen (0 outside the rounds challenge).
    int totalRounds() const { return currentTotalRound; }
    const LevelDataRef& level() const { return levelData; }

private:
    enum class Booster { Tele, Erase };
    struct BoosterRow;
    static const BoosterRow& Row(Booster b);
    // A press on a booster: spends one from the store, or (none left) offers one for a rewarded
    // advertisement.
    void SpendBooster(Booster b);
    void UseTele();
    void UseErase();
    // The stored count, the badge and the advertisement marker of one booster.
    void RefreshBooster(Booster b);
    std::string BoosterEvent(const char* what) const;
    void Skip();
    void ShowSpeed();
    void FindBoard();
    // Stands the board just above whichever vehicle the rescue point shows.
    void PlaceBoard();
    void PaintTime(float fraction);
    void SetMark(int index, const SpritePtr& sprite);
    bool EndTutorial(bool teleOnly);
    LevelMap* Map() const;
    Coroutine MarkAnimation(int r, float target);
    Coroutine CountDown(std::function<void(bool)> action);
    Coroutine GrowTimer();

    LevelDataRef levelData;
    int currentTotalRound = 0;
    CoroutineHandle markAnim_, countDown_;
    // Where the running mark animation ends (so a newer round can finish it at once).
    int markRound_ = -1;
    float markTarget_ = 0;
    Ref<Component> tutorial_;
    bool tutorialIsTele_ = false;
    std::function<void()> tutorialEnd_;
    bool warnedColors_ = false;
    bool warnedNaN_ = false;
    std::vector<Subscription> subs_;
};

}  // namespace zr
