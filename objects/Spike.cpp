/*
 * Registers the marker component; it adds no behaviour of its own.
 */
#include "objects/Spike.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_COMPONENT(Spike);

}  // namespace zr
