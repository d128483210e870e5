#pragma once
// A falling water drop that hides itself once it has dropped below the view (world y under -10).

#include "engine/scene/Component.h"

namespace zr {

class WaterControl : public Component {
    ZR_COMPONENT(WaterControl)
public:
    static constexpr float kBottom = -10;
    Ref<Transform> tf;

    void Start() override { tf = transform(); }
    void Update() override;
};

}  // namespace zr
