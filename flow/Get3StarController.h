#pragma once
// The three-star offer shown after a win of one or two stars. First cut: counts `time`
// seconds down and closes (the get-three-stars button asks the application controller for a
// rewarded advertisement); its look comes with the end-panels work.

#include "engine/scene/Component.h"

namespace zr {

class Get3StarController : public Component {
    ZR_COMPONENT(Get3StarController)
public:
    static inline Get3StarController* instance = nullptr;
    int star = 1;
    float time = 5.0f;
    bool isCountDown = false;
    bool success = false;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Active();
    // Closes the offer; the game controller then shows the win screen.
    void Deactive();
    void OnClickGet3Star();
    void OnClickNoThanks();
    void Update() override;

private:
    float left_ = 5.0f;  // what is left of the countdown (seconds)
};

}  // namespace zr
