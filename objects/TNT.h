#pragma once
// A TNT crate: anything entering its trigger lights the fuse (the animation flag "Active"), whose
// end calls Active and blows it. The blast booms, shows the crate's explosion, hides the crate,
// switches its colliders off and throws particles that push the bodies they strike; crates
// tagged "TNT" touching its blast circle at that moment blow 0.1 s later, without a fuse, so a
// row of crates goes off one after another. A crate blows once.

#include "engine/scene/Component.h"

namespace zr {

class Animator;
class BoxCollider2D;
class CircleCollider2D;
class ParticleSystem;
class PointEffector2D;
class Transform;

class TNT : public Component {
    ZR_COMPONENT(TNT)
public:
    static constexpr float kChainDelay = 0.1f;
    static constexpr int kMaxTouching = 10;

    bool isExploded = false;  // lit (or set off by a neighbour)
    float durable = 5;
    float radius = 2;     // the blast circle's radius, given to the circle collider at start
    float maxForce = 20;  // the push of each blast particle on the body it strikes
    Ref<Transform> _transform;
    Ref<PointEffector2D> pointEffector;
    Ref<ParticleSystem> ps;
    Ref<GameObject> tntSPrite;  // child 0: the crate drawing
    Ref<GameObject> handGrip;   // child 1: the handle
    Ref<CircleCollider2D> collider;
    Ref<BoxCollider2D> bc;
    Ref<Animator> anim;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Blow now (the end of the fuse).
    void Active();
    void Blow();
    // Blow after time seconds, skipping the fuse.
    void DelayBlow(float time);
    // The solid box off.
    void Deactive();
    bool blown() const { return blown_; }

private:
    bool blown_ = false;
};

}  // namespace zr
