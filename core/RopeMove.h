#pragma once
// The touch area that drives the rope: a press starts a drag unless someone is sliding, the
// head follows the pointer while it is held, the release ends the drag (and may connect the rope).

#include "engine/scene/Component.h"

namespace zr {

class RopeMove : public Component {
    ZR_COMPONENT(RopeMove)
public:
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace zr
