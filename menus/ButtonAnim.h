#pragma once
// The animated button: its animation's flag "Active" is set when the pointer goes down (the
// button squeezes) and cleared when it lifts, over the button or not (it springs back). The scene
// binds the press (the button's click or the press animation) to Sfx and DoActive, which performs
// the button's action and then clears the flag. This class has no action of its own: on its own
// it only squeezes a button whose press is bound elsewhere; the family's actions are the table of
// ButtonAction.

#include "engine/scene/Component.h"

namespace zr {

class Animator;

class ButtonAnim : public Component {
    ZR_COMPONENT(ButtonAnim)
public:
    // The button's animation; the Animator on its object when not set.
    Ref<Animator> anim;

    void visit(FieldVisitor& v) override;
    void Start() override;
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    // The button sound.
    void Sfx();
    // The action, then the flag "Active" back to false.
    void DoActive();

protected:
    // What the button does; nothing here.
    virtual void Action() {}

private:
    void SetFlag(bool on);
};

}  // namespace zr
