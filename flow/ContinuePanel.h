#pragma once
// The timed family's continue offer. First cut: answers its callback once: true for the
// continue button, false for the refusal or after `time` seconds; the look and the
// advertisement come with the end-panels work.
#include <functional>

#include "engine/scene/Component.h"

namespace zr {

class ContinuePanel : public Component {
    ZR_COMPONENT(ContinuePanel)
public:
    static inline ContinuePanel* instance = nullptr;
    float time = 5.0f;
    std::function<void(bool)> callback;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void SetUp(std::function<void(bool)> onAnswer);
    void OnClickContinue();
    void OnClickNoThanks();
    void Update() override;

private:
    void Answer(bool yes);
    float left_ = 0;
};

}  // namespace zr
