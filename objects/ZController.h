#pragma once
// The floating "z" over a sleeper: its animation rises and fades the letter and calls Snoring
// as it goes; the flag "isActived" of its animator turns it into the angry mark on a wake-up.

#include "engine/scene/Component.h"

namespace zr {

class ZController : public Component {
    ZR_COMPONENT(ZController)
public:
    void visit(FieldVisitor& v) override;
    // The snore, for the animation's event.
    void Snoring();
};

}  // namespace zr
