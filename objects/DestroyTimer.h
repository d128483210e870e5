#pragma once
// Removes its object 2 seconds of real time after it started, paused game or not.

#include "engine/scene/Component.h"

namespace zr {

class DestroyTimer : public Component {
    ZR_COMPONENT(DestroyTimer)
public:
    // Real milliseconds after which the object goes.
    static constexpr double kLifetimeMs = 2000;
    // Real seconds since start-up when the stopwatch started.
    double timer = 0;

    void Start() override;
    void Update() override;
};

}  // namespace zr
