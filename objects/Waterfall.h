#pragma once
// A waterfall whose water runs: each frame the texture of child 1's drawing scrolls down by
// 0.34 texture heights per second of game time.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class SpriteRenderer;

class Waterfall : public Component {
    ZR_COMPONENT(Waterfall)
public:
    Ref<SpriteRenderer> renderer;
    Vector2 scrollVector{};
    float timer = 0;
    float scrollSpeed = 0.34f;

    void Start() override;
    void Update() override;
};

}  // namespace zr
