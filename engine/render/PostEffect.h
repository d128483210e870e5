#pragma once
// A component on a camera's object that works on the finished picture after the camera has
// drawn it (the liquid pass renders a second camera and composes it through a material here).

#include "engine/scene/Component.h"

namespace zr {

class RenderTexture;

class PostEffect : public Component {
public:
    // frame holds what the camera drew; change it in place (Graphics::Blit with a material).
    virtual void OnRenderImage(RenderTexture& frame) = 0;
};

}  // namespace zr
