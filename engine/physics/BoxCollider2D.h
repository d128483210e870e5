#pragma once
// A rectangle collider centred on the object (plus offset); size in local units, scaled by the
// object's world scale.

#include "engine/physics/Collider2D.h"

namespace zr {

class BoxCollider2D final : public Collider2D {
    ZR_COMPONENT(BoxCollider2D)
public:
    void visit(FieldVisitor& v) override;

    // Width and height before scaling (world units); negative values are taken as positive.
    Vector2 size() const { return size_; }
    void setSize(Vector2 size);

protected:
    void Describe(physics::Geometry& out) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace zr
