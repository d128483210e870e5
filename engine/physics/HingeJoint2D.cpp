// The hinge is a Box2D revolute joint with the connected body (or the world's ground body) as
// body A and this object's body as B, so the joint speed reads as this body's turn relative to
// the other. The joint is made whenever both bodies exist; when either body goes (deactivated,
// destroyed) Box2D removes the joint and it is made again once both are back.

#include "engine/physics/HingeJoint2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Bindings.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(HingeJoint2D);

namespace {
physics::PhysicsWorld& PW() {
    return physics::PhysicsWorld::Get();
}
// The cast holds because Build creates nothing but revolute joints; callers check that the joint
// exists first.
b2RevoluteJoint* Revolute(const physics::JointBinding& b) {
    return static_cast<b2RevoluteJoint*>(b.joint);
}
}  // namespace

HingeJoint2D::HingeJoint2D() : binding_(std::make_unique<physics::JointBinding>()) {}

HingeJoint2D::~HingeJoint2D() {
    if (binding_->joint) Destroy();
    PW().RemoveJoint(this);
}

void HingeJoint2D::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("connectedBody", connectedBody_);
    v.field("anchor", anchor_);
    v.field("connectedAnchor", connectedAnchor_);
    v.field("autoConfigureConnectedAnchor", autoConfigure_);
    v.field("enableCollision", enableCollision_);
    v.field("useMotor", useMotor_);
    v.field("motor", motor_);
    v.field("useLimits", useLimits_);
    v.field("limits", limits_);
}

// During a step Box2D's world is locked and cannot take a new joint, so the hinge is then only
// left dirty, which marks it as still to be built.
void HingeJoint2D::OnEnable() {
    PW().AddJoint(this);
    binding_->dirty = true;
    if (!PW().stepping()) Build();
}

void HingeJoint2D::OnDisable() {
    Destroy();
    binding_->dirty = true;
    PW().RemoveJoint(this);
}

// Replaces any existing joint. The dirty flag is raised before the early returns and cleared only
// after CreateJoint, so a missing body leaves the hinge pending.
void HingeJoint2D::Build() {
    auto& b = *binding_;
    if (b.joint) Destroy();
    b.dirty = true;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own || !own->binding_->body) return;
    Rigidbody2D* other = connectedBody_.get();
    // Box2D needs two different bodies for a joint. The link is dropped and the hinge falls back
    // to the ground body, so a later Build does not log the same error again.
    if (other == own) {
        Log::Error("PHYSICS: ", gameObject()->path(), ": a hinge cannot connect a body to itself");
        connectedBody_.reset();
        other = nullptr;
    }
    // A connected body that is not in the simulation yet means waiting; going on would pin the
    // hinge to the world instead.
    if (other && !other->binding_->body) return;
    b2Body* bodyB = own->binding_->body;
    b2Body* bodyA = other ? other->binding_->body : PW().ground();

    // With anchor (0, 0.5) on an unrotated, unscaled object at (3, 2), the pivot is (3, 2.5). A
    // connected object at (1, 2.5) then gets connectedAnchor (2, 0); with none, the world pivot
    // itself is stored.
    Vector3 pivot = transform()->TransformPoint(Vector3(anchor_.x, anchor_.y, 0));
    if (autoConfigure_) {
        Vector3 local = other ? other->transform()->InverseTransformPoint(pivot) : pivot;
        connectedAnchor_ = {local.x, local.y};
    }
    Vector3 pivotA =
        other ? other->transform()->TransformPoint(Vector3(connectedAnchor_.x, connectedAnchor_.y, 0))
              : Vector3(connectedAnchor_.x, connectedAnchor_.y, 0);

    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    // Both pivots pass through world space into body coordinates, because a Box2D body has only a
    // position and a rotation.
    def.localAnchorA = bodyA->GetLocalPoint({pivotA.x, pivotA.y});
    def.localAnchorB = bodyB->GetLocalPoint({pivot.x, pivot.y});
    // Taking the present angle difference as reference makes the joint start at angle 0. With this
    // body at 50 degrees and the other at 20 the reference is 30, and the limits count from there.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = enableCollision_;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = std::fabs(motor_.maxMotorTorque);
    def.enableLimit = useLimits_;
    // Box2D requires lower <= upper, so limits entered the wrong way round are swapped: min 90 and
    // max -30 become -30 to 90 degrees.
    def.lowerAngle = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.upperAngle = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
    // Lets code that holds only the Box2D joint find its way back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b.joint = PW().world().CreateJoint(&def);
    b.dirty = false;
}

void HingeJoint2D::Destroy() {
    auto& b = *binding_;
    if (b.joint) PW().world().DestroyJoint(b.joint);
    // Clearing the pointer makes isConnected false and keeps a second Destroy from freeing the
    // same joint twice.
    b.joint = nullptr;
}

// Used for settings that are fixed when a Box2D joint is created: bodies, anchors and
// collideConnected. Motor and limit setters change the live joint instead, which keeps its
// reference angle.
void HingeJoint2D::Remake() {
    Destroy();
    binding_->dirty = true;
    if (isActiveAndEnabled() && !PW().stepping()) Build();
}

void HingeJoint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Remake();
}

void HingeJoint2D::setAnchor(Vector2 a) {
    anchor_ = a;
    Remake();
}

void HingeJoint2D::setConnectedAnchor(Vector2 a) {
    // While autoConfigure_ is on, the next Build computes this value again and overwrites it.
    connectedAnchor_ = a;
    Remake();
}

void HingeJoint2D::setEnableCollision(bool v) {
    enableCollision_ = v;
    Remake();
}

void HingeJoint2D::setUseMotor(bool v) {
    // The field is stored even without a joint, since Build reads it when the joint is made.
    useMotor_ = v;
    if (binding_->joint) Revolute(*binding_)->EnableMotor(v);
}

void HingeJoint2D::setMotor(JointMotor2D m) {
    motor_ = m;
    if (!binding_->joint) return;
    Revolute(*binding_)->SetMotorSpeed(m.motorSpeed * Mathf::Deg2Rad);
    Revolute(*binding_)->SetMaxMotorTorque(std::fabs(m.maxMotorTorque));
}

void HingeJoint2D::setUseLimits(bool v) {
    useLimits_ = v;
    if (binding_->joint) Revolute(*binding_)->EnableLimit(v);
}

void HingeJoint2D::setLimits(JointAngleLimits2D l) {
    limits_ = l;
    if (binding_->joint)
        Revolute(*binding_)->SetLimits(std::min(l.min, l.max) * Mathf::Deg2Rad,
                                       std::max(l.min, l.max) * Mathf::Deg2Rad);
}

float HingeJoint2D::jointSpeed() const {
    return binding_->joint ? Revolute(*binding_)->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointAngle() const {
    return binding_->joint ? Revolute(*binding_)->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

bool HingeJoint2D::isConnected() const {
    return binding_->joint != nullptr;
}

}  // namespace zr
