#pragma once
// A platform that travels its looping path from the start of the level, once the game runs at
// normal speed, carrying another object along; it may turn to face the way it goes (its art
// faces left unturned).

#include "objects/PathFollower.h"

namespace zr {

class MoveablePlatform : public PathFollower {
    ZR_COMPONENT(MoveablePlatform)
public:
    // Turn to face the direction of travel (y rotation 0 going left, 180 going right).
    bool canRotate = false;
    // The facing state: the guide's position at the last turn check, the angles applied, and
    // the physics steps since that check (one check every 4 steps).
    Vector3 lastPos{};
    Vector3 rotation{};
    int count = 0;

    void visit(FieldVisitor& v) override;
    void Start() override;

protected:
    void OnPathStarted() override;
    void OnFollowStep() override;
};

}  // namespace zr
