#pragma once
// Ground drawn from its collider: a sprite on the object is tinted with the material's colour;
// otherwise the first outline of the object's collider (polygon, box or circle) is filled with
// the material, its texture repeating at materialScale from materialOffset.

#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace zr {

class Ground : public Component {
    ZR_COMPONENT(Ground)
public:
    MaterialPtr material;
    Vector2 materialScale{1, 1};
    Vector2 materialOffset{0, 0};
    std::vector<Vector2> polygon;  // the collider's outline, local units (cached at start)
    // How the outline is cut into triangles; ear clipping serves every mode.
    int triangulation = 0;

    void visit(FieldVisitor& v) override;
    void Start() override;

    // The first outline of the object's collider in local units; empty without a collider.
    std::vector<Vector2> ColliderOutline() const;
};

}  // namespace zr
