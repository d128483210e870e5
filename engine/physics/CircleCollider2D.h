#pragma once
// A circle collider; its radius follows the larger of the object's x and y world scales.

#include "engine/physics/Collider2D.h"

namespace zr {

class CircleCollider2D final : public Collider2D {
    ZR_COMPONENT(CircleCollider2D)
public:
    void visit(FieldVisitor& v) override;

    // Radius before scaling (world units); negative values are taken as positive.
    float radius() const { return radius_; }
    void setRadius(float radius);
    // The radius in world units, after the object's scale.
    float worldRadius() const;

protected:
    void Describe(physics::Geometry& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace zr
