/*
 * Adds one pass over the rendered frame: OnRenderImage borrows a target, has the liquid camera
 * draw into it, blits through the material and returns the target. Awake keeps that camera from
 * drawing on its own; it only warns about an unexpected shader, and the pass still runs.
 */
#include "objects/LiquidManager.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void LiquidManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("_material", _material);
    v.field("_liquidCamera", _liquidCamera);
    v.field("bgCam", bgCam);
    v.field("ren", ren);
}

void LiquidManager::Awake() {
    // The liquid camera draws only when this pass asks it to.
    if (_liquidCamera) _liquidCamera->setEnabled(false);
    if (_material && _material->shader() != "Liquid")
        Log::Warning("RENDER: ", gameObject()->path(), ": the liquid material's shader is \"",
                     _material->shader(), "\", not \"Liquid\"");
}

void LiquidManager::OnRenderImage(RenderTexture& frame) {
    if (!_material || !_liquidCamera) return;
    RenderTexture* rt = RenderTexture::GetTemporary(frame.width(), frame.height());
    // A pooled target can hold an earlier picture; clearing to transparent leaves only this
    // frame's drops.
    rt->Clear(Color::clear());
    _liquidCamera->targetTexture = rt;
    _liquidCamera->Render();
    _liquidCamera->targetTexture = nullptr;
    _material->SetTexture("_LiquidTex", rt);
    Graphics::Blit(frame, frame, _material.get());
    // The target goes back to the pool; the material must not keep pointing at it.
    _material->SetTexture("_LiquidTex", static_cast<RenderTexture*>(nullptr));
    RenderTexture::ReleaseTemporary(rt);
}

void LiquidManager::SetMaterialColor(Color _color) {
    // Writes to the material itself, so other holders of it change colour too.
    if (_material) _material->color = _color;
}

ZR_REGISTER_COMPONENT(LiquidManager);

}  // namespace zr
