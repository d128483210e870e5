#pragma once
// Base of everything drawn in the world: a sorting layer and order (one sorted list draws the
// whole frame, the UI canvas included) and a material, shared or the renderer's own copy.
// Subclasses draw in Render(); other engine parts (the stick-figure rig) derive from it too:
//   void Render(DrawContext& ctx) override {      // ctx's model is this object's transform
//       ctx.StrokePolyline(limb, 0.08f, ink);       // local units, round caps and joins
//       ctx.FillCircle({0, 1.2f}, 0.11f, skin);
//       ctx.DrawSprite(*face, Color::white(), facingLeft);
//   }

#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace zr {

class DrawContext;

class Renderer : public Component {
public:
    void visit(FieldVisitor& v) override;

    // Layer name from SortingLayers ("Default" when empty or unknown); later layers draw on top.
    std::string sortingLayerName = "Default";
    // Higher orders draw on top within a layer; equal orders go by depth (z), then scene order.
    int sortingOrder = 0;

    // The material as authored and shared with every renderer that names it (may be null).
    MaterialPtr sharedMaterial() const { return material_; }
    void setSharedMaterial(MaterialPtr m) {
        material_ = std::move(m);
        ownsMaterial_ = false;
    }
    // This renderer's own copy, made from the shared one on first use; changing it changes only
    // this renderer.
    Material* material();
    // The material to draw with (own copy or shared), or null.
    const Material* activeMaterial() const { return material_.get(); }

    // Draws this renderer; the context's model is already the object's transform.
    virtual void Render(DrawContext& ctx) = 0;
    // World-space box of what Render draws, for skipping off-screen renderers; false = unknown.
    virtual bool WorldBounds(Rect& out) const {
        (void)out;
        return false;
    }
    // The sort position resolved from sortingLayerName (cached).
    int sortingLayerIndex() const;

private:
    MaterialPtr material_;
    bool ownsMaterial_ = false;
    mutable std::string resolvedName_;
    mutable int resolvedIndex_ = -1;
    mutable int resolvedVersion_ = -1;
};

}  // namespace zr
