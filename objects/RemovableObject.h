#pragma once
// An obstacle the erase booster can remove. While enabled it is listed on the stage and hears
// the booster being armed and disarmed; erasing plays the pooled effect and then hides it.

#include <functional>

#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"

namespace zr {

class RemovableObject : public Component {
    ZR_COMPONENT(RemovableObject)
public:
    CallList action;  // run when the object is erased
    bool isActive = false;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnActiveErase() { isActive = true; }
    void OnDeactiveErase() { isActive = false; }
    // Erases this object: its calls run, the effect plays, then done() runs and it hides.
    void HideObject(std::function<void()> done);
    void DeactiveObject();

private:
    int eraseSub_ = 0, deactiveSub_ = 0;
};

}  // namespace zr
