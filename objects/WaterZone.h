#pragma once
// A water surface that splashes: a body entering it with kinetic energy above 1 makes the water
// sound and a splash at its x, at the height of the surface marker pos.

#include "engine/scene/Component.h"

namespace zr {

class WaterZone : public Component {
    ZR_COMPONENT(WaterZone)
public:
    // Energy (0.5 x mass x speed squared) above which an entry splashes.
    static constexpr float kSplashEnergy = 1;
    // Marks the surface height.
    Ref<Transform> pos;

    void visit(FieldVisitor& v) override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace zr
