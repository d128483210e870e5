/*
 * Counts loadingTime down in Update and, once it is used up, takes a bullet from the pool, shoots
 * it and shows the flash, which a delayed HideFlash turns off.
 */
#include "objects/Gun.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "objects/Bullet.h"
#include "objects/BulletManager.h"

namespace zr {

void Gun::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("bullet", bullet);
    v.field("gunHead", gunHead);
    v.field("reloadTime", reloadTime);
    v.field("loadingTime", loadingTime);
    v.field("flash", flash);
    v.op("HideFlash", this, &Gun::HideFlash);
}

void Gun::Awake() {
    if (!gunHead) gunHead = transform();
    HideFlash();
}

void Gun::Update() {
    if (loadingTime > 0) {
        loadingTime -= Time::deltaTime();
        return;
    }
    // The clock restarts before the pool is asked, so a shot that finds no bullet is skipped for a
    // full reload, not retried next frame.
    loadingTime = reloadTime;
    BulletManager* pool = BulletManager::Find();
    Bullet* shot = pool ? pool->Get() : nullptr;
    if (!shot) return;
    shot->Shoot(gunHead->position(), gunHead->eulerAngles());
    if (flash) {
        flash->SetActive(true);
        // The string is the one visit gives to v.op; a rename must change both.
        Invoke("HideFlash", kFlashTime);
    }
}

void Gun::HideFlash() {
    if (flash) flash->SetActive(false);
}

ZR_REGISTER_COMPONENT(Gun);

}  // namespace zr
