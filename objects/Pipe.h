#pragma once
// A blower pipe: its light's particles push the bodies they strike (collision force 2 x power).
// The blade turns by its own animation; the pipe has no per-frame behaviour.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class ParticleSystem;
class SpriteRenderer;

class Pipe : public Component {
    ZR_COMPONENT(Pipe)
public:
    // The range power may take.
    static constexpr float kMinPower = 0;
    static constexpr float kMaxPower = 20;

    Ref<Transform> _transform;
    // Child 1.
    Ref<Transform> blade;
    // The sprite of child 0.
    Ref<SpriteRenderer> pipeSprite;
    // The particle effect of child 2.
    Ref<ParticleSystem> lightPS;
    bool isActivated = true;
    float power = 5;
    Vector3 rotateSpeed{};

    void visit(FieldVisitor& v) override;
    void Start() override;
};

}  // namespace zr
