#pragma once
// A gun's bullet: a pooled straight shot (see StraightProjectile), taken from the BulletManager.

#include "objects/StraightProjectile.h"

namespace zr {

class Bullet : public StraightProjectile {
    ZR_COMPONENT(Bullet)
};

}  // namespace zr
