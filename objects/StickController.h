#pragma once
// A loose stick: it knocks when it strikes something faster than minBreak. Glass reads its tag
// ("Stick") and its mass to decide whether it breaks.

#include "engine/scene/Component.h"

namespace zr {

class Rigidbody2D;

class StickController : public Component {
    ZR_COMPONENT(StickController)
public:
    Ref<Rigidbody2D> _rigid;
    // The stick's speed at its last impact (world units per second).
    float f = 0;
    // The speed above which an impact sounds.
    float minBreak = 1;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace zr
