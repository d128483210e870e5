#pragma once
// One person to be rescued. This first cut carries the state the level map counts on (shown,
// moving, arrived, dead); sliding, falling, hazards and skins arrive with the people work.

#include <vector>

#include "engine/scene/Component.h"

namespace zr {

class Human : public Component {
    ZR_COMPONENT(Human)
public:
    bool active = false;  // shown
    bool isMoving = false;
    bool isFalling = false;
    bool isDead = false;
    bool isWaiting = true;
    bool isWaitingForOther = false;
    bool isBurning = false;
    bool isStartHuman = false;
    bool wasReach = false;
    bool canGoToAmbulance = true;
    bool isTeleport = false;

    void visit(FieldVisitor& v) override;
    void Show();
    void Hide();
};

}  // namespace zr
