#pragma once
// The rating prompt shown after the levels of "level_show_rate". Placeholder until the settings
// and rating work: a "later" button that closes it and plays on with the next level.

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class RatePanel : public SingleInstance<RatePanel> {
    ZR_COMPONENT(RatePanel)
public:
    ZR_INSTANCE_NAME(instance)
    int numberRate = 0;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void resetState() { numberRate = 0; }
    void Active();
    // Closes the prompt; play goes on with the next level.
    void OnClickLater();
};

}  // namespace zr
