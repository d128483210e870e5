// Presses on world objects find them through their colliders: the physics layer hands the input
// layer its picker once, at start-up (input knows nothing of physics).

#include <algorithm>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Input.h"

namespace zr {
namespace {

// The objects whose colliders (triggers included) contain the point, topmost (nearest z) first,
// each once.
std::vector<GameObject*> PickAt(Vector2 world) {
    std::vector<GameObject*> out;
    for (Collider2D* c : Physics2D::OverlapPointAll(world)) {
        GameObject* go = c->gameObject();
        if (std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
    }
    return out;
}

[[maybe_unused]] const bool gPickerInstalled = [] {
    Input::SetWorldPicker(PickAt);
    return true;
}();

}  // namespace
}  // namespace zr
