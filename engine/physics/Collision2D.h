#pragma once
// The record a solid contact hands to OnCollisionEnter2D/Stay2D/Exit2D, seen from the receiver:
// `collider` is the incoming (other) collider and `otherCollider` the receiver's own, the usual
// naming of 2D engines.

#include <array>
#include <cstddef>
#include <span>

#include "engine/base/Math.h"

namespace zr {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    // Unit normal pointing from the other collider towards the receiver (the way the receiver
    // is pushed).
    Vector2 normal;
    // Negative while the shapes overlap (world units).
    float separation = 0;
    // Impulses the solver applied at this point during the step (mass x world units / s).
    float normalImpulse = 0;
    float tangentImpulse = 0;
    // Velocity of the other body's point minus the receiver's, before the solver acted.
    Vector2 relativeVelocity;
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
};

struct Collision2D {
    static constexpr size_t kMaxContacts = 8;

    Collider2D* collider = nullptr;       // the other (incoming) collider
    Collider2D* otherCollider = nullptr;  // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body (null when static)
    Rigidbody2D* otherRigidbody = nullptr;
    // Velocity of the other body minus the receiver's at the first contact point, measured before
    // the solver resolved the step (so an impact reports its impact speed). On exit: the bodies'
    // velocities at that moment.
    Vector2 relativeVelocity;

    // The other object (the one touched).
    GameObject* gameObject() const;
    Transform* transform() const;

    // Contact points of this step (empty on exit); at most kMaxContacts are kept.
    int contactCount() const { return static_cast<int>(count_); }
    const ContactPoint2D& GetContact(int index) const { return points_[static_cast<size_t>(index)]; }
    std::span<const ContactPoint2D> contacts() const { return {points_.data(), count_}; }
    void AddContact(const ContactPoint2D& c) {
        if (count_ < kMaxContacts) points_[count_++] = c;
    }

private:
    std::array<ContactPoint2D, kMaxContacts> points_{};
    size_t count_ = 0;
};

}  // namespace zr
