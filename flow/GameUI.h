#pragma once
// The in-game HUD. This first cut keeps the target count the level map reports; the board,
// rounds, timers and booster buttons arrive with the HUD work.

#include "engine/scene/Component.h"

namespace zr {

class GameUI : public Component {
    ZR_COMPONENT(GameUI)
public:
    static inline GameUI* instance = nullptr;

    int targetCurrent = 0;
    int targetTotal = 0;
    int eraseChecks = 0;

    void Awake() override;
    void OnDestroy() override;
    // Saved so far out of the number required.
    void UpdateTarget(int current, int total);
    // The limited rope's length left: meter in world units, time the fraction left (1 down to 0).
    void SetLength(float meter, float time) {
        lengthMeter = meter;
        lengthTime = time;
    }
    float lengthMeter = 0;
    float lengthTime = 0;
    // Re-reads whether the erase booster has anything left to remove.
    void CheckErase() { ++eraseChecks; }
};

}  // namespace zr
