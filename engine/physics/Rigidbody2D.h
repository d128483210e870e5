#pragma once
// A simulated body: the colliders on its object and on child objects without a body of their own
// move with it. Dynamic bodies feel gravity, forces and contacts; kinematic bodies move only by
// their velocity or by moves; static bodies stay put. Angles are degrees and angular velocities
// degrees per second at this interface; positions and velocities are world units (per second).

#include <memory>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr {

class Collider2D;
class HingeJoint2D;
namespace physics {
struct BodyBinding;
class PhysicsWorld;
}  // namespace physics

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

// Bits of Rigidbody2D::constraints.
namespace RigidbodyConstraints2D {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1;
inline constexpr int FreezePositionY = 2;
inline constexpr int FreezeRotation = 4;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints2D

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr const char* kNames[] = {"Dynamic", "Kinematic", "Static"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};
template <>
struct EnumNames<CollisionDetectionMode2D> {
    static constexpr const char* kNames[] = {"Discrete", "Continuous"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};

class Rigidbody2D final : public Component {
    ZR_COMPONENT(Rigidbody2D)
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    void visit(FieldVisitor& v) override;

    // Switching type at run time keeps position, velocity (not for static) and colliders.
    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool kinematic) {
        setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    // A body that is not simulated neither moves nor touches nor shows in queries.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);

    // Mass in mass units (default 1), independent of collider sizes unless useAutoMass, which
    // takes density x area of the colliders instead.
    float mass() const;
    void setMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool autoMass);
    // Rotational inertia about the centre of mass (mass x world units^2).
    float inertia() const;
    // Centre of mass in the body's local frame and in the world.
    Vector2 centerOfMass() const;
    Vector2 worldCenterOfMass() const;

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // Linear and angular drag (per second, 0 = none).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // Velocity of the body's material at a world point.
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    // The body's position and angle (degrees). Setting them places the body at once (transform
    // included), without sweeping through what lies between.
    Vector2 position() const;
    void setPosition(Vector2 p);
    float rotation() const;
    void setRotation(float degrees);
    // Moves that arrive during the next physics step, through the velocity the solver needs, so
    // touched bodies are pushed along. Until the step the position reads the old value; a
    // velocity written after the call does not cancel the move, and the velocity the body had is
    // restored after the step. A frozen axis ignores the move.
    void MovePosition(Vector2 target);
    // Turns to the target angle (degrees) the short way round.
    void MoveRotation(float degrees);

    // Forces act during the next step (Force) or change the velocity at once (Impulse).
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Torque in mass x world units^2 / s^2 (or its impulse); positive turns counter-clockwise.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // RigidbodyConstraints2D bits. A frozen position holds the body where it is placed (the body
    // stays dynamic and keeps its contacts); a frozen rotation keeps its angle.
    int constraints() const { return constraints_; }
    void setConstraints(int constraints);
    bool freezeRotation() const { return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0; }
    void setFreezeRotation(bool freeze);

    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D mode);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void Sleep();
    void WakeUp();

    // Colliders moving with this body now.
    int attachedColliderCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics::PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;

    // Solver side, driven by the physics world.
    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void ApplyConstraints();
    void SyncFromTransform();
    void BeginMove(float dt);
    void EndMove();
    void HoldFrozenAxes();
    void WriteBack();
    // Records the pose just given to the solver as the transform's own (no sync needed).
    void MarkSynced();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool useAutoMass_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    int constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;

    // State kept while the body does not exist (inactive object) and restored when it returns.
    Vector2 velocity_{};
    float angularVelocity_ = 0;  // degrees per second
    bool awake_ = true;

    std::unique_ptr<physics::BodyBinding> binding_;
};

}  // namespace zr
