#pragma once
// Cloning a subtree: every object and component is copied field by field through visit();
// references that point into the cloned subtree are remapped to the copies, references outside
// it stay. The original (a level template, a prefab) is left untouched.

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace zr {

// A detached copy (not in the world). Names are kept as they are.
std::unique_ptr<GameObject> CloneTree(const GameObject* original);

// Copies original under parent (null: a root of the current scene), keeping its local position,
// rotation and scale relative to the new parent. Awake/OnEnable run if the copy ends up active.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
// As above, placed at a world position and rotation.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        GameObject* parent = nullptr);

// Clones the object of a component and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* component, GameObject* parent = nullptr) {
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    int index = 0;
    for (const auto& c : src->components()) {
        if (c.get() == component) break;
        ++index;
    }
    GameObject* copy = Instantiate(src, parent);
    if (!copy || index >= static_cast<int>(copy->components().size())) return nullptr;
    return dynamic_cast<T*>(copy->components()[static_cast<size_t>(index)].get());
}

// A JSON picture of a subtree: objects, transforms and every visited field (references as paths).
nlohmann::json DumpTree(const GameObject* root);

}  // namespace zr
