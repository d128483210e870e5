#pragma once
// The effects sandbox's running order: every `interval` seconds it shows the next chapter
// background (premium ones with their front layer and snow, then the seasonal one) and fires the
// next effect, naming both in its caption, and starts over after the last.

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class TextMesh;

class EffectsSandbox : public Component {
    ZR_COMPONENT(EffectsSandbox)
public:
    float interval = 2.5f;  // seconds per step
    Ref<TextMesh> caption;
    Vector3 spot{0, 1, 0};  // where the effects go off
    Ref<GameObject> water;  // the pool the splash lands on

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Shows step `index` now (its background and its effect).
    void Step(int index);
    static int StepCount();
    int step() const { return step_; }

private:
    int step_ = -1;
    float clock_ = 0;
};

}  // namespace zr
