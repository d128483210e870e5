#pragma once
// A pressure button: the first thing that touches its trigger presses it for good, and its door
// opens (flag "Open" on the door's Animator; "Active" on the button's own).

#include "engine/scene/Component.h"

namespace zr {

class Animator;

class DoorButton : public Component {
    ZR_COMPONENT(DoorButton)
public:
    // An object with an Animator (the Door animation).
    Ref<GameObject> door;
    bool isPress = false;
    Ref<Animator> anim;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace zr
