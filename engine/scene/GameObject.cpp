/*
 * Keeps the ownership tree of scene objects. A parent owns its children through unique_ptr and
 * World holds the live roots, so moving an object means taking that pointer from one owner and
 * handing it to the next. Edits to the tree's shape stamp its root with a new version, then World
 * brings the in-world and active states up to date. Destroy only queues the work in World.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace zr {

// The Transform is always the first component, and transform_ is a plain pointer to it that the
// rest of the class uses without a null check.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

// The Transform was added first, so it goes last and outlives the other components.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

namespace {
uint64_t gHierarchyVersion = 0;
}  // namespace

uint64_t GameObject::treeVersion() const {
    const GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r->treeVersion_;
}

// Only the root is stamped, and treeVersion() climbs to it as well, so a number left on an object
// that has since gained a parent is not read. If the counter stands at 7, a change in one tree
// gives it 8 and the next change in another tree gives that one 9.
void GameObject::HierarchyChanged(GameObject* go) {
    if (!go) return;
    while (go->parent_) go = go->parent_;
    go->treeVersion_ = ++gHierarchyVersion;
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(name);
    if (parent) return parent->AddChild(std::move(go));
    return World::AddRoot(std::move(go));
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("ENGINE: layer ", layer, " out of range on ", path());
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    // Notifies only if some watched bit is not yet pending: watch 3 with pending 1 leaves 2 and
    // notifies, while pending 3 leaves nothing to report.
    if (transform_->watch_ & ~transform_->pending_) transform_->notifyWatchers();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A detached object just records the flag; AddChild and SetParent refresh the active state
    // when it is attached.
    if (inWorld_) World::RefreshActive(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    // The component must be stored and linked to its object before World hears of it, since its
    // callbacks may run at once.
    addComponentInternal(std::move(c));
    if (inWorld_) World::ComponentAdded(raw);
    return raw;
}

void GameObject::addComponentInternal(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    components_.push_back(std::move(c));
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(typeName);
    for (const auto& c : components_) {
        if (c->pendingDestroy_) continue;
        // A registered name goes through isA, which also accepts derived types; an unregistered
        // one must equal the component's own type name.
        if (entry ? entry->isA(c.get()) : typeName == c->typeName()) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(const std::string& path) const {
    if (path.empty() || path == ".") return const_cast<GameObject*>(this);
    const GameObject* cur = this;
    size_t start = 0;
    // For "A/B" the first pass takes "A" and sets start to 2, the second takes "B" and stops. The
    // <= lets "A/" make one more pass, looking for a child with an empty name. The first match at
    // each level is final: if two children are called A and only the second has a B, the result is
    // null.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name_ == part && !ch->pendingDestroy_) {
                next = ch.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::RequireChild(const std::string& path) const {
    GameObject* found = FindChild(path);
    if (!found) Log::Error("ENGINE: ", this->path(), " has no child \"", path, "\"");
    return found;
}

std::unique_ptr<GameObject> GameObject::detachFromParent() {
    if (!parent_) return nullptr;
    // Must come before parent_ is cleared, or the climb would stop at this object and the old tree
    // would keep its version.
    HierarchyChanged(this);
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> owned;
    if (it != sib.end()) {
        owned = std::move(*it);
        sib.erase(it);
    }
    parent_ = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Climbing from newParent also catches an object being parented to itself. Without this test
    // the tree would become a cycle owning itself.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("ENGINE: cannot parent ", path(), " under its own descendant");
            return;
        }
    // Read the world pose while the old parent chain is still in place; detaching changes what it
    // is computed from.
    Vector3 worldPos = transform_->position();
    Quaternion worldRot = transform_->rotation();
    Vector3 worldScale = transform_->lossyScale();

    std::unique_ptr<GameObject> owned;
    if (parent_) {
        owned = detachFromParent();
    } else if (inWorld_) {
        owned = World::TakeRoot(this);
    }
    // A detached root belongs to whoever holds its unique_ptr, so there is no ownership to move
    // from here.
    if (!owned) {
        Log::Error("ENGINE: SetParent on the detached root ", name_, "; use AddChild");
        return;
    }
    bool wasInWorld = inWorld_;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        World::AddRootKeepingState(std::move(owned));
    }
    if (worldPositionStays) {
        transform_->setPosition(worldPos);
        transform_->setRotation(worldRot);
        Vector3 ps = newParent ? newParent->transform_->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local scale 3. On an axis where the
        // parent's scale is almost zero, the world value is kept instead of dividing.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        transform_->setLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    // Needed even when the pose is not kept: the local values are the same, but the new parent
    // gives them another world pose.
    transform_->markDirty();
    HierarchyChanged(this);
    bool nowInWorld = newParent ? newParent->inWorld_ : true;
    if (wasInWorld != nowInWorld) World::SetSubtreeInWorld(this, nowInWorld);
    World::RefreshActive(this);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    if (!child) return nullptr;
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    HierarchyChanged(this);
    raw->transform_->markDirty();
    if (inWorld_) {
        World::SetSubtreeInWorld(raw, true);
        World::RefreshActive(raw);
    }
    return raw;
}

int GameObject::siblingIndex() const {
    if (!parent_) {
        auto roots = World::Roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = siblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A, B, C leaves B,
    // C, then inserts at the end for B, C, A. Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (cur == index) return;
    auto owned = std::move(sib[static_cast<size_t>(cur)]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(owned));
    HierarchyChanged(this);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

void GameObject::Destroy(GameObject* go) {
    if (!go) return;
    // Only a detached root is refused; a child inside a detached tree is still queued.
    if (!go->inWorld_ && !go->parent_) {
        Log::Warning("ENGINE: Destroy on detached root ", go->name_, " ignored (its owner frees it)");
        return;
    }
    World::QueueDestroy(go);
}

void GameObject::Destroy(Component* c) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("ENGINE: a Transform cannot be destroyed; destroy its object");
        return;
    }
    World::QueueDestroy(c);
}

void GameObject::DestroyImmediate(GameObject* go) {
    if (go) World::DestroyNow(go);
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    // The walk carries on after a match, so the test on found is what keeps the first one.
    World::ForEachObject([&](GameObject* go) {
        if (!found && go->activeInHierarchy() && go->name() == name) found = go;
    });
    return found;
}

}  // namespace zr
