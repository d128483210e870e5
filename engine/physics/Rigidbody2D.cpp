// A Rigidbody2D owns one Box2D body while it is enabled on an active object; while it has none
// (inactive, not yet enabled) its settings and velocity live in the component and are handed to
// the next body. Mass is the authored value, spread over the colliders by their densities.
//
// Moves (MovePosition / MoveRotation) run through the velocity for the one step they arrive in,
// so the solver pushes what lies in the way; the velocity the body had is put back afterwards.
// A kinematic body, or a dynamic one nothing touches, ends exactly on the target. A frozen
// position is a joint to a kinematic anchor (the body stays dynamic and keeps its contacts),
// with the frozen coordinates set back exactly after each step.

#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/Bindings.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ScenePose.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(Rigidbody2D);

namespace {

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

// A value outside the enum falls out of the switch and becomes dynamic.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Hands the verdict back so that a setter can log and return in one line, leaving its old value in
// place.
bool Check(bool ok, const Component* c, const char* what) {
    if (!ok) Log::Error("PHYSICS: ", c->name(), ": ", what, " is not a valid number; ignored");
    return ok;
}

physics::PhysicsWorld& PW() {
    return physics::PhysicsWorld::Get();
}

}  // namespace

// The binding lives as long as the component, so methods use it unchecked; only binding_->body can
// be null.
Rigidbody2D::Rigidbody2D() : binding_(std::make_unique<physics::BodyBinding>()) {}

Rigidbody2D::~Rigidbody2D() {
    // OnDisable normally did this; a body freed while it still exists must not dangle.
    if (binding_->body) {
        // Walk a copy, so that Detach is free to change the body's own list.
        auto colliders = binding_->colliders;
        for (Collider2D* c : colliders) c->Detach();
        DestroyBody();
        PW().RemoveBody(this);
    }
}

// Velocity and the awake state are not visited; they are runtime state only.
void Rigidbody2D::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("bodyType", bodyType_);
    v.field("simulated", simulated_);
    v.field("useAutoMass", useAutoMass_);
    v.field("mass", mass_);
    v.field("drag", drag_);
    v.field("angularDrag", angularDrag_);
    v.field("gravityScale", gravityScale_);
    v.field("constraints", constraints_);
    v.field("collisionDetectionMode", collisionDetection_);
}

// ---- Lifecycle.

void Rigidbody2D::OnEnable() {
    // A body that already exists is kept, so a repeated call does nothing.
    if (binding_->body) return;
    CreateBody();
    PW().AddBody(this);
    // Colliders on this object and below that sat on a static body or a body higher up now move
    // with this one.
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>()) {
        if (!c->binding_->attached || c->binding_->rb == this) continue;
        // Colliders for which FindBody names another body stay where they are.
        if (c->FindBody() != this) continue;
        c->Detach();
        PW().QueueAttach(c);
    }
    PW().BodyChanged(this);
}

void Rigidbody2D::OnDisable() {
    auto& b = *binding_;
    if (!b.body) return;
    // Velocity and sleep state are read before the body goes, so that CreateBody can give them to
    // the next one. A move still waiting is dropped.
    velocity_ = ToVec(b.body->GetLinearVelocity());
    angularVelocity_ = b.body->GetAngularVelocity() * Mathf::Rad2Deg;
    awake_ = b.body->IsAwake();
    b.movePosition = b.moveRotation = false;
    // Colliders that stay enabled go to a body higher up, or become static.
    auto colliders = b.colliders;
    // Colliders let go before DestroyBody, because Box2D frees a body's fixtures together with it.
    // Only those still live are queued for a new home.
    for (Collider2D* c : colliders) {
        c->Detach();
        if (c->binding_->live) PW().QueueAttach(c);
    }
    DestroyBody();
    PW().RemoveBody(this);
    PW().BodyChanged(this);
}

void Rigidbody2D::CreateBody() {
    auto& b = *binding_;
    physics::Pose2 pose = physics::ScenePose::Read(transform());
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = pose.position;
    def.angle = pose.angle;
    def.linearVelocity = ToB2(velocity_);
    // The component speaks degrees per second, Box2D radians; every angular getter and setter here
    // converts.
    def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
    // Box2D asserts on negative damping (an authored drag below 0); such a body gets none.
    def.linearDamping = std::max(0.0f, drag_);
    def.angularDamping = std::max(0.0f, angularDrag_);
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation();
    def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = simulated_;
    def.awake = awake_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b.body = PW().worldForNewBody().CreateBody(&def);
    // The last pose and version start at what was just read, so neither SyncFromTransform nor
    // WriteBack sees a change until something moves.
    b.lastPosition = pose.position;
    b.lastAngle = pose.angle;
    transform()->Watch(Transform::kWatchPhysics);
    b.syncedVersion = transform()->version();
    // Constraints come before mass, since changing the fixed rotation flag makes Box2D recompute
    // the mass.
    ApplyConstraints();
    ApplyMass();
}

void Rigidbody2D::DestroyBody() {
    auto& b = *binding_;
    b2World& w = PW().world();
    // The joint goes first: Box2D deletes a body's joints along with the body, so destroying the
    // anchor earlier would leave anchorJoint pointing at freed memory. Clearing the pointers makes
    // a second call harmless.
    if (b.anchorJoint) w.DestroyJoint(b.anchorJoint);
    if (b.anchor) w.DestroyBody(b.anchor);
    b.anchorJoint = nullptr;
    b.anchor = nullptr;
    if (b.body) w.DestroyBody(b.body);
    b.body = nullptr;
}

void Rigidbody2D::ApplyMass() {
    auto& b = *binding_;
    if (!b.body || b.body->GetType() != b2_dynamicBody) return;
    // Start again from the colliders' densities. Automatic mass ends here, and the scaling below
    // must not build on an already scaled value.
    b.body->ResetMassData();
    if (useAutoMass_) return;
    b2MassData md;
    b.body->GetMassData(&md);
    if (md.mass > 0.0f && md.I > 0.0f) {
        // Same distribution, authored total: inertia about the origin scales with the mass.
        float k = mass_ / md.mass;
        // Colliders that give mass 2 and inertia 3, with an authored mass of 5, make k 2.5 and the
        // inertia 7.5. The centre of mass stays.
        md.I *= k;
        md.mass = mass_;
    } else {
        // Nothing to scale, for instance before a collider is attached: the authored mass sits at
        // the body's origin without rotational inertia.
        md.mass = mass_;
        md.center.SetZero();
        md.I = 0.0f;
    }
    b.body->SetMassData(&md);
}

void Rigidbody2D::ApplyConstraints() {
    auto& b = *binding_;
    if (!b.body) return;
    b2World& w = PW().world();
    // Rebuilt from nothing each time, as the old joint may fit neither the new constraints nor the
    // new body type.
    if (b.anchorJoint) w.DestroyJoint(b.anchorJoint);
    if (b.anchor) w.DestroyBody(b.anchor);
    b.anchorJoint = nullptr;
    b.anchor = nullptr;
    // When this flag changes, Box2D resets the mass data from the fixtures, which loses an
    // authored mass. Callers therefore run ApplyMass afterwards.
    b.body->SetFixedRotation(freezeRotation());
    int frozen = constraints_ & RigidbodyConstraints2D::FreezePosition;
    // Forces and contacts move only dynamic bodies, so the other types need no anchor.
    if (frozen == 0 || b.body->GetType() != b2_dynamicBody) return;
    b2BodyDef ad;
    ad.type = b2_kinematicBody;
    // The anchor's position is the record of the frozen coordinates; HoldFrozenAxes reads them
    // back from it.
    ad.position = b.body->GetPosition();
    b.anchor = w.CreateBody(&ad);
    if (frozen == RigidbodyConstraints2D::FreezePosition) {
        // Both local anchors are zero, which pins the body's origin to the anchor and leaves
        // rotation free.
        b2RevoluteJointDef jd;
        jd.bodyA = b.anchor;
        jd.bodyB = b.body;
        jd.localAnchorA.SetZero();
        jd.localAnchorB.SetZero();
        b.anchorJoint = w.CreateJoint(&jd);
    } else {
        // One axis held: the body's origin slides along the free axis and turns freely.
        b2WheelJointDef jd;
        jd.bodyA = b.anchor;
        jd.bodyB = b.body;
        jd.localAnchorA.SetZero();
        jd.localAnchorB.SetZero();
        // The axis given is the free one: freezing X leaves (0, 1), so the body can slide along Y
        // only. Zero stiffness means no spring pulls it back along that axis.
        jd.localAxisA = frozen == RigidbodyConstraints2D::FreezePositionX ? b2Vec2(0, 1) : b2Vec2(1, 0);
        jd.stiffness = 0;
        jd.damping = 0;
        b.anchorJoint = w.CreateJoint(&jd);
    }
}

// Call this after writing a pose to the transform. Taking over the new versions, for the attached
// colliders too, keeps SyncFromTransform from mistaking the engine's own write for one made by the
// game.
void Rigidbody2D::MarkSynced() {
    auto& b = *binding_;
    b.syncedVersion = transform()->version();
    for (Collider2D* c : b.colliders) c->binding_->syncedVersion = c->transform()->version();
}

// ---- Step.

void Rigidbody2D::SyncFromTransform() {
    auto& b = *binding_;
    if (!b.body) return;
    uint64_t v = transform()->version();
    // An unchanged version means nobody wrote the transform since the last sync, so the simulated
    // pose stands.
    if (v == b.syncedVersion) return;
    b.syncedVersion = v;
    physics::Pose2 pose = physics::ScenePose::Read(transform());
    float angle = physics::ScenePose::Unwrap(pose.angle, b.body->GetAngle());
    b2Vec2 at = b.body->GetPosition();
    // A newer version with the same 2D pose neither places the body nor wakes it.
    if (at.x == pose.position.x && at.y == pose.position.y && std::fabs(angle - b.body->GetAngle()) < 1e-6f)
        return;
    b.body->SetTransform(pose.position, angle);
    if (b.body->GetType() != b2_staticBody) b.body->SetAwake(true);
    // The anchor follows; otherwise HoldFrozenAxes would drag the body back to its old
    // coordinates.
    if (b.anchor) b.anchor->SetTransform(pose.position, 0);
    b.lastPosition = pose.position;
    b.lastAngle = angle;
}

void Rigidbody2D::BeginMove(float dt) {
    auto& b = *binding_;
    if (!b.body || !(b.movePosition || b.moveRotation)) return;
    // These bodies do not move in a step. The request is dropped, not saved for a time when they
    // could.
    if (b.body->GetType() == b2_staticBody || !b.body->IsEnabled()) {
        b.movePosition = b.moveRotation = false;
        return;
    }
    bool dynamic = b.body->GetType() == b2_dynamicBody;
    // Tells EndMove that velocities were saved here and must be put back.
    b.moving = true;
    b.savedVelocity = b.body->GetLinearVelocity();
    b.savedAngularVelocity = b.body->GetAngularVelocity();
    int frozen = constraints_ & RigidbodyConstraints2D::FreezePosition;
    b2Vec2 v = b.savedVelocity;
    if (b.movePosition) {
        // A target 0.5 units away with dt 0.02 needs 25 units/s. For a dynamic body with drag 1
        // that becomes 1.02 x 25 = 25.5, which damping divides back to 25. Gravity of -9.81 at
        // scale 1 adds 0.1962 to the upward speed, which the step then takes away.
        b2Vec2 need = (1.0f / dt) * (b.targetPosition - b.body->GetPosition());
        // The solver adds gravity and then damps; start from what ends at `need`.
        if (dynamic)
            need = (1.0f + dt * b.body->GetLinearDamping()) * need -
                   (dt * b.body->GetGravityScale()) * PW().world().GetGravity();
        // A frozen axis ignores the target and keeps the velocity it had.
        if (!(frozen & RigidbodyConstraints2D::FreezePositionX)) v.x = need.x;
        if (!(frozen & RigidbodyConstraints2D::FreezePositionY)) v.y = need.y;
    }
    b.body->SetLinearVelocity(v);
    if (b.moveRotation && !freezeRotation()) {
        // The short way from where the body stands now: it may have been placed (setRotation)
        // after the move was asked for, and the target must not make it spin a whole turn.
        float now = b.body->GetAngle();
        // From 350 degrees to a target of 10, the remainder of -340 by 360 is 20, so the target
        // becomes 370 and the body turns 20 degrees forward.
        b.targetAngle = now + std::remainder(b.targetAngle - now, 2.0f * b2_pi);
        float w = (b.targetAngle - now) / dt;
        // Damping is made up for as above; gravity does not act on rotation.
        if (dynamic) w *= 1.0f + dt * b.body->GetAngularDamping();
        b.body->SetAngularVelocity(w);
    }
    b.body->SetAwake(true);
}

void Rigidbody2D::EndMove() {
    auto& b = *binding_;
    if (!b.moving) return;
    b.moving = false;
    // Contacts do not stop a kinematic body, so it can be set on its target without asking.
    bool exact = b.body->GetType() == b2_kinematicBody;
    if (!exact) {
        // A dynamic body that touched nothing goes exactly where it was sent.
        exact = true;
        // One touching, enabled contact is enough to keep the solver's result: snapping to the
        // target could push the body into whatever held it back.
        for (b2ContactEdge* ce = b.body->GetContactList(); ce; ce = ce->next)
            if (ce->contact->IsTouching() && ce->contact->IsEnabled()) {
                exact = false;
                break;
            }
    }
    if (exact) {
        b2Vec2 p = b.body->GetPosition();
        float a = b.body->GetAngle();
        int frozen = constraints_ & RigidbodyConstraints2D::FreezePosition;
        if (b.movePosition) {
            if (!(frozen & RigidbodyConstraints2D::FreezePositionX)) p.x = b.targetPosition.x;
            if (!(frozen & RigidbodyConstraints2D::FreezePositionY)) p.y = b.targetPosition.y;
        }
        if (b.moveRotation && !freezeRotation()) a = b.targetAngle;
        // Removes the small rounding error left by going through velocity. Frozen axes keep their
        // own coordinates.
        b.body->SetTransform(p, a);
    }
    // The move's speed must not outlive its step. Any velocity the solver added during the step is
    // discarded with it.
    b.body->SetLinearVelocity(b.savedVelocity);
    b.body->SetAngularVelocity(b.savedAngularVelocity);
    b.movePosition = b.moveRotation = false;
}

// The joint holds the frozen coordinates only approximately, so they are copied from the anchor
// after the step. The velocity along them is cleared as well, or it would carry into the next
// step.
void Rigidbody2D::HoldFrozenAxes() {
    auto& b = *binding_;
    if (!b.anchor) return;
    int frozen = constraints_ & RigidbodyConstraints2D::FreezePosition;
    b2Vec2 p = b.body->GetPosition();
    b2Vec2 a = b.anchor->GetPosition();
    b2Vec2 held = p;
    b2Vec2 v = b.body->GetLinearVelocity();
    if (frozen & RigidbodyConstraints2D::FreezePositionX) {
        held.x = a.x;
        v.x = 0;
    }
    if (frozen & RigidbodyConstraints2D::FreezePositionY) {
        held.y = a.y;
        v.y = 0;
    }
    if (held.x != p.x || held.y != p.y) b.body->SetTransform(held, b.body->GetAngle());
    b.body->SetLinearVelocity(v);
}

void Rigidbody2D::WriteBack() {
    auto& b = *binding_;
    if (!b.body) return;
    b2Vec2 p = b.body->GetPosition();
    float a = b.body->GetAngle();
    // The exact comparison is intended: a resting body leaves its transform untouched, so the
    // transform's version does not change either.
    if (p.x == b.lastPosition.x && p.y == b.lastPosition.y && a == b.lastAngle) return;
    if (!p.IsValid() || !std::isfinite(a)) {
        // A blown-up simulation must not spread into the scene: back to the last good pose.
        Log::Error("PHYSICS: ", gameObject()->path(), ": body left the valid range; put back and stopped");
        b.body->SetTransform(b.lastPosition, b.lastAngle);
        b.body->SetLinearVelocity({0, 0});
        b.body->SetAngularVelocity(0);
        return;
    }
    physics::ScenePose::Write(transform(), p, a, b.lastAngle);
    // The pose just written becomes the fallback for a later invalid one and the base of the next
    // comparison.
    b.lastPosition = p;
    b.lastAngle = a;
    MarkSynced();
}

// ---- Settings.

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    auto& b = *binding_;
    if (!b.body) return;
    // Changing the type makes Box2D reset the mass data, and only a dynamic body has an anchor, so
    // constraints and then mass are applied again.
    b.body->SetType(ToB2(type));
    ApplyConstraints();
    ApplyMass();
}

void Rigidbody2D::setSimulated(bool simulated) {
    simulated_ = simulated;
    if (binding_->body) binding_->body->SetEnabled(simulated);
}

float Rigidbody2D::mass() const {
    auto& b = *binding_;
    if (useAutoMass_ && b.body) {
        // Queued world changes are settled first, so that the mass read matches the colliders the
        // body should have.
        PW().Flush();
        return b.body->GetMass();
    }
    return mass_;
}

void Rigidbody2D::setMass(float mass) {
    if (!Check(std::isfinite(mass) && mass > 0.0f, this, "mass")) return;
    // Zero and negative masses were refused above; tiny or huge ones are pulled into the range
    // instead. With automatic mass the value is only stored, as ApplyMass stops before using it.
    mass_ = std::clamp(mass, 1e-4f, 1e6f);
    ApplyMass();
}

void Rigidbody2D::setUseAutoMass(bool autoMass) {
    useAutoMass_ = autoMass;
    // Works in both directions, because ApplyMass always begins with the mass the colliders give.
    ApplyMass();
}

float Rigidbody2D::inertia() const {
    PW().Flush();
    auto& b = *binding_;
    if (!b.body) return 0.0f;
    b2Vec2 c = b.body->GetLocalCenter();
    // Box2D reports inertia about the body's origin; the parallel axis theorem moves it to the
    // centre of mass. Inertia 5 with mass 2 and a centre 1 unit from the origin gives 3.
    return b.body->GetInertia() - b.body->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::centerOfMass() const {
    PW().Flush();
    return binding_->body ? ToVec(binding_->body->GetLocalCenter()) : Vector2{};
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    PW().Flush();
    // Without a body there is no mass to average, so the transform's position stands in.
    return binding_->body ? ToVec(binding_->body->GetWorldCenter()) : Vector2(transform()->position());
}

void Rigidbody2D::setGravityScale(float scale) {
    if (!Check(std::isfinite(scale), this, "gravity scale")) return;
    gravityScale_ = scale;
    if (binding_->body) {
        binding_->body->SetGravityScale(scale);
        // A sleeping body would otherwise stay put under its new gravity.
        binding_->body->SetAwake(true);
    }
}

void Rigidbody2D::setDrag(float drag) {
    if (!Check(std::isfinite(drag) && drag >= 0.0f, this, "drag")) return;
    drag_ = drag;
    if (binding_->body) binding_->body->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    if (!Check(std::isfinite(drag) && drag >= 0.0f, this, "angular drag")) return;
    angularDrag_ = drag;
    if (binding_->body) binding_->body->SetAngularDamping(drag);
}

Vector2 Rigidbody2D::velocity() const {
    // The live body is the authority. velocity_ can be out of date while a body exists, and
    // OnDisable refreshes it.
    return binding_->body ? ToVec(binding_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vector2 v) {
    if (!Check(Finite(v), this, "velocity")) return;
    velocity_ = v;
    // Stored in the component too, so a value set while there is no body reaches the next one
    // through CreateBody.
    if (binding_->body) binding_->body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return binding_->body ? binding_->body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!Check(std::isfinite(degreesPerSecond), this, "angular velocity")) return;
    angularVelocity_ = degreesPerSecond;
    if (binding_->body) binding_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    // Without a body the spin is left out and every point gets the linear velocity.
    if (!binding_->body) return velocity_;
    return ToVec(binding_->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

Vector2 Rigidbody2D::position() const {
    if (binding_->body) return ToVec(binding_->body->GetPosition());
    return transform() ? Vector2(transform()->position()) : Vector2{};
}

void Rigidbody2D::setPosition(Vector2 p) {
    if (!Check(Finite(p), this, "position")) return;
    auto& b = *binding_;
    if (!b.body) {
        // Only x and y belong to physics; the depth is kept.
        Vector3 cur = transform()->position();
        transform()->setPosition({p.x, p.y, cur.z});
        return;
    }
    b.body->SetTransform(ToB2(p), b.body->GetAngle());
    if (b.body->GetType() != b2_staticBody) b.body->SetAwake(true);
    if (b.anchor) b.anchor->SetTransform(ToB2(p), 0);
    // Body, anchor, transform, last pose and version are all brought to the same state here, so
    // the next sync and write-back find nothing to do.
    physics::ScenePose::Write(transform(), ToB2(p), b.body->GetAngle(), b.lastAngle);
    b.lastPosition = ToB2(p);
    b.lastAngle = b.body->GetAngle();
    MarkSynced();
}

float Rigidbody2D::rotation() const {
    if (binding_->body) return binding_->body->GetAngle() * Mathf::Rad2Deg;
    return transform() ? physics::ScenePose::Read(transform()).angle * Mathf::Rad2Deg : 0.0f;
}

void Rigidbody2D::setRotation(float degrees) {
    if (!Check(std::isfinite(degrees), this, "rotation")) return;
    auto& b = *binding_;
    float a = degrees * Mathf::Deg2Rad;
    if (!b.body) {
        physics::Pose2 pose = physics::ScenePose::Read(transform());
        // Without a body only the transform turns; CreateBody reads the angle from it later.
        physics::ScenePose::Write(transform(), pose.position, a, pose.angle);
        return;
    }
    // The anchor needs no update: the position stays the same and its joint leaves rotation free.
    b.body->SetTransform(b.body->GetPosition(), a);
    if (b.body->GetType() != b2_staticBody) b.body->SetAwake(true);
    physics::ScenePose::Write(transform(), b.body->GetPosition(), a, b.lastAngle);
    b.lastPosition = b.body->GetPosition();
    b.lastAngle = a;
    MarkSynced();
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (!Check(Finite(target), this, "move target")) return;
    // Only a request: BeginMove carries it out in the next step, and a second call before then
    // replaces the target.
    binding_->movePosition = true;
    binding_->targetPosition = ToB2(target);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Check(std::isfinite(degrees), this, "move rotation")) return;
    auto& b = *binding_;
    float current = b.body ? b.body->GetAngle() : rotation() * Mathf::Deg2Rad;
    b.moveRotation = true;
    // Stored as the current angle plus a difference. BeginMove measures it again from wherever the
    // body then stands.
    b.targetAngle = current + Mathf::DeltaAngle(current * Mathf::Rad2Deg, degrees) * Mathf::Deg2Rad;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Without a body the push is lost, not kept for later. A force builds up until the next step,
    // while an impulse changes the velocity at once; Box2D applies both to dynamic bodies only.
    if (!Check(Finite(force), this, "force") || !binding_->body) return;
    if (mode == ForceMode2D::Force)
        binding_->body->ApplyForceToCenter(ToB2(force), true);
    else
        binding_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
    if (!Check(Finite(localForce), this, "force") || !binding_->body) return;
    // Only the direction is turned by the body's angle; the length stays the same.
    AddForce(ToVec(binding_->body->GetWorldVector(ToB2(localForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!Check(Finite(force) && Finite(worldPoint), this, "force") || !binding_->body) return;
    // The turning effect depends on the distance to the centre of mass, so queued collider changes
    // have to be settled first.
    PW().Flush();
    if (mode == ForceMode2D::Force)
        binding_->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    else
        binding_->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!Check(std::isfinite(torque), this, "torque") || !binding_->body) return;
    // As with AddForce, a torque acts over the next step and an impulse changes the spin
    // immediately.
    if (mode == ForceMode2D::Force)
        binding_->body->ApplyTorque(torque, true);
    else
        binding_->body->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::setConstraints(int constraints) {
    // Bits that are not constraints are dropped. The anchor is rebuilt at the body's present
    // position, so that is where a frozen axis is held.
    constraints_ = constraints & RigidbodyConstraints2D::FreezeAll;
    if (binding_->body) {
        ApplyConstraints();
        ApplyMass();
    }
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    // Touches the rotation bit alone; frozen position axes stay frozen.
    setConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    // Box2D sweeps a bullet against other moving bodies too, where ordinary dynamic bodies are
    // swept only against static and kinematic ones.
    if (binding_->body) binding_->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

bool Rigidbody2D::IsAwake() const {
    return binding_->body ? binding_->body->IsAwake() : awake_;
}

void Rigidbody2D::Sleep() {
    // Remembered in the component as well, so a body created later starts asleep.
    awake_ = false;
    if (binding_->body) binding_->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    awake_ = true;
    if (binding_->body) binding_->body->SetAwake(true);
}

int Rigidbody2D::attachedColliderCount() const {
    // Colliders waiting to be attached are settled before they are counted.
    PW().Flush();
    return static_cast<int>(binding_->colliders.size());
}

}  // namespace zr
