#pragma once
// The punch cycle that the pike and the boxing glove share: a head rests at the start of a fixed
// track, shoots out to its end with a growing speed, rests there, and speeds back again; a
// shaft sprite of unit length is stretched from the track's start to the head. Positions are
// local to the parent that p1, p2, hand and line share; the clock is scaled game time.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class PunchCycle : public Component {
public:
    // The phases of `process`.
    enum Phase { kRestBeforePunch = 0, kPunching = 1, kRestAtEnd = 2, kDrawingBack = 3 };

    // The track's start and end, the moving head and the shaft (siblings under one parent).
    Ref<GameObject> p1, p2, hand, line;
    // Accelerations of the head out and back, in world units per second squared.
    float accelerationPunch = 0;
    float accelerationHandDraw = 0;
    // Seconds of rest at the start before each punch and at the end before drawing back.
    float delayPunchTime = 0;
    float delayHandDrawTime = 0;
    // Signed speed along direct12 (world units per second); negative while drawing back.
    float velocity = 0;
    // The two rest timers, counting up in seconds.
    float punchTimeCooldown = 0;
    float handDrawTimeCooldown = 0;
    // Unit direction from p1 to p2 and the track's length, taken at start.
    Vector2 direct12{};
    float distanceP = 0;
    // The phase, 0 to 3 (see Phase).
    int process = kRestBeforePunch;

    void visit(FieldVisitor& v) override;
    // Measures the track and puts the head at rest: RestDistance() out from p1, shaft laid.
    void Start() override;
    // One step of the cycle; overshoots land exactly on the track's end, or back at rest.
    void Update() override;

    // How far out from p1 the head rests (world units along the track).
    virtual float RestDistance() const = 0;

protected:
    PunchCycle(float punch, float handDraw, float restBeforePunch, float restAtEnd);

private:
    // Midway between p1 and the head, x scale the 2D distance between them.
    void LayShaft();
    void PlaceHead(Vector2 at);
    Vector2 Head() const;
    Vector2 Start1() const;
    // False (once logged) while a track part is missing; the cycle then stands still.
    bool ready_ = false;
};

}  // namespace zr
