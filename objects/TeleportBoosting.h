#pragma once
// An authored holder for a teleport booster's two points and the people it would carry. The
// booster itself runs in the people controller (HumanController::OnTele); nothing reads these
// fields, and scenes that carry the component keep loading.

#include <vector>

#include "engine/scene/Component.h"

namespace zr {

class TeleportBoosting : public Component {
    ZR_COMPONENT(TeleportBoosting)
public:
    Ref<GameObject> fromTrans;
    Ref<GameObject> toTrans;
    int count = 0;
    // Seconds per move.
    float speed = 0.2f;
    std::vector<Ref<GameObject>> listHuman;

    void visit(FieldVisitor& v) override;
    // Does nothing: the people controller's sequence moves the people.
    void GetIn() {}
};

}  // namespace zr
