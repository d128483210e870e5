#pragma once
// A spring's pad: any contact bounces it (the spring sound and the trigger "Active" on the
// parent's Animator). The push itself comes from the pad's physics material.

#include "engine/scene/Component.h"

namespace zr {

class Animator;

class SpringController : public Component {
    ZR_COMPONENT(SpringController)
public:
    Ref<Animator> ani;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace zr
