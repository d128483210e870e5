#include "objects/BulletManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void BulletManager::Awake() {}
void BulletManager::OnDestroy() {}

void BulletManager::visit(FieldVisitor& v) {
    Component::visit(v);
}

ZR_REGISTER_COMPONENT(BulletManager);

}  // namespace zr
