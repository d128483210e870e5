#pragma once
// The erase tutorial's second hint: once the erase booster is armed it points at what to tap, and
// it goes at the player's next touch (the touch that removes the obstacle, or any other).

#include "engine/scene/Component.h"

namespace zr {

class BoosterEraseTut2 : public Component {
    ZR_COMPONENT(BoosterEraseTut2)
public:
    void visit(FieldVisitor& v) override;
    void Update() override;

    // Shows the hint (the booster tutorial's end actions call it); it waits for the next press.
    void ShowHint();
};

}  // namespace zr
