/*
 * Registers the otherwise empty marker component with the engine's component registry.
 */
#include "core/RopeLine.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_COMPONENT(RopeLine);

}  // namespace zr
