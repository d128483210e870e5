#pragma once
// The hero: stands at the start point and shoots the rope from his hand, turns to face it while
// the player drags, slides down it last (on the rope line itself) and his arrival starts the level
// map's final check. He ignores hazards and cannot die; a sibling of Human on the shared rider.

#include <functional>

#include "core/RopeRider.h"
#include "engine/base/Math.h"

namespace zr {

class SpiderMan : public RopeRider {
    ZR_COMPONENT(SpiderMan)
public:
    // Unused while sliding (the hero rides the rope line itself); kept with its default.
    Vector3 offset{0, -0.4f, 0};
    // Where the hero stands at the start point, his hand (where the rope starts) and the point
    // his head aims at while the rope is dragged.
    Ref<GameObject> startTrans;
    Ref<GameObject> startArm;
    Ref<GameObject> headAim;
    bool isRight = true;
    Vector3 localScaleTmp{0.18962f, 0.18962f, 0.18962f};
    // Given to MoveFinish; stored, never called (the result comes through SpiderReach).
    std::function<void(bool)> actionnn;
    bool isMove = false;    // sent along the rope in this play
    bool isFinish = false;  // arrived

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Once, from the stage's first set-up.
    void OnStart();
    // Back at the start for a level, facing right when isRight.
    void SetUp(bool isRight);
    void Shoot() {}
    void Idle();
    void Lose();
    // Puts the head's aim at a world point p.
    void ChangePosHead(Vector3 p);
    // Turns to face the rope; true when he turned.
    bool CheckDir();
    // Sends the hero along the people's path once per play; his arrival starts the level map's
    // final check. A hero going through the portals arrives there instead.
    void MoveFinish(std::function<void(bool)> action);
    // The teleport booster's walk: the rope goes, the hero passes through the stage's two portal
    // drawings to the rescue point's standing spot, unmirrored, and arrives there. Ignored once
    // he has arrived.
    void GetInTeleport();
    // The hand's world position (where a new rope starts).
    Vector3 ArmPosition() const;

    void Swap(RopePath path) override;
    void ReachEndPos() override;
    Vector2 SlideOffset() const override { return {0, 0}; }

protected:
    void UpdateIdle(float dt) override;
    void OnFellOffLevel() override;
    void AfterSkin() override { Idle(); }
    void AfterSettle() override { HangFigure(false); }

private:
    // While he rides the rope line, his figure is drawn hanging from it by its hands, as the
    // people's are (0.4 below his position); standing, it is drawn at his position.
    void HangFigure(bool hang);
    Coroutine WaitForFinish();
    Coroutine DoGetInTeleport();
    void ApplyFacing();
};

}  // namespace zr
