/*
 * Registers the pooled bullet component; its flight comes from StraightProjectile.
 */
#include "objects/Bullet.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_COMPONENT(Bullet);

}  // namespace zr
