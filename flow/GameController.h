#pragma once
// Runs one level from its set-up to its end. This first cut holds what the level play core
// reads and calls (the map in play, the press flags, the arrival hook); the level flow itself
// arrives with the game-flow work.

#include "engine/scene/Component.h"

namespace zr {

class LevelMap;

class GameController : public Component {
    ZR_COMPONENT(GameController)
public:
    static inline GameController* instance = nullptr;

    // The map in play (the level map or a challenge map).
    LevelMap* levelMap = nullptr;
    // The press area may start a hold; a hold is under way.
    bool canPress = true;
    bool isClicked = false;
    bool isLevelDone = false;
    // People arrived in this play (the rescue vehicle's arrival animation hooks in here).
    int arrivals = 0;

    void Awake() override;
    void OnDestroy() override;
    // One person reached the rescue point.
    void AddPeople();
};

}  // namespace zr
