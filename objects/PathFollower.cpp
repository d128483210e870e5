/*
 * Drives a body round a closed path by tweening an invisible guide and sending the body to the
 * guide's position on physics steps. Active makes the guide, builds the points and the loop time,
 * then waits for normal game speed before StartPath creates the tween. FixedUpdate follows the
 * guide only while canMove is set, which is separate from the tween running. Disabling ends the
 * tween and the pending wait, while the guide itself lives until OnDestroy.
 */
#include "objects/PathFollower.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

namespace {
// Loops of the path animation: enough for any play.
constexpr int kLoops = 999999;
constexpr int kSubdivisions = 10;

// Kinds other than 0 and 2, negative ones included, give the Catmull-Rom curve, which matches the
// field's default of 1.
PathType ToPathType(int kind) {
    if (kind == 0) return PathType::Linear;
    if (kind == 2) return PathType::CubicBezier;
    return PathType::CatmullRom;
}
}  // namespace

void PathFollower::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("wayPointHolder", wayPointHolder);
    v.field("wayPoints", wayPoints);
    v.field("speed", speed);
    v.field("pathType", pathType);
    v.field("carriedObject", carriedObject);
    v.op("Active", this, &PathFollower::Active);
    v.op("Stop", this, &PathFollower::Stop);
}

void PathFollower::Active() {
    // The guide doubles as the "already activated" mark, and it stays set after Stop.
    if (_target) return;
    if (!rb) rb = GetComponent<Rigidbody2D>();
    BuildPath();
    Track(StartCoroutine(StartPathWhenRunning()));
}

void PathFollower::BuildPath() {
    // The guide stands where the platform stands, in the same parent's space.
    GameObject* guide = GameObject::Create(gameObject()->name() + " guide", gameObject()->parent());
    guide->transform()->setLocalPosition(transform()->localPosition());
    _target = guide;
    Vector3 start = guide->transform()->localPosition();
    if (carriedObject) {
        Vector3 c = carriedObject->transform()->localPosition();
        // Kept as platform minus carried: a platform at (5, 2) and an object at (4, 3) give (1,
        // -1). With the body at (8, 2), FixedUpdate then puts the object at (7, 3).
        carriedObjOffset = {start.x - c.x, start.y - c.y};
    }
    if (wayPointHolder) {
        Vector3 h = wayPointHolder->transform()->localPosition();
        // A holder replaces points written in the scene. Adding its position takes each child into
        // the platform's parent space, which holds for a holder without rotation or scale of its
        // own.
        wayPoints.assign(1, start);
        for (int i = 0; i < wayPointHolder->childCount(); ++i)
            wayPoints.push_back(wayPointHolder->child(i)->transform()->localPosition() + h);
    } else if (!wayPoints.empty()) {
        // Points written in the scene are visited after the platform's own position.
        wayPoints.insert(wayPoints.begin(), start);
    }
    // The speed divides the length below, so it must be finite and above zero.
    if (!std::isfinite(speed) || speed <= 0) {
        Log::Warning("PHYSICS: platform ", gameObject()->path(), " has speed ", speed, "; using 3");
        speed = 3;
    }
    float length = 0;
    for (size_t i = 1; i < wayPoints.size(); ++i) length += Vector3::Distance(wayPoints[i - 1], wayPoints[i]);
    // Points (0, 0), (3, 0) and (3, 4) are 7 units long; at speed 3.5 a loop takes 2 seconds.
    time = length / speed;
    init = wayPointHolder || wayPoints.size() > 1;
}

Coroutine PathFollower::StartPathWhenRunning() {
    // Paused or slowed at set-up: the loop starts with the game running at normal speed.
    co_await WaitUntil{[] { return Time::timeScale() == 1.0f; }};
    StartPath();
}

void PathFollower::StartPath() {
    // The wait may have lasted long, so the guide is checked again before it is used.
    if (!_target) return;
    // Waypoints that all coincide give a length, and so a time, of zero and end here.
    // OnPathStarted still runs, so a subclass gets its call without a tween.
    if (wayPoints.size() < 2 || !(time > 0) || !std::isfinite(time)) {
        Log::Warning("PHYSICS: platform ", gameObject()->path(), " has no path to follow; it stays put");
        OnPathStarted();
        return;
    }
    for (const Vector3& p : wayPoints)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            Log::Warning("PHYSICS: platform ", gameObject()->path(), " has a waypoint that is not a number");
            OnPathStarted();
            return;
        }
    // The tween starts from where the guide stands, which is point 0.
    std::vector<Vector3> through(wayPoints.begin() + 1, wayPoints.end());
    PathOptions options;
    options.type = ToPathType(pathType);
    options.closed = true;
    options.subdivisions = kSubdivisions;
    options.local = true;
    tween_ = Tweens::Path(_target->transform(), std::move(through), time, options);
    tween_.SetEase(Ease::Linear).SetLoops(kLoops, LoopType::Restart);
    OnPathStarted();
}

Vector3 PathFollower::GuidePosition() const {
    return _target ? _target->transform()->position() : transform()->position();
}

void PathFollower::FixedUpdate() {
    if (!canMove || !rb) return;
    Vector3 g = GuidePosition();
    rb->MovePosition(g.xy());
    rb->setVelocity({0, 0});
    OnFollowStep();
    // A carried object that is gone is skipped; the platform goes on.
    if (!carriedObject) return;
    // The offset was taken in the parent's space, so the body's world position is brought there
    // before the offset is subtracted. The carried object keeps its own z.
    Vector2 body = rb->position();
    Vector3 local{body.x, body.y, 0};
    if (GameObject* parent = gameObject()->parent())
        local = parent->transform()->InverseTransformPoint(local);
    Transform* c = carriedObject->transform();
    c->setLocalPosition({local.x - carriedObjOffset.x, local.y - carriedObjOffset.y, c->localPosition().z});
}

void PathFollower::OnDisable() {
    tween_.Kill();
    for (auto& h : waits_) StopCoroutine(h);
    waits_.clear();
}

void PathFollower::OnDestroy() {
    // The guide is a sibling, not a child, so it would outlive the platform if it were not
    // destroyed here.
    if (_target) GameObject::Destroy(_target.get());
}

void PathFollower::Stop() {
    setEnabled(false);
}

}  // namespace zr
