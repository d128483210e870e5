#pragma once
// The first level's tutorial card: under the top bar, two small moving pictures with their
// captions (drag the rope to the ambulance; then hold to send the people down). It leaves the
// playfield free: the card closes when tapped or when the player's own first drag begins, and
// the rope's head is never under it.

#include "menus/Panel.h"

namespace zr {

class tutlv1Panel : public Panel {
    ZR_COMPONENT(tutlv1Panel)
public:
    void visit(FieldVisitor& v) override;
    void Update() override;

    // Hides the panel.
    void ClosePanel();
};

}  // namespace zr
