/*
 * Each frame compares the drop's world height with kBottom and deactivates its object below it.
 */
#include "objects/WaterControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace zr {

void WaterControl::Update() {
    if (tf && tf->position().y < kBottom) gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(WaterControl);

}  // namespace zr
