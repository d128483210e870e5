#pragma once
// A cannon's shell: a physical body with a trigger that flies under gravity, bursts on the first
// thing it touches (a person still waiting, or dead, lets it by) and kills every person in its
// blast circle. After 4 seconds in the air it bursts by itself, showing the explosion only when
// someone was caught in it.

#include "engine/base/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

namespace zr {

class Rigidbody2D;
class Transform;

class BulletCanon : public Component {
    ZR_COMPONENT(BulletCanon)
public:
    static constexpr float kLifetime = 4;

    float timer = kLifetime;  // seconds flown
    LayerMask collisionMask;  // the layers the blast searches
    float exploreRadius = 1;  // blast radius before the shell's x scale
    float delayTimeBomb = 0.2f;
    Ref<Transform> trans;
    Ref<Rigidbody2D> rigi;

    void visit(FieldVisitor& v) override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Places and shows it as a straight shot does, then from rest adds force (a force for one
    // physics step, not an impulse) and torque (degrees).
    void Shoot(Vector3 position, Vector3 angles, Vector2 force, float torque);
    void Deactive();
    bool IsActive() const;

private:
    void Take();
};

}  // namespace zr
