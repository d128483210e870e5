#include "objects/BackGroundManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void BackGroundManager::Awake() {}
void BackGroundManager::OnDestroy() {}

void BackGroundManager::visit(FieldVisitor& v) {
    Component::visit(v);
}

void BackGroundManager::SetGameBG(int i, bool p, bool h) {
    index = i;
    premium = p;
    home = h;
}

ZR_REGISTER_COMPONENT(BackGroundManager);

}  // namespace zr
