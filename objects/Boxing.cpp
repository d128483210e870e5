/*
 * Registers Boxing as a component; its punching motion comes from PunchCycle.
 */
#include "objects/Boxing.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_COMPONENT(Boxing);

}  // namespace zr
