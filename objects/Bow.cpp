/*
 * Runs a bow's reload clock and its shots. Update counts loadingTime down and starts a draw at
 * zero; Shoot takes an arrow from the pool and hides the nocked one until ShowNocked runs.
 */
#include "objects/Bow.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "objects/Arrow.h"
#include "objects/BulletManager.h"

namespace zr {

void Bow::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("arrow", arrow);
    v.field("gunHead", gunHead);
    v.field("reloadTime", reloadTime);
    v.field("loadingTime", loadingTime);
    v.field("nockedArrow", nockedArrow);
    v.op("Shoot", this, &Bow::Shoot);
    v.op("ShowNocked", this, &Bow::ShowNocked);
}

void Bow::Awake() {
    // Shoot uses gunHead without a test, so it falls back to the bow's own transform.
    if (!gunHead) gunHead = transform();
    anim = GetComponent<Animator>();
}

void Bow::Update() {
    if (loadingTime > 0) {
        loadingTime -= Time::deltaTime();
        return;
    }
    loadingTime = reloadTime;
    // With an Animator the shot waits for the draw's release frame; without one it goes off at
    // once.
    if (anim)
        anim->SetTrigger("Load");
    else
        Shoot();
}

void Bow::Shoot() {
    BulletManager* pool = BulletManager::Find();
    // With no pool or no arrow to give, the nocked arrow stays visible, yet the bow still snaps.
    if (Arrow* shot = pool ? pool->GetArrow() : nullptr) {
        shot->Shoot(gunHead->position(), gunHead->eulerAngles());
        // The string is empty until the next arrow is nocked, half a reload later.
        if (nockedArrow) {
            nockedArrow->SetActive(false);
            Invoke("ShowNocked", reloadTime * 0.5f);
        }
    }
    if (anim) anim->SetTrigger("Shoot");
}

void Bow::ShowNocked() {
    if (nockedArrow) nockedArrow->SetActive(true);
}

ZR_REGISTER_COMPONENT(Bow);

}  // namespace zr
