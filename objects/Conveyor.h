#pragma once
// Marks a conveyor belt; the moving surface is the belt's surface effector, set in the scene.

#include "engine/scene/Component.h"

namespace zr {

class Conveyor : public Component {
    ZR_COMPONENT(Conveyor)
};

}  // namespace zr
