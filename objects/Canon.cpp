/*
 * Counts a cooldown down in Update and, once it has run out, borrows a shell from the
 * BulletManager, launches it from gunHead and shows the flash until the delayed HideFlash. The
 * cannon does not track its shells after firing; they return to the pool by themselves.
 */
#include "objects/Canon.h"

#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "objects/BulletCanon.h"
#include "objects/BulletManager.h"
#include "objects/Gun.h"

namespace zr {

void Canon::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("force", force);
    v.field("torque", torque);
    v.field("reloadTime", reloadTime);
    v.field("cooldown", cooldown);
    v.field("gunHead", gunHead);
    v.field("flash", flash);
    v.op("HideFlash", this, &Canon::HideFlash);
}

void Canon::Awake() {
    trans = transform();
    if (!gunHead) gunHead = transform();
    HideFlash();
}

void Canon::Update() {
    if (cooldown > 0) {
        cooldown -= Time::deltaTime();
        return;
    }
    // Restarted before the pool is asked, so when no shell is free the shot is dropped and the
    // next try waits a full reloadTime.
    cooldown = reloadTime;
    BulletManager* pool = BulletManager::Find();
    BulletCanon* shell = pool ? pool->GetBulletCanon() : nullptr;
    if (!shell) return;
    Vector3 dir = gunHead->right();
    // For example, a muzzle axis of (1, 0) on a cannon with x scale -1 becomes (-1, 0), and a
    // force of 100 then pushes the shell by (-100, 0).
    if (trans->localScale().x < 0) dir = dir * -1.0f;
    shell->Shoot(gunHead->position(), gunHead->eulerAngles(), Vector2{dir.x, dir.y} * force,
                 Random::Range(-torque, torque));
    if (flash) {
        flash->SetActive(true);
        Invoke("HideFlash", Gun::kFlashTime);
    }
}

void Canon::HideFlash() {
    if (flash) flash->SetActive(false);
}

ZR_REGISTER_COMPONENT(Canon);

}  // namespace zr
