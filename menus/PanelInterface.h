#pragma once
// The base of the popups (message popup, message panel, rating panel, chapter notices): shown by
// activating their object and, when the object has an animator, closed through its animation:
// Deactive sets the animation flag "Close", and the closing animation ends by calling the
// panel's ClosePanel (the shared "PopupPanel" animation also hides the object after that call).
// A popup without such an animator hides at once.

#include "engine/scene/Component.h"

namespace zr {

class Animator;
class GameObject;

class PanelInterface : public Component {
    ZR_COMPONENT(PanelInterface)
public:
    void visit(FieldVisitor& v) override;

    // Starts the closing animation, or hides the object when there is none to play.
    virtual void Deactive();
    // Called at the end of the closing animation; nothing in the base.
    virtual void ClosePanel() {}
    // Prepares and shows the panel (the base only calls Active).
    virtual void SetUp();
    // Shows the panel's object; a panel caught in its closing animation opens again instead.
    virtual void Active();
    // The closing animation has started and not yet hidden the panel.
    bool isClosing() const;

    // The animator that closes this panel: an enabled one on the panel's object whose controller
    // has the flag "Close"; null when there is none.
    Animator* closingAnimator() const;
    // The same for any object (the plain panels that close through an animation too).
    static Animator* ClosingAnimatorOf(const GameObject* go);
};

}  // namespace zr
