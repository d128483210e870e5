/*
 * Holds the preview list as loaded; Preview leaves the range check to SpriteAt and does none
 * itself.
 */
#include "objects/SpriteManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

void SpriteManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("skinPreviews", skinPreviews);
}

SpritePtr SpriteManager::Preview(int index) const {
    return SpriteAt(skinPreviews, index);
}

ZR_REGISTER_COMPONENT(SpriteManager);

}  // namespace zr
