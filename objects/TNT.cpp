/*
 * A crate that blows up once and sets off the crates its circle touches. A trigger contact either
 * raises the Animator's flag or, without an Animator, goes through Active to Blow; a neighbour's
 * blast comes in through DelayBlow. isExploded means the crate has been set off, blown_ that it
 * has actually blown, and the two differ during an animation or a chain delay.
 */
#include "objects/TNT.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/EffectController.h"
#include "services/SoundManager.h"

namespace zr {

void TNT::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("durable", durable);
    v.field("radius", radius);
    v.field("maxForce", maxForce);
    v.op("Active", this, &TNT::Active);
    v.op("Blow", this, &TNT::Blow);
}

void TNT::Start() {
    _transform = transform();
    pointEffector = GetComponent<PointEffector2D>();
    ps = GetComponentInChildren<ParticleSystem>(true);
    Transform* t = transform();
    // Blow hides both children, found by position: the first and second must stay in this order.
    tntSPrite = t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
    handGrip = t->childCount() > 1 ? t->GetChild(1)->gameObject() : nullptr;
    collider = GetComponent<CircleCollider2D>();
    bc = GetComponent<BoxCollider2D>();
    anim = GetComponent<Animator>();
    if (collider) collider->setRadius(radius);
    if (pointEffector) {
        pointEffector->setForceMagnitude(0);
        pointEffector->setEnabled(false);
    }
}

void TNT::OnTriggerEnter2D(Collider2D* other) {
    if (isExploded || !other) return;
    isExploded = true;
    if (anim)
        anim->SetBool("Active", true);
    else
        Active();
}

void TNT::Active() {
    Blow();
}

// Tests blown_ rather than isExploded, so a neighbour can still set off a crate that is waiting on
// its animation. Should several calls to Blow be pending, the first one wins.
void TNT::DelayBlow(float time) {
    if (blown_) return;
    isExploded = true;
    Invoke("Blow", time);
}

void TNT::Blow() {
    if (blown_) return;
    // Set before the scan, so two touching crates do not set each other off in turn: when the
    // second blows, it finds the first already marked.
    blown_ = true;
    isExploded = true;
    // The crates touching the blast circle now are the ones that go off: they are collected while
    // the circle is still on, whatever the physics reports once it is switched off.
    std::vector<TNT*> chain;
    if (collider && collider->enabled()) {
        for (Collider2D* c :
             Physics2D::OverlapCollider(collider.get(), ContactFilter2D::NoFilter(), kMaxTouching)) {
            GameObject* go = c->gameObject();
            if (go == gameObject() || go->tag() != "TNT") continue;
            TNT* next = go->GetComponent<TNT>();
            // A crate can carry both a box and a circle collider and so turn up twice; the search
            // keeps it to one entry.
            if (next && !next->blown_ && std::find(chain.begin(), chain.end(), next) == chain.end())
                chain.push_back(next);
        }
    }
    if (collider) collider->setEnabled(false);
    if (SoundManager::Instance) SoundManager::Instance->Boom();
    if (EffectController* fx = EffectController::Find()) fx->ExplosionEffect(transform());
    if (tntSPrite) tntSPrite->SetActive(false);
    if (handGrip) handGrip->SetActive(false);
    // Each neighbour blows after a delay instead of inside this call, so a long row does not nest
    // Blow within Blow.
    for (TNT* next : chain) next->DelayBlow(kChainDelay);
    Deactive();
    if (ps) {
        // The force is set before Play so that the burst starts with it.
        ps->colliderForce = maxForce;
        ps->Play();
    }
}

void TNT::Deactive() {
    if (bc) bc->setEnabled(false);
}

ZR_REGISTER_COMPONENT(TNT);

}  // namespace zr
