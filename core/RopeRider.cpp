// The shared rider. Sliding runs per frame on the frame time: each frame moves the rider towards
// the point it approaches by at most speed x dt, and when that point is within reach it takes
// the next point in the same frame by the same step, so thinned-out paths with points a
// millimetre apart (wrap points) cost no extra frame. Contacts (falls, catches) arrive from the
// physics step; the rider's body is kinematic while alive, so moving the transform carries its
// trigger along.

#include "core/RopeRider.h"

#include <cmath>
#include <limits>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "engine/anim/StickRig.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"

namespace zr {

void RopeRider::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("speed", speed);
    v.field("minForce", minForce);
    v.field("maxForce", maxForce);
    v.field("minTorque", minTorque);
    v.field("maxTorque", maxTorque);
    v.field("jumpSFX", jumpSFX);
    v.field("okSFX", okSFX);
    v.field("deadSFXs", deadSFXs);
    v.field("isBurning", isBurning);
    // Authored only by sandbox scenes, whose people stand in the play from the start.
    v.field("isStartHuman", isStartHuman);
    v.field("points", points);
    v.field("ani", ani);
    v.field("ps", ps);
    v.field("isStartRight", isStartRight);
    v.field("isEndRight", isEndRight);
    v.field("fallingSpeed", fallingSpeed);
    v.field("fallingCountToDie", fallingCountToDie);
    v.op("Show", this, &RopeRider::Show);
    v.op("Hide", this, &RopeRider::Hide);
    v.op("Revive", this, &RopeRider::Revive);
    v.op("GetReady", this, &RopeRider::GetReady);
    v.op("DelaySlideRope", this, &RopeRider::DelaySlideRope);
}

void RopeRider::Show() {
    active = true;
    gameObject()->SetActive(true);
}

void RopeRider::Hide() {
    active = false;
    gameObject()->SetActive(false);
}

float RopeRider::SlideSpeed() {
    return HumanController::instance ? HumanController::instance->speed : 6.5f;
}

float RopeRider::LowestPoint() {
    // Without a camera (tools, tests without a view) the default framing stands in: the view
    // reaches 9.6 below the origin.
    const Camera* cam = Camera::main();
    float bottom = cam ? cam->transform()->position().y - cam->viewSize() : -9.6f;
    return bottom - 2.0f;
}

void RopeRider::PlayLoop(const std::string& name) {
    if (ani) ani->SetAnimation(0, name, true);
}

Vector2 RopeRider::Position2D() const {
    return transform()->position().xy();
}

void RopeRider::SetPosition2D(Vector2 p) {
    // One bad coordinate rejects the whole move, so no NaN or infinity reaches the transform from
    // here.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        Log::Warning("PHYSICS: ", gameObject()->name(), " was given a position that is not a number; kept");
        return;
    }
    float z = transform()->position().z;
    transform()->setPosition({p.x, p.y, z});
}

void RopeRider::StillBody() {
    transform()->setRotation(Quaternion::identity());
    if (!rigi) return;
    // Simulation is switched back on because Update turns it off for a dead body below the level.
    // Both velocities are cleared too, since a kinematic body keeps moving at whatever velocity it
    // has.
    rigi->setSimulated(true);
    rigi->setBodyType(RigidbodyType2D::Kinematic);
    rigi->setGravityScale(0);
    rigi->setVelocity({0, 0});
    rigi->setAngularVelocity(0);
}

// A rigi or ani that is already set is kept. positions and canUpdate are left alone, so callers
// set those themselves.
void RopeRider::ResetForPlay() {
    isStartHuman = true;
    wasReach = isMoving = isFalling = isDead = isWaiting = false;
    trans = gameObject();
    if (!rigi) rigi = GetComponent<Rigidbody2D>();
    if (!ani) ani = GetComponent<StickRig>();
    if (rigi) rigi->setGravityScale(0);
    currentPos = 0;
    fallingCount = 0;
}

void RopeRider::SetSkin(int id, int index) {
    skinID = id;
    int pick = index == -1 ? Random::Range(1, 8) : index;
    if (ani) ani->SetSkin("skin" + std::to_string(pick));
    AfterSkin();
}

void RopeRider::Swap(RopePath path) {
    if (isMoving || wasReach) return;
    positions = std::move(path);
    currentPos = 0;
    wasReach = isDead = isWaiting = false;
    isMoving = true;
    PlayLoop("rope");
}

void RopeRider::Update() {
    if (isDead) {
        // A body that tumbled out of the level stops costing physics.
        if (rigi && rigi->simulated() && Position2D().y < LowestPoint()) rigi->setSimulated(false);
        return;
    }
    if (!canUpdate) return;
    float dt = Time::deltaTime();
    if (isMoving) {
        if (isFalling)
            UpdateFall(dt);
        else
            UpdateSlide(dt);
        return;
    }
    if (isWaiting && isStartHuman && !wasReach) UpdateIdle(dt);
}

// Alternates between two phases: strolling while timer is under jumpDelay, then a hop whose end
// zeroes timer to start strolling again. With no points neither phase runs.
void RopeRider::UpdateIdle(float dt) {
    if (points.empty()) return;
    if (timer < jumpDelay) {
        timer += dt;
        Vector3 target = points[static_cast<size_t>(currentPoint)];
        // Each call covers a fixed share of the remaining gap, so the steps keep shrinking; that
        // is why 0.05 on each axis counts as arrival. With speedIdle 0.015 a gap of 1 unit takes
        // about 199 calls.
        Vector3 lp = Vector3::Lerp(transform()->localPosition(), target, speedIdle);
        transform()->setLocalPosition(lp);
        if (std::fabs(lp.x - target.x) < 0.05f && std::fabs(lp.y - target.y) < 0.05f) {
            currentPoint += dir;
            int last = static_cast<int>(points.size()) - 1;
            // Past either end the index wraps to the other end and the direction stays, so with
            // two spots both directions simply alternate between them.
            if (currentPoint > last) {
                currentPoint = 0;
                dir = 1;
                speedIdle = Random::Range(0.01f, 0.02f);
            } else if (currentPoint < 0) {
                currentPoint = last;
                dir = -1;
                speedIdle = Random::Range(0.01f, 0.02f);
            }
        }
        return;
    }
    // A hop: the height follows half a sine wave over jumpPower frames, 0.2 units high.
    Vector3 lp = transform()->localPosition();
    transform()->setLocalPosition({lp.x, jumpVector.y, jumpVector.z});
    if (angle < Mathf::PI) {
        // With jumpPower 20 the angle grows by pi/20 a call: after 10 calls the sine is 1 and the
        // height 0.2, after 20 it is back near 0.
        angle += Mathf::PI / jumpPower;
        jumpVector.y = groundLevelPos.y + std::sin(angle) / 5.0f;
    } else {
        angle = 0;
        jumpPower = Random::Range(15.0f, 25.0f);
        jumpDelay = Random::Range(0.4f, 3.0f);
        timer = 0;
    }
}

void RopeRider::UpdateSlide(float dt) {
    int n = positions ? static_cast<int>(positions->size()) : 0;
    if (currentPos < n) {
        const std::vector<Vector2>& path = *positions;
        float step = SlideSpeed() * dt;
        Vector2 off = SlideOffset();
        Vector2 pos = Position2D();
        Vector2 target = path[static_cast<size_t>(currentPos)] + off;
        float remaining = Vector2::Distance(pos, target);
        pos = Vector2::MoveTowards(pos, target, step);
        // remaining was measured before the move, so the point has now been reached. At speed 6.5
        // and dt 0.02 the step is 0.13: a point 0.05 away is reached, then up to 0.13 more is
        // covered towards the next. At most one point is passed per frame.
        if (remaining <= step) {
            ++currentPos;
            if (currentPos < n)
                pos = Vector2::MoveTowards(pos, path[static_cast<size_t>(currentPos)] + off, step);
        }
        SetPosition2D(pos);
    }
    if (currentPos >= n) {
        isMoving = false;
        ReachEndPos();
    }
}

void RopeRider::UpdateFall(float dt) {
    Vector2 p = Position2D();
    p.y -= fallingSpeed * dt;
    SetPosition2D(p);
    // Nothing here ends the fall, so this is called again every frame until the override changes
    // the rider's state or place.
    if (p.y < LowestPoint()) OnFellOffLevel();
}

void RopeRider::BeginFall() {
    // Testing isFalling keeps repeated contacts during one drop from raising fallingCount more
    // than once.
    if (!isMoving || isDead || wasReach || isFalling) return;
    isFalling = true;
    fallingCount += 1;
}

void RopeRider::TryCatch(Collider2D* rope) {
    if (!rope || !isMoving || isDead || wasReach || !isFalling) return;
    // With fallingCountToDie at 3, the first and second falls can be caught; on the third the
    // count is 3 and the rider keeps dropping.
    if (fallingCount >= static_cast<float>(fallingCountToDie)) return;
    Vector2 v = rope->ClosestPoint(Position2D());
    SetPosition2D(v);
    // Resume towards the end of the path segment the rider landed on: the one whose direction
    // turns least at the catch point (0 for the segment that passes through it). The search
    // runs from the end of the path, and only a strictly smaller turn replaces the best so far.
    if (positions && positions->size() >= 2) {
        const std::vector<Vector2>& p = *positions;
        float best = std::numeric_limits<float>::infinity();
        for (int i = static_cast<int>(p.size()) - 2; i >= 0; --i) {
            // Example: path (0,0), (4,0), (4,-4) with a catch at (4,-1). For i = 1 both vectors
            // point straight down, the turn is 0 and currentPos becomes 2. For i = 0 they are
            // (4,-1) and (0,1), about 104 degrees, so 2 stays.
            float a = Vector2::Angle(v - p[static_cast<size_t>(i)], p[static_cast<size_t>(i) + 1] - v);
            if (a < best) {
                best = a;
                currentPos = i + 1;
            }
        }
    }
    isFalling = false;
}

// The reset must come first: it zeroes currentPos and clears isMoving, which are filled in
// afterwards. The path is shared by pointer, so both riders follow the same list.
void RopeRider::JoinRider(RopeRider& leader) {
    ResetForPlay();
    Show();
    positions = leader.positions;
    currentPoint = leader.currentPoint;
    currentPos = leader.currentPos;
    SetPosition2D(leader.Position2D());
    transform()->setRotation(Quaternion::identity());
    isMoving = true;
    isEndRight = leader.isEndRight;
    isStartRight = leader.isStartRight;
    isChallenge = leader.isChallenge;
    canGoToAmbulance = leader.canGoToAmbulance;
    isWaitingForOther = false;
    PlayLoop("rope");
    // Riders picked up by the same leader queue up behind it 0.08 s apart.
    canUpdate = false;
    // The leader's count sets the delay: from 0, the first rider picked up waits 2 x 0.08 = 0.16 s
    // and the second 0.24 s. Settle returns the count to 0.
    int k = leader.rescueCount;
    leader.rescueCount = k + 1;
    Invoke("DelaySlideRope", static_cast<float>(k + 2) * 0.08f);
}

void RopeRider::DelaySlideRope() {
    canUpdate = true;
}

// Puts the rider back at lastPosition but leaves positions and currentPos as they are, so it keeps
// its progress along the path.
void RopeRider::Revive() {
    if (wasReach) return;
    isMoving = true;
    isDead = isWaiting = false;
    StillBody();
    float z = transform()->position().z;
    transform()->setPosition({lastPosition.x, lastPosition.y, z});
    PlayLoop("rope");
}

void RopeRider::GetReady() {
    isWaiting = true;
    isWaitingForOther = wasReach = false;
}

// The a range gives the spot near x0 and the b range the far one; a coin toss decides only which
// comes first. With x0 = 2, Settle's right-hand ranges give spots at 2 to 2.2 and 3 to 3.2.
void RopeRider::PickStrollSpots(float aMin, float aMax, float bMin, float bMax, float x0, float y) {
    float a = Random::Range(aMin, aMax);
    float b = Random::Range(bMin, bMax);
    if (Random::value() < 0.5f) {
        dir = 1;
        points = {{x0 + a, y, 0}, {x0 + b, y, 0}};
    } else {
        dir = -1;
        points = {{x0 + b, y, 0}, {x0 + a, y, 0}};
    }
}

void RopeRider::StartSettle(float extraDrop, float idleSpeed, const char* animation) {
    // A settle still waiting is cancelled, otherwise both would run and lower the rider by 0.27
    // twice.
    if (settle_) StopCoroutine(settle_);
    settle_ = StartCoroutine(Settle(extraDrop, idleSpeed, animation));
}

Coroutine RopeRider::Settle(float extraDrop, float idleSpeed, const char* animation) {
    co_await WaitForSeconds{0.15f};
    Vector3 lp = transform()->localPosition();
    lp.y -= 0.27f;
    transform()->setLocalPosition(lp);
    groundLevelPos.y = lp.y;
    float x0 = lp.x;
    if (canGoToAmbulance && isEndRight)
        PickStrollSpots(0, 0.2f, 1, 1.2f, x0, lp.y);
    else
        PickStrollSpots(-0.2f, 0, -1.2f, -1, x0, lp.y);
    speedIdle = Random::Range(0.01f, 0.02f);
    rescueCount = 0;
    jumpPower = Random::Range(15.0f, 25.0f);
    jumpDelay = Random::Range(0.0f, 4.0f);
    currentPoint = 0;
    timer = 0;
    currentPos = 0;
    jumpVector = {x0, lp.y, jumpVector.z};
    // Update idles only with isWaiting and isStartHuman set and wasReach and isMoving clear, so
    // these flags must change together. Clearing wasReach also lets Swap accept the rider again.
    wasReach = isDead = false;
    isWaiting = isStartHuman = true;
    isMoving = false;
    StillBody();
    Show();
    // A negative idleSpeed keeps the random pace drawn above; 0 or more replaces it.
    if (idleSpeed >= 0) speedIdle = idleSpeed;
    if (extraDrop != 0) transform()->setLocalPosition({lp.x, lp.y - extraDrop, lp.z});
    PlayLoop(animation);
    if (ani) ani->sortingOrder = 50;
    if (teleport_) StopCoroutine(teleport_);
    AfterSettle();
}

Coroutine RopeRider::PassPortals(Vector2 offset, float scale) {
    GameplayController* gc = GameplayController::instance;
    // Used as a duration in seconds, not a velocity: each leg takes this long whatever the
    // distance.
    float speed = gc ? gc->speed : 0.3f;
    Transform* t = transform();
    float z = t->position().z;
    Tweens::Kill(t);
    if (gc && gc->startTeleportTrans) {
        Vector3 in = gc->startTeleportTrans->transform()->position();
        Tweens::Move(t, {in.x, in.y, z}, speed);
    }
    Tweens::Scale(t, 0, speed);
    co_await WaitForSeconds{speed};
    // Makes sure the entry tweens cannot pull the rider back after the jump to the exit.
    Tweens::Kill(t);
    if (gc && gc->endTeleportTrans) {
        Vector3 out = gc->endTeleportTrans->transform()->position();
        t->setPosition({out.x, out.y, z});
    }
    co_await NextFrame{};
    // Without a stage or rescue point the rider's own position is the target, so it only shifts by
    // offset while growing back.
    Vector3 spot = t->position();
    if (gc && gc->endPos) {
        GameObject* mark = gc->endPos->child(0) ? gc->endPos->child(0) : gc->endPos.get();
        spot = mark->transform()->position();
    }
    Tweens::Move(t, {spot.x + offset.x, spot.y + offset.y, z}, speed);
    Tweens::Scale(t, Vector3{scale, scale, scale}, speed);
    co_await WaitForSeconds{speed};
}

}  // namespace zr
