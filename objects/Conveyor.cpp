/*
 * Registers the conveyor marker, which has no behaviour of its own.
 */
#include "objects/Conveyor.h"

#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_COMPONENT(Conveyor);

}  // namespace zr
