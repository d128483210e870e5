#pragma once
// Makes a beam look alive: scrolls the main texture of its material by laserSpeed texture units
// per second of game time. The offset grows without bound; the beam texture repeats.

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace zr {

class LaserLine : public Component {
    ZR_COMPONENT(LaserLine)
public:
    // The material whose texture the beam shows. With a renderer on this object, that
    // renderer draws with its own copy of it (its current material when none is named), so
    // every beam scrolls by itself; without one, the shared material itself scrolls.
    MaterialPtr laserMaterial;
    // Texture offset added per second, in texture widths (x, along the beam) and heights (y).
    Vector2 laserSpeed{0, 0};

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // The material being scrolled (null before Start or when there is nothing to scroll).
    Material* scrolled() const { return scrolled_.get(); }

private:
    // Held, so a renderer that later changes material leaves no dangling pointer here.
    MaterialPtr scrolled_;
};

}  // namespace zr
