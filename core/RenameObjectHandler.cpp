/*
 * Offers an operation that renumbers a container's children by their current order, overwriting
 * their old names.
 */
#include "core/RenameObjectHandler.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void RenameObjectHandler::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("path", path);
    v.field("t", t);
    v.op("Rename", this, &RenameObjectHandler::Rename);
}

void RenameObjectHandler::Rename() {
    if (!t) return;
    // Indexes start at 0 but names at 1, so child 0 becomes "Level 1".
    for (int i = 0; i < t->childCount(); ++i) t->child(i)->setName("Level " + std::to_string(i + 1));
}

ZR_REGISTER_COMPONENT(RenameObjectHandler);

}  // namespace zr
