#pragma once
// Which colliders a query or an overlap test takes: a layer mask and whether triggers count.

#include <cstdint>

#include "engine/scene/Layers.h"

namespace zr {

struct ContactFilter2D {
    uint32_t layerMask = Layers::kAll;
    bool useTriggers = true;

    static ContactFilter2D NoFilter() { return {}; }
    static ContactFilter2D Mask(uint32_t mask, bool triggers = true) { return {mask, triggers}; }
};

}  // namespace zr
