#pragma once
// Marks a row of spikes. It has no behaviour: people die on the row's "Saw" collider, and balls
// and glass react to the "Spike" tag of its body (both set in the prefab).

#include "engine/scene/Component.h"

namespace zr {

class Spike : public Component {
    ZR_COMPONENT(Spike)
};

}  // namespace zr
