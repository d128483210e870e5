#pragma once
// The touch area that drives the rope: a press starts a drag unless someone is sliding, the
// head follows the pointer while it is held, the release ends the drag (and may connect the rope).

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class RopeController;

class RopeMove : public Component {
    ZR_COMPONENT(RopeMove)
public:
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Whether a press at that world point starts a drag of the rope: not while someone slides,
    // and once the rope is connected only on its head.
    static bool TakesPress(const RopeController& rope, Vector2 world);
};

}  // namespace zr
