#pragma once
// A hinge: pins a point of this object's body to a point of a connected body (or of the world
// when none is set) and lets the two turn freely about it, optionally driven by a motor and held
// within angle limits. Needs a Rigidbody2D on the same object.

#include <memory>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr {

class Rigidbody2D;
namespace physics {
struct JointBinding;
class PhysicsWorld;
}  // namespace physics

struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second
    float maxMotorTorque = 10000;  // mass x world units^2 / s^2
    void visit(FieldVisitor& v) {
        v.field("motorSpeed", motorSpeed);
        v.field("maxMotorTorque", maxMotorTorque);
    }
};

struct JointAngleLimits2D {
    float min = 0;  // degrees, relative to the angle the joint was made at
    float max = 359;
    void visit(FieldVisitor& v) {
        v.field("min", min);
        v.field("max", max);
    }
};

class HingeJoint2D final : public Component {
    ZR_COMPONENT(HingeJoint2D)
public:
    HingeJoint2D();
    ~HingeJoint2D() override;

    void visit(FieldVisitor& v) override;

    // The other body; null pins to the world. The joint is made (again) as soon as both bodies
    // exist: at once when the connection changes (a hook catching a block) or a body appears.
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    // Pivot in this object's local space.
    Vector2 anchor() const { return anchor_; }
    void setAnchor(Vector2 a);
    // Pivot in the connected body's local space (world space when there is none). Filled in when
    // the joint is made if autoConfigureConnectedAnchor is set.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vector2 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool v) { autoConfigure_ = v; }
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool v);

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool v);
    JointMotor2D motor() const { return motor_; }
    void setMotor(JointMotor2D m);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool v);
    JointAngleLimits2D limits() const { return limits_; }
    void setLimits(JointAngleLimits2D l);

    // How fast this body turns relative to the connected one (degrees per second); 0 while the
    // joint does not exist.
    float jointSpeed() const;
    // Angle turned since the joint was made (degrees).
    float jointAngle() const;
    // Whether the joint exists in the simulation now.
    bool isConnected() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics::PhysicsWorld;

    // Makes the Box2D joint when both bodies exist (else it stays pending); Destroy removes it.
    void Build();
    void Destroy();
    void Remake();

    Ref<Rigidbody2D> connectedBody_;
    Vector2 anchor_{};
    Vector2 connectedAnchor_{};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useMotor_ = false;
    JointMotor2D motor_{};
    bool useLimits_ = false;
    JointAngleLimits2D limits_{};

    std::unique_ptr<physics::JointBinding> binding_;
};

}  // namespace zr
