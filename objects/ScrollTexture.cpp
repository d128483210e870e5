/*
 * Start fetches the material once, and without a Renderer on the object Update does nothing.
 */
#include "objects/ScrollTexture.h"

#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void ScrollTexture::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("speed", speed);
    v.field("direct", direct);
    v.field("speedMove", speedMove);
    v.field("start", start);
    v.field("end", end);
    v.field("isLoop", isLoop);
}

void ScrollTexture::Start() {
    if (auto* r = gameObject()->GetComponent<Renderer>()) _material = r->material();
}

void ScrollTexture::Update() {
    if (!_material) return;
    // The step is per frame, not per second: with the defaults, 1 - 0.01 * -1 gives 1.01 after the
    // first update.
    speed -= speedMove * static_cast<float>(direct);
    _material->SetVector("_Offset", {speed, 1, 0, 0});
}

ZR_REGISTER_COMPONENT(ScrollTexture);

}  // namespace zr
