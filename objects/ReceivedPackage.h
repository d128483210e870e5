#pragma once
// What a portal carries for an object it has taken in: the object, hidden while it waits at the
// paired portal, and the scale, velocity and spin it had when it went in, which it gets back
// when it comes out.

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace zr {

class GameObject;

struct ReceivedPackage {
    // The carried object; the package is dropped when the object is destroyed meanwhile.
    Ref<GameObject> t;
    // Its local scale when it went in.
    Vector3 defaultScale{1, 1, 1};
    // Its body's linear velocity when it went in (world units per second, world axes).
    Vector2 defaultVelocity{};
    // Its body's spin when it went in (degrees per second, counter-clockwise positive).
    float defaultAngularVelocity = 0;
};

}  // namespace zr
