#include "objects/PreviewData.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

void PreviewData::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("listPreview", listPreview);
}

SpritePtr PreviewData::Preview(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= listPreview.size()) return nullptr;
    return listPreview[static_cast<size_t>(index)];
}

ZR_REGISTER_COMPONENT(PreviewData);

}  // namespace zr
