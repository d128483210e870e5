/*
 * Holds the chapter preview sprites read from scene data and looks one up by index through
 * SpriteAt.
 */
#include "objects/PreviewData.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

void PreviewData::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("listPreview", listPreview);
}

SpritePtr PreviewData::Preview(int index) const {
    return SpriteAt(listPreview, index);
}

ZR_REGISTER_COMPONENT(PreviewData);

}  // namespace zr
