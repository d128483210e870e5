#pragma once
// The in-game HUD. This first cut keeps the target count the level map reports; the board,
// rounds, timers and booster buttons arrive with the HUD work.

#include "core/ICleanable.h"
#include "core/LevelData.h"
#include "engine/scene/Component.h"

namespace zr {

class Text;

class GameUI : public Component, public ICleanable {
    ZR_COMPONENT(GameUI)
public:
    static inline GameUI* instance = nullptr;

    int targetCurrent = 0;
    int targetTotal = 0;
    int eraseChecks = 0;

    // The level last set up (a fresh level 0 of Normal resets the timed family's 3-2-1).
    LevelDataRef previousData = LevelData::Make(0, GameMode::Normal);
    LevelDataRef levelData;
    // The level's title and subtitle at the top of the screen.
    Ref<Text> titleText;
    Ref<Text> subText;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    // Shows the HUD for a level that has just been set up.
    void SetUp(const LevelDataRef& data);
    // Between levels: lets the rope be dragged again.
    void Clean() override;
    void Show() { gameObject()->SetActive(true); }
    void Active() { gameObject()->SetActive(true); }
    // The pause button.
    void OnClickPause();
    void OnShowBanner() {}
    void OnHideBanner() {}
    // Saved so far out of the number required.
    void UpdateTarget(int current, int total);
    // The limited rope's length left: meter in world units, time the fraction left (1 down to 0).
    void SetLength(float meter, float time) {
        lengthMeter = meter;
        lengthTime = time;
    }
    float lengthMeter = 0;
    float lengthTime = 0;
    // The erase button's object as a whole: shown only while the level has something removable.
    Ref<GameObject> eraseBoosterButtonObj;
    // Re-reads whether the erase booster has anything left to remove.
    void CheckErase();
    // Re-reads whether the teleport booster can be used (a teleport run has ended).
    void CheckTele() {}
};

}  // namespace zr
