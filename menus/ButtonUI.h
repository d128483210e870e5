#pragma once
// A plain button sound for buttons outside the animated family (the scene binds Sfx to the
// press).

#include "engine/scene/Component.h"

namespace zr {

class ButtonUI : public Component {
    ZR_COMPONENT(ButtonUI)
public:
    void visit(FieldVisitor& v) override;
    // The button sound.
    void Sfx();
};

}  // namespace zr
