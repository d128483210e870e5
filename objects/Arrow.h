#pragma once
// A bow's arrow: a pooled straight shot (see StraightProjectile), taken from the BulletManager.

#include "objects/StraightProjectile.h"

namespace zr {

class Arrow : public StraightProjectile {
    ZR_COMPONENT(Arrow)
};

}  // namespace zr
