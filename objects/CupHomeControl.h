#pragma once
// A cup that clatters when it first lands: the first contact after each enabling plays the drop
// sound if it is with the ground, and nothing after that.

#include "engine/scene/Component.h"

namespace zr {

class CupHomeControl : public Component {
    ZR_COMPONENT(CupHomeControl)
public:
    bool isGrounded = false;

    void OnEnable() override { isGrounded = false; }
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace zr
