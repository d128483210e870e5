#pragma once
// A pooled one-shot effect (the erase puff): its animation calls HideObject at its end, which runs
// the callback it was given and deactivates it.

#include <functional>

#include "engine/scene/Component.h"

namespace zr {

class AnimObject : public Component {
    ZR_COMPONENT(AnimObject)
public:
    std::function<void()> action;
    // Seconds until the effect hides itself when nothing else ends it (0: wait for HideObject).
    float duration = 0.5f;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void SetActionOnHide(std::function<void()> actionnn) { action = std::move(actionnn); }
    void HideObject();
};

}  // namespace zr
