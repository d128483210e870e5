#pragma once
// The body collider of a glass: it breaks on any touch of a block, the ground or a spike, and on a
// stick that strikes or presses it hard enough; other knocks only clink.

#include "engine/scene/Component.h"

namespace zr {

class GlassController;

class BodyController : public Component {
    ZR_COMPONENT(BodyController)
public:
    Ref<GlassController> glassController;
    float minBreak = 1;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

private:
    // A stick's hit: its mass and the relative speed; above 1 it breaks the glass.
    void StickHit(const Collision2D& collision);
};

}  // namespace zr
