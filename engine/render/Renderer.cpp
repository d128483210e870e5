/*
 * Lists the sorting and material fields for visitors, makes a private material on demand and
 * caches the layer's sort index.
 */
#include "engine/render/Renderer.h"

#include "engine/render/SortingLayers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

ZR_REGISTER_BASE(Renderer);

void Renderer::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("sortingLayer", sortingLayerName);
    v.field("sortingOrder", sortingOrder);
    v.field("material", material_);
}

Material* Renderer::material() {
    if (!ownsMaterial_) {
        // With no material set, the copy starts as a default one. The flag stops later calls
        // cloning again, until setSharedMaterial clears it.
        material_ = material_ ? material_->Clone() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return material_.get();
}

int Renderer::sortingLayerIndex() const {
    // Names are compared only when they change or the layer list is redefined.
    int version = SortingLayers::version();
    if (resolvedIndex_ < 0 || resolvedName_ != sortingLayerName || resolvedVersion_ != version) {
        // Remembering the name even when it is unknown means Resolve logs it once, not on every
        // call.
        resolvedName_ = sortingLayerName;
        resolvedIndex_ = SortingLayers::Resolve(sortingLayerName);
        resolvedVersion_ = version;
    }
    return resolvedIndex_;
}

}  // namespace zr
