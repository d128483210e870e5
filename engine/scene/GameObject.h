#pragma once
// A scene object: name, tag, layer, active flag, a Transform and an ordered list of components,
// with ordered children. Objects created through the world take part in the frame loop; objects
// built detached (prefab templates, loads in progress) do not until they are attached.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace zr {

class GameObject final : public Object {
public:
    // A detached object (not in the world). Use Create() for one that lives in the world.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object in the world, under parent (null: a root of the current scene).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    // Layer index 0..31 (see Layers for names).
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // True while attached to the live world (not a template or a load in progress).
    bool inWorld() const { return inWorld_; }
    bool pendingDestroy() const { return pendingDestroy_; }

    Transform* transform() const { return transform_; }

    // ---- Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Attaches an existing component (takes ownership); runs its Awake/OnEnable if active.
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // By registered type name, including base classes registered by name.
    Component* GetComponentByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ---- Hierarchy.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Direct child by name or a descendant path "A/B/C"; null when missing.
    GameObject* FindChild(const std::string& path) const;
    // As FindChild, but logs an error naming the missing path (for lookups that must succeed).
    GameObject* RequireChild(const std::string& path) const;
    // Moves this object under newParent (null: a root). Keeps the world pose when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Adopts a detached subtree as the last child; it joins the world if this object is in it.
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Path from the root of its tree ("Root/Child/Grandchild").
    std::string path() const;
    // Root of the tree this object is in.
    GameObject* root();

    // ---- Static helpers.
    // Deferred to the end of the frame; safe to call more than once.
    static void Destroy(GameObject* go);
    static void Destroy(Component* c);
    // Removes at once (not from inside the object's own callbacks).
    static void DestroyImmediate(GameObject* go);
    // First active object in the world with that name.
    static GameObject* Find(const std::string& name);

    // Changes whenever the shape of the tree under this object's root changes: an object in it
    // enters or leaves the world, is activated, deactivated, reparented or reordered, or a
    // component comes, goes or is switched. Unique across roots (one counter), so caches of
    // derived state (UI layout) can tell both a change and a move to another tree.
    uint64_t treeVersion() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void addComponentInternal(std::unique_ptr<Component> c);
    // Marks the tree holding `go` as changed (null: nothing).
    static void HierarchyChanged(GameObject* go);
    std::unique_ptr<GameObject> detachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool pendingDestroy_ = false;
    bool keepOnLoad_ = false;
    int sceneHandle_ = 0;
    Transform* transform_ = nullptr;
    uint64_t treeVersion_ = 0;  // meaningful on roots
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// ---- Templates.

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::unique_ptr<Component>(std::move(c)));
    return raw;
}

namespace detail {
// A final component type declared with ZR_COMPONENT itself (not inheriting a base's name).
template <class T>
concept NamesItself = std::is_final_v<T> && requires {
    typename T::ZrSelf;
} && std::is_same_v<typename T::ZrSelf, T>;
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_;
    } else if constexpr (detail::NamesItself<T>) {
        // A final component type that names itself is matched by its type tag, much cheaper than
        // a failing dynamic_cast on every other component.
        for (const auto& c : components_)
            if (c->typeTag() == T::StaticTypeTag() && !c->pendingDestroy_) return static_cast<T*>(c.get());
        return nullptr;
    } else {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) return t;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && inWorld_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // Depth-first, parent before children, in child order.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!includeInactive && g->inWorld_ && !g->activeInHierarchy_) continue;
        for (const auto& c : g->components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

// Shows or hides an object that may be absent (a scene reference left empty): nothing happens
// for null. A component stands for its object.
inline void SetShown(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
inline void SetShown(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace zr

#include "engine/scene/ComponentInline.h"
