/*
 * Moves the object towards the current marker in Update; once within archorRadius, that frame only
 * calls NextMarker and the next one moves on.
 */
#include "objects/MoveTrackingPoint.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void MoveTrackingPoint::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("poss", poss);
    v.field("speed", speed);
    v.field("archorRadius", archorRadius);
    v.field("loop", loop);
    v.field("dir", dir);
}

void MoveTrackingPoint::Start() {
    trans = transform();
    curretPosIndex = 0;
}

void MoveTrackingPoint::NextMarker() {
    int count = static_cast<int>(poss.size());
    if (loop) {
        // The remainder needs a non-empty list, which Update checks before calling.
        curretPosIndex = (curretPosIndex + 1) % count;
    } else if (dir) {
        if (++curretPosIndex >= count) {
            // With 4 markers, passing index 3 turns back to 2 and going below 0 turns to 1, so an
            // end marker is not visited twice running.
            curretPosIndex = count - 2;
            dir = false;
        }
    } else if (--curretPosIndex < 0) {
        curretPosIndex = 1;
        dir = true;
    }
    // A single marker has nowhere else to go.
    if (curretPosIndex < 0 || curretPosIndex >= count) curretPosIndex = 0;
}

void MoveTrackingPoint::Update() {
    if (!trans || poss.empty()) return;
    if (curretPosIndex < 0 || curretPosIndex >= static_cast<int>(poss.size())) curretPosIndex = 0;
    Transform* marker = poss[static_cast<size_t>(curretPosIndex)].get();
    if (!marker) return;
    Vector2 at = trans->position().xy();
    Vector2 to = marker->position().xy();
    Vector2 d = to - at;
    float dist = d.magnitude();
    if (dist > archorRadius) {
        float step = speed * Time::deltaTime();
        // Clamped so a long frame cannot overshoot. From (0, 0) to (3, 4) a step of 0.15 covers
        // 0.03 of the distance 5, giving (0.09, 0.12).
        Vector2 p = step >= dist ? to : at + d * (step / dist);
        trans->setPosition({p.x, p.y, 0});
        return;
    }
    NextMarker();
}

ZR_REGISTER_COMPONENT(MoveTrackingPoint);

}  // namespace zr
