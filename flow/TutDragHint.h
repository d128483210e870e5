#pragma once
// A level's drag hint: a hand that draws the rope again and again until the player's own drag
// begins; from then on the player has the rope and the hint goes (the level's later hints, such
// as holding to send the people, take over).

#include "engine/scene/Component.h"

namespace zr {

class TutDragHint : public Component {
    ZR_COMPONENT(TutDragHint)
public:
    void Update() override;

    // True while the player drags the rope (a press on its head that has not been released).
    // The tutorials that step aside for the player's own first drag ask this.
    static bool PlayerDragging();
};

}  // namespace zr
