#pragma once
// Squeezes a spring's coil to follow its plate: each frame the coil's height is the plate's local
// height over 1.5, times 0.7, plus 0.2.

#include "engine/scene/Component.h"

namespace zr {

class SpringCompress : public Component {
    ZR_COMPONENT(SpringCompress)
public:
    // The coil whose height is scaled, and the plate whose local y drives it.
    Ref<GameObject> spring;
    Ref<GameObject> ground;
    float angle = 0;
    float distanceScale = 0.7f;
    float distancePos = 1.5f;
    float currentPos = 0;
    float currentScale = 0;
    float percent = 0;

    void visit(FieldVisitor& v) override;
    void Update() override;
};

}  // namespace zr
