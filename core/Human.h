#pragma once
// One person to be rescued: waits hopping at the start (or stands in the level until a passing
// person picks them up), slides down the rope 0.4 below it, falls in fall zones, burns, dies on
// hazards and counts as saved at the rescue point, where they stroll and hop.

#include "core/RopeRider.h"

namespace zr {

// The tags a person's trigger reacts to, checked in this order (the first that matches decides):
//   "Saw"         dies, unless the tagged object carries a Bomb (a bomb kills by its blast)
//   "Human"       a standing person touched by a sliding one joins the slide
//   "Rope"        a falling person is caught and slides on (the third fall is not caught)
//   "Fall"        a sliding person drops off the path
//   "FallGround"  a falling person dies
//   "Water"       a burning person is put out
// The hero reacts to "Human" (from another hero only), "Rope" and "Fall".

class Human : public RopeRider {
    ZR_COMPONENT(Human)
public:
    // Added to every path point while sliding (the body hangs 0.4 below the rope); also where
    // the teleport booster puts people at the rescue point.
    Vector2 offset{0, -0.4f};
    // Being moved by the teleport booster: every trigger contact is ignored meanwhile.
    bool isTeleport = false;
    // The flames, shown exactly while burning (may be absent).
    Ref<GameObject> burnEffect;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Readies the person for a play at local position pos (the start group).
    void SetUp(Vector3 pos, bool isStartRight, bool isEndRight, bool isChallenge);
    // Once, when the stage is first built: in the play, hidden.
    void OnStart();
    // Dies: tumbles away and tells the level map. Ignored unless alive, in the play, not
    // arrived, not waiting at the rescue point and not going through the booster's portals, so
    // hazards may call it on every frame.
    void KillHuman();
    void SetBurningHuman(bool value);
    // The teleport booster's walk: into the stage's entry drawing, out of the exit drawing and to
    // the rescue point's standing spot (plus offset), GameplayController::speed seconds for each
    // move; then the person arrives and counts as saved. Out of harm's reach meanwhile.
    void GetInTeleport();

    void Swap(RopePath path) override;
    void ReachEndPos() override;
    Vector2 SlideOffset() const override { return offset; }

protected:
    void OnFellOffLevel() override;
    void AfterSkin() override;

private:
    void TryPickUp(GameObject* other);
    Coroutine DoGetInTeleport();
    // The flames' authored scale, which their flicker wavers about.
    Vector3 flameScale_{1, 1, 1};
    float flamePhase_ = 0;
};

}  // namespace zr
