#pragma once
// The ground plate of a spring: remembers that something other than a box has touched it.

#include "engine/scene/Component.h"

namespace zr {

class SpringGround : public Component {
    ZR_COMPONENT(SpringGround)
public:
    bool isActive = false;

    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace zr
