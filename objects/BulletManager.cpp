/*
 * Sorts the projectiles found under this object into three lists at Awake and lends them out by
 * kind. No separate record of loans exists: each lookup asks the projectiles themselves whether
 * they are active, so deactivating one is what returns it.
 */
#include "objects/BulletManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/Arrow.h"
#include "objects/Bullet.h"
#include "objects/BulletCanon.h"

namespace zr {
namespace {

template <class T>
T* FirstFree(const std::vector<Ref<T>>& list) {
    // Nothing is reserved here. A shell stays free until Shoot activates it, so two lookups
    // without a shot between them give the same one.
    for (const Ref<T>& p : list)
        if (p && !p->IsActive()) return p.get();
    return nullptr;
}

}  // namespace

void BulletManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("bullet", bullet);
}

void BulletManager::Awake() {
    // The lists are rebuilt from the children, so entries from before do not remain beside them.
    bullets.clear();
    arrows.clear();
    bulletCanons.clear();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (auto* b = child->GetComponent<Bullet>())
            bullets.emplace_back(b);
        else if (auto* a = child->GetComponent<Arrow>())
            arrows.emplace_back(a);
        else if (auto* c = child->GetComponent<BulletCanon>())
            bulletCanons.emplace_back(c);
    }
}

Bullet* BulletManager::Get() {
    return FirstFree(bullets);
}
Arrow* BulletManager::GetArrow() {
    return FirstFree(arrows);
}
BulletCanon* BulletManager::GetBulletCanon() {
    return FirstFree(bulletCanons);
}

void BulletManager::DeactiveAll() {
    for (auto& b : bullets)
        if (b) b->Deactive();
    for (auto& a : arrows)
        if (a) a->Deactive();
    for (auto& c : bulletCanons)
        if (c) c->Deactive();
}

ZR_REGISTER_COMPONENT(BulletManager);

}  // namespace zr
