#pragma once
// Water drawn from drops: a second camera that sees only the drops draws them into a screen-sized
// target after the main camera's frame, and the liquid material turns that target ("_LiquidTex")
// into water over the frame. Sits on the main camera's object.

#include "engine/render/Material.h"
#include "engine/render/PostEffect.h"

namespace zr {

class Camera;
class GameObject;

class LiquidManager : public PostEffect {
    ZR_COMPONENT(LiquidManager)
public:
    MaterialPtr _material;      // a "Liquid" material
    Ref<Camera> _liquidCamera;  // kept disabled; drawn here only
    Ref<Camera> bgCam;          // not used
    Ref<GameObject> ren;        // not used

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnRenderImage(RenderTexture& frame) override;
    void SetMaterialColor(Color _color);
};

}  // namespace zr
