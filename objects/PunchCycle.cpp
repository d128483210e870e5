// The head moves by velocity x dt after the velocity took this frame's acceleration (the velocity
// first, then the move), so a fast punch covers the track in few frames and its overshoot is
// snapped away on the frame it happens. Distances are measured in 2D; the head keeps its own z
// (its drawing depth) and the shaft takes the midpoint's.

#include "objects/PunchCycle.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

namespace {
bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

// These are a subclass's defaults; visit offers the same four fields, so scene data can replace
// them. Pike passes 75, 30, 2.5 and 0.
PunchCycle::PunchCycle(float punch, float handDraw, float restBeforePunch, float restAtEnd)
    : accelerationPunch(punch),
      accelerationHandDraw(handDraw),
      delayPunchTime(restBeforePunch),
      delayHandDrawTime(restAtEnd) {}

void PunchCycle::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("p1", p1);
    v.field("p2", p2);
    v.field("hand", hand);
    v.field("line", line);
    v.field("accelerationPunch", accelerationPunch);
    v.field("accelerationHandDraw", accelerationHandDraw);
    v.field("delayPunchTime", delayPunchTime);
    v.field("delayHandDrawTime", delayHandDrawTime);
}

void PunchCycle::Start() {
    velocity = 0;
    process = kRestBeforePunch;
    punchTimeCooldown = handDrawTimeCooldown = 0;
    // All four parts are dereferenced without further checks in Update and its helpers, so this
    // flag guards the whole cycle.
    ready_ = p1 && p2 && hand && line;
    if (!ready_) {
        Log::Error("LEVEL: ", gameObject()->path(), ": ", typeName(),
                   " needs p1, p2, hand and line; it stands still");
        return;
    }
    // A value that is not a number would carry into the head's position and the physics.
    float* values[] = {&accelerationPunch, &accelerationHandDraw, &delayPunchTime, &delayHandDrawTime};
    const char* names[] = {"accelerationPunch", "accelerationHandDraw", "delayPunchTime",
                           "delayHandDrawTime"};
    for (int i = 0; i < 4; ++i)
        if (!Finite(*values[i])) {
            Log::Warning("LEVEL: ", gameObject()->path(), ": ", typeName(), ".", names[i],
                         " is not a number; using 0");
            *values[i] = 0;
        }
    // The ends are read before the direction and length are worked out, since one bad coordinate
    // would spoil both and every head position built from them.
    Vector2 a = Start1(), b = p2->transform()->localPosition().xy();
    if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y)) {
        Log::Error("LEVEL: ", gameObject()->path(), ": ", typeName(),
                   " track ends are not numbers; it stands still");
        ready_ = false;
        return;
    }
    direct12 = (b - a).normalized();
    distanceP = Vector2::Distance(a, b);
    // The head starts where drawing back will later leave it, so the first punch covers the same
    // stretch as the later ones.
    PlaceHead(a + direct12 * RestDistance());
    LayShaft();
}

// Runs one phase per frame. A phase change takes effect on the next frame, so even a rest of 0
// seconds lasts one frame.
void PunchCycle::Update() {
    if (!ready_) return;
    float dt = Time::deltaTime();
    Vector2 a = Start1();
    switch (process) {
        case kRestBeforePunch:
            punchTimeCooldown += dt;
            if (punchTimeCooldown >= delayPunchTime) {
                // Time beyond the delay is dropped, not carried over: a 2.5 second rest that ends
                // at 2.51 starts the next count from 0.
                punchTimeCooldown = 0;
                process = kPunching;
            }
            break;
        case kPunching:
            // With acceleration 75 and frames of 0.02 seconds, the velocity is 1.5 and then 3, so
            // the head moves 0.03 and then 0.06 units.
            velocity += accelerationPunch * dt;
            PlaceHead(Head() + direct12 * (velocity * dt));
            // On a track of 4 units, a head at 3.9 that moves 0.4 reaches 4.3, which counts as
            // arrived and is set back to p2. Clearing the velocity lets the way back start from
            // rest.
            if (Vector2::Distance(Head(), a) >= distanceP) {
                process = kRestAtEnd;
                velocity = 0;
                PlaceHead(p2->transform()->localPosition().xy());
            }
            LayShaft();
            break;
        case kRestAtEnd:
            handDrawTimeCooldown += dt;
            if (handDrawTimeCooldown >= delayHandDrawTime) {
                handDrawTimeCooldown = 0;
                process = kDrawingBack;
            }
            break;
        case kDrawingBack:
            // The velocity falls below zero, so the same direct12 now carries the head towards p1.
            velocity -= accelerationHandDraw * dt;
            PlaceHead(Head() + direct12 * (velocity * dt));
            // Measured from p2, because that distance keeps growing even if a long step carries
            // the head past p1, where the distance from p1 would grow again too. With a track of 4
            // and a rest distance of 0.75, the head stops once it is 3.25 from p2.
            if (Vector2::Distance(Head(), p2->transform()->localPosition().xy()) >=
                distanceP - RestDistance()) {
                process = kRestBeforePunch;
                velocity = 0;
                PlaceHead(a + direct12 * RestDistance());
            }
            LayShaft();
            break;
        // The phase is a public int, so it can hold a value outside the enum; the cycle then
        // resumes from the first rest.
        default:
            Log::Warning("LEVEL: ", gameObject()->path(), ": ", typeName(), " phase ", process,
                         " is not 0 to 3; resting");
            process = kRestBeforePunch;
            break;
    }
}

Vector2 PunchCycle::Start1() const {
    return p1->transform()->localPosition().xy();
}

Vector2 PunchCycle::Head() const {
    return hand->transform()->localPosition().xy();
}

void PunchCycle::PlaceHead(Vector2 at) {
    Transform* t = hand->transform();
    t->setLocalPosition({at.x, at.y, t->localPosition().z});
}

// Sets only position and scale, so the shaft must already be turned along the track. It has to
// follow each PlaceHead, or the shaft would lag behind the head.
void PunchCycle::LayShaft() {
    Vector3 a = p1->transform()->localPosition();
    Vector3 h = hand->transform()->localPosition();
    Transform* t = line->transform();
    t->setLocalPosition(a + (h - a) * 0.5f);
    // The sprite is one unit long, so its x scale is its length: a head 3 units from p1 gives a
    // scale of 3.
    t->setLocalScale({Vector2::Distance(h.xy(), a.xy()), 1, 1});
}

// RestDistance is pure virtual, so PunchCycle cannot be created by itself; only subclasses such as
// Pike can.
ZR_REGISTER_BASE(PunchCycle);

}  // namespace zr
