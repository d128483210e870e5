#pragma once
// Sits on the rope's head and hands every trigger the head enters, stays in or leaves to the
// rope controller (the head's layer meets only the rescue target's trigger).

#include "engine/scene/Component.h"

namespace zr {

class RopeHead : public Component {
    ZR_COMPONENT(RopeHead)
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};

}  // namespace zr
