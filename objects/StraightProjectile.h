#pragma once
// What bullets and arrows share: fired from a muzzle, it flies along its own x axis at `speed`,
// kills the person it touches first and stops at the first trigger it meets, whatever that is.
// It lives 4 seconds at most; an object that was active before it was ever fired switches itself
// off in its first frame.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class Transform;

class StraightProjectile : public Component {
public:
    static constexpr float kLifetime = 4;

    float speed = 8;  // world units per second along its own x axis
    Ref<Transform> trans;
    float timer = kLifetime;  // seconds flown

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Places it at the world position with the rotation (Euler degrees), shows it, timer 0.
    void Shoot(Vector3 position, Vector3 angles);
    void Deactive();
    bool IsActive() const;
};

}  // namespace zr
