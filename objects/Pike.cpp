/*
 * Registers Pike as a component; its motion comes from PunchCycle.
 */
#include "objects/Pike.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_COMPONENT(Pike);

}  // namespace zr
