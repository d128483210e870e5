#pragma once
// The three-star offer after a win with one or two stars: a countdown during which the player may
// watch a rewarded advertisement for all three stars. This first cut holds only what the message
// popup reads and writes (the single instance and the countdown switch); the offer itself
// arrives with the end-panel work.

#include "engine/scene/Component.h"

namespace zr {

class Get3StarController : public Component {
    ZR_COMPONENT(Get3StarController)
public:
    // The first offer created; null once it is destroyed.
    static inline Get3StarController* instance = nullptr;

    // The countdown runs (paused while an advertisement or a message is in front of it).
    bool isCountDown = false;

    void Awake() override {
        if (!instance) instance = this;
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace zr
