#pragma once
// A door a key holds shut: locked it is shown and blocks; unlocked it is taken away.

#include "engine/scene/Component.h"

namespace zr {

class Door : public Component {
    ZR_COMPONENT(Door)
public:
    void visit(FieldVisitor& v) override;
    // Shows the door (it blocks).
    void Lock();
    // Hides the door (the way is open).
    void Unlock();
};

}  // namespace zr
