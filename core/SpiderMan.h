#pragma once
// The hero: stands at the start, shoots the rope, slides last after a win. This first cut places
// him and takes the "send the hero" request; sliding and animations arrive with the hero work.

#include <functional>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class SpiderMan : public Component {
    ZR_COMPONENT(SpiderMan)
public:
    // Where the hero stands at the start point, and his hand where the rope starts.
    Ref<GameObject> startTrans;
    Ref<GameObject> startArm;
    bool isRight = true;
    bool isMove = false;
    bool isFinish = false;
    std::function<void(bool)> actionnn;

    void visit(FieldVisitor& v) override;
    void OnStart();
    void SetUp(bool isRight);
    // Sends the hero along the rope once per play; his arrival starts the level map's final check.
    void MoveFinish(std::function<void(bool)> action);
    // The hand's world position (where a new rope starts).
    Vector3 ArmPosition() const;

    // Called by the rope. Shoot at the start of each drag (does nothing); Idle at its end;
    // ChangePosHead aims the head at the rope's head (world units) each dragging step;
    // CheckDir turns the hero to face the rope and returns true when he turned.
    // Placeholders until the hero's animation and facing arrive with the hero work.
    void Shoot() {}
    void Idle() {}
    void ChangePosHead(Vector3 /*p*/) {}
    bool CheckDir() { return false; }
};

}  // namespace zr
