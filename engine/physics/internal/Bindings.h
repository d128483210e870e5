#pragma once
// What the physics layer keeps per component on the Box2D side: the solver objects a collider,
// body or joint owns, and the bookkeeping that keeps them in step with the scene.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/internal/Affine2.h"

namespace zr {
class Collider2D;
class Rigidbody2D;
}  // namespace zr

namespace zr::physics {

struct ColliderBinding {
    Rigidbody2D* rb = nullptr;  // the body component it moves with (null: static)
    b2Body* body = nullptr;     // the solver body its fixtures are on
    bool ownsBody = false;      // a static collider has a static body of its own
    std::vector<b2Fixture*> fixtures;
    Affine2 frame;  // object-local space -> the body's frame
    uint64_t syncedVersion = ~0ull;
    int layer = 0;
    bool live = false;      // between OnEnable and OnDisable
    bool queued = false;    // waiting for the next flush to attach
    bool attached = false;  // on a body (possibly with no fixture when the shape is empty)
    int index = -1;         // slot in the world's list of attached colliders
    int pairCount = 0;      // live contact pairs naming it
    bool warned = false;    // a bad-shape warning was logged already
    // What the trigger search saw of it at the last step; a change makes it look again.
    bool shapesFresh = true;  // fixtures made or removed since
    bool moved = true;        // this step: something its overlaps depend on changed
    b2Body* seenBody = nullptr;
    b2Transform seenPose{};
    int seenType = -1;
    bool seenEnabled = false;
    int seenLayer = -1;
    // Its fixtures' boxes (grown by the overlap tolerance) at seenPose, made again when it moves.
    std::vector<b2AABB> boxes;
};

struct BodyBinding {
    b2Body* body = nullptr;
    // A frozen position is a joint to a kinematic anchor placed where the body is held.
    b2Body* anchor = nullptr;
    b2Joint* anchorJoint = nullptr;
    std::vector<Collider2D*> colliders;
    uint64_t syncedVersion = ~0ull;
    int index = -1;
    // The pose last exchanged with the transform (read from it or written to it).
    b2Vec2 lastPosition{0, 0};
    float lastAngle = 0;
    // Pending moves (MovePosition / MoveRotation) and what they override during the step.
    bool movePosition = false, moveRotation = false;
    b2Vec2 targetPosition{0, 0};
    float targetAngle = 0;  // radians
    bool moving = false;
    b2Vec2 savedVelocity{0, 0};
    float savedAngularVelocity = 0;
};

struct JointBinding {
    b2Joint* joint = nullptr;
    bool dirty = true;
    int index = -1;
};

}  // namespace zr::physics
