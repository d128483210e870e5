/*
 * Moves a sprite's texture by setting its material offset from the game clock each frame.
 */
#include "objects/Waterfall.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void Waterfall::Start() {
    // Index 1 is the second child; without a SpriteRenderer there, Update does nothing.
    Transform* child = transform()->GetChild(1);
    renderer = child ? child->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
}

void Waterfall::Update() {
    if (!renderer) return;
    // Computed from total time, not summed per frame: 10 s gives 3.4.
    scrollVector.y = static_cast<float>(Time::time()) * scrollSpeed;
    if (Material* m = renderer->material()) m->mainTextureOffset = scrollVector;
}

ZR_REGISTER_COMPONENT(Waterfall);

}  // namespace zr
