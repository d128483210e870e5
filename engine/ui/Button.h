#pragma once
// A pressable UI element: a press then a release over it is a click, which runs onClick (the
// authored calls, then the listeners code added). While not interactable it ignores the pointer
// and shows its disabled tint; while held it shows the pressed tint on its target graphic.

#include "engine/scene/CallList.h"
#include "engine/ui/Graphic.h"

namespace zr {

class Button : public Component {
    ZR_COMPONENT(Button)
public:
    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    // The pressable flag (and every CanvasGroup above must be interactable too).
    bool interactable = true;
    CallList onClick;
    // The graphic tinted by the button's state (default: a Graphic on the same object).
    Ref<Graphic> targetGraphic;
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // Runs onClick as a click would (scripts, keyboard shortcuts); ignored when not interactable.
    void Click();

private:
    bool pressed_ = false;
};

}  // namespace zr
