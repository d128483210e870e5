#pragma once
// The foot collider of a glass: it breaks on the ground or a spike and under a stick that strikes
// it hard (energy above 3.5); a ball that knocks it hides the hint.

#include "engine/scene/Component.h"

namespace zr {

class GlassController;

class FootGlassController : public Component {
    ZR_COMPONENT(FootGlassController)
public:
    // Energy a stick must bring to break the glass through its foot.
    static constexpr float kStickBreak = 3.5f;

    Ref<GlassController> glassController;
    float minBreak = 1;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace zr
