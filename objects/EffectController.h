#pragma once
// Scene effects the flow calls (fireworks at a chapter's end and on the win panel). First cut:
// records the calls; the effects work draws them.

#include "engine/scene/Component.h"

namespace zr {

class EffectController : public Component {
    ZR_COMPONENT(EffectController)
public:
    static inline EffectController* instance = nullptr;
    int fireworks = 0;
    bool fireWorkShown = false;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void FireWorkEndGame() { ++fireworks; }
    void StartFireWork() { fireWorkShown = true; }
    void HideFireWork() { fireWorkShown = false; }
};

}  // namespace zr
