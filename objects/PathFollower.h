#pragma once
// What the moving platforms share: a rigid body that follows an invisible guide point round a
// looping path built from a holder's children, carrying another object along. The guide is a
// sibling of the platform, so the path, the holder and the carried object live in the space of
// the platform's parent.

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace zr {

class Rigidbody2D;

class PathFollower : public Component {
public:
    Ref<Rigidbody2D> rb;
    // A sibling whose children, in child order, are the path's waypoints (world units). For a
    // Bezier path (pathType 2) they come in threes: end point, then the segment's two controls.
    Ref<GameObject> wayPointHolder;
    // The closed loop: point 0 is where the platform starts, then one point per waypoint.
    std::vector<Vector3> wayPoints;
    // The guide point the body follows, made at activation.
    Ref<GameObject> _target;
    // Path speed in world units per second; gives the loop time.
    float speed = 3;
    // Seconds per loop: the length from point 0 to the last point over speed (the closing
    // segment back to point 0 is not counted, so that stretch goes faster).
    float time = 0;
    // 0 straight segments, 1 a Catmull-Rom curve through the points, 2 cubic Bezier segments.
    int pathType = 1;
    // Moves with the platform, keeping the offset it had at activation (may be empty).
    Ref<GameObject> carriedObject;
    Vector2 carriedObjOffset{};
    bool init = false;
    // While true, each physics step puts the body on the guide point.
    bool canMove = false;

    void visit(FieldVisitor& v) override;
    // Each physics step while canMove: the body goes to the guide, the carried object with it.
    void FixedUpdate() override;
    // Ends the path animation and the waits that would start it.
    void OnDisable() override;
    void OnDestroy() override;

    // Builds the path and starts following it; a second call does nothing (it never restarts).
    virtual void Active();
    // Disables the component, which ends its path animation.
    void Stop();
    // The path tween of the guide (inactive before it starts and after Stop).
    const Tween& pathTween() const { return tween_; }

protected:
    // Called once the path animation has started.
    virtual void OnPathStarted() {}
    // Called each physics step after the body was sent to the guide.
    virtual void OnFollowStep() {}
    // The guide's world position (the platform's own when there is no guide).
    Vector3 GuidePosition() const;
    // Keeps the handle so disabling can stop the sequence.
    void Track(CoroutineHandle h) { waits_.push_back(h); }

private:
    void BuildPath();
    Coroutine StartPathWhenRunning();
    void StartPath();

    Tween tween_;
    std::vector<CoroutineHandle> waits_;
};

}  // namespace zr
