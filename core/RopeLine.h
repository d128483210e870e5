#pragma once
// Marks the object that draws the rope, so scenes and tools can find the drawn line.

#include "engine/scene/Component.h"

namespace zr {

class RopeLine : public Component {
    ZR_COMPONENT(RopeLine)
};

}  // namespace zr
