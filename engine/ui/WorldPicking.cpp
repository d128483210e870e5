// Presses that no UI element takes go to world objects by their colliders: the input layer asks
// the physics layer which colliders lie under the pointer (nearest z first, then creation order).
// Queries see directly written transforms only after a sync, so the picker syncs first.

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/WorldPicking.h"

namespace zr {
namespace {

std::vector<GameObject*> PickWorld(Vector2 world) {
    Physics2D::SyncTransforms();
    std::vector<GameObject*> out;
    for (Collider2D* c : Physics2D::OverlapPointAll(world)) {
        GameObject* go = c ? c->gameObject() : nullptr;
        if (!go || !go->activeInHierarchy() || !c->enabled()) continue;
        bool seen = false;
        for (GameObject* g : out) seen = seen || g == go;
        if (!seen) out.push_back(go);
    }
    return out;
}

const bool installed = [] {
    Input::SetWorldPicker(PickWorld);
    return true;
}();

}  // namespace

void InstallPhysicsPicking() { Input::SetWorldPicker(PickWorld); }

}  // namespace zr
