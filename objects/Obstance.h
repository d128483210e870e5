#pragma once
// A round obstacle the rope bends around. It hands every contact that begins on it to the rope,
// which decides whether the contact is a new bend (only a circle collider bends the rope).

#include "core/ObstanceTag.h"
#include "engine/scene/Component.h"

namespace zr {

class RopeController;

class Obstance : public Component {
    ZR_COMPONENT(Obstance)
public:
    // The level's rope, taken from its single instance at start.
    Ref<RopeController> ropeController;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace zr
