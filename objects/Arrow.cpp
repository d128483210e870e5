/*
 * Registers Arrow with the component registry; its flight comes from StraightProjectile.
 */
#include "objects/Arrow.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_COMPONENT(Arrow);

}  // namespace zr
