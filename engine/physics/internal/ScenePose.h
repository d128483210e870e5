#pragma once
// Reading and writing the 2D pose of a scene object: the body frame Box2D sees (position and the
// angle of the object's x axis) and the shape frame that carries the rest of its transform
// (scale, mirroring, the placement of child objects) into a collider's shapes.

#include <box2d/box2d.h>

#include "engine/physics/internal/Affine2.h"

namespace zr {
class Transform;
}

namespace zr::physics {

struct Pose2 {
    b2Vec2 position{0, 0};
    float angle = 0;  // radians
};

class ScenePose {
public:
    static Pose2 Read(const Transform* t);
    // Maps points of collider's local space into the frame of the body on bodyObject (the
    // collider's own transform when the collider has a static body of its own).
    static Affine2 ShapeFrame(const Transform* collider, const Transform* bodyObject);
    // Maps a collider's local space into world space.
    static Affine2 WorldFrame(const Transform* collider);
    // Moves the transform to a solver pose, keeping its z and any tilt out of the plane.
    // previousAngle is the angle the transform had, so a tilted object turns by the difference.
    static void Write(Transform* t, b2Vec2 position, float angle, float previousAngle);
    // Angle nearest to `reference` that equals `angle` modulo a full turn.
    static float Unwrap(float angle, float reference);
};

}  // namespace zr::physics
