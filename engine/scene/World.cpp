// Lifecycle rules, as the game relies on them:
// - Awake runs once, when the object is first active in the world; OnEnable follows for each
//   enabled component, object by object in scene order (parents first, components in order).
// - OnEnable and OnDisable always pair up; deactivation and destruction call OnDisable first.
// - Start runs at the beginning of the frame after the component was enabled, before its first
//   FixedUpdate and Update, and only if it is still enabled and active then.
// - Callbacks may activate, deactivate or destroy anything: every step re-checks the state it
//   relies on, and destruction waits for the end of the frame, so pointers held during a frame stay
//   valid.

#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/time/Coroutine.h"
#include "engine/time/Invoker.h"

namespace zr {
namespace {

// The queues hold Refs, which are checked again when they are processed because the target may be
// gone by then. live holds raw pointers, so a component has to leave it before it is freed.
struct WorldState {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> live;  // started, enabled, active: the update list
    bool liveHoles = false;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    int sceneHandle = 1;
    uint64_t serial = 0;
    // Depth of nested ForLive calls; live is not compacted until it is back at 0.
    int iterating = 0;
};

WorldState& W() {
    static WorldState w;
    return w;
}

}  // namespace

void World::RemoveFromLive(Component* c) {
    if (c->liveIndex_ < 0) return;
    // The slot is emptied rather than erased, so a running ForLive keeps its place and the
    // liveIndex_ of other components stays right. An index of -1 means not listed, which makes a
    // second call do nothing.
    W().live[static_cast<size_t>(c->liveIndex_)] = nullptr;
    W().liveHoles = true;
    c->liveIndex_ = -1;
}

void World::CompactLive() {
    auto& w = W();
    if (!w.liveHoles || w.iterating) return;
    // Survivors move down in their old order and learn their new index: [A, null, B] becomes [A,
    // B], with B going from 2 to 1.
    size_t j = 0;
    for (size_t i = 0; i < w.live.size(); ++i) {
        if (Component* c = w.live[i]) {
            c->liveIndex_ = static_cast<int>(j);
            w.live[j++] = c;
        }
    }
    w.live.resize(j);
    w.liveHoles = false;
}

void World::EnableComponent(Component* c) {
    if (c->enableCalled_ || !c->enabled_ || !c->lifecycle_) return;
    // Records that OnEnable is owed an OnDisable. It is set before the callback, so enabling again
    // from inside OnEnable does nothing.
    c->enableCalled_ = true;
    c->OnEnable();
    // OnEnable may have disabled the component again, in which case it must not wait for Start.
    if (c->enableCalled_) W().pendingStart.emplace_back(c);
}

void World::DisableComponent(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    // Leaves the update list before the callback, so an update pass already running skips it from
    // here on.
    RemoveFromLive(c);
    c->OnDisable();
}

// Runs the activation side of a component on an object that is active in the world.
void World::ActivateComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (!c->lifecycle_ || c->pendingDestroy_) return;
    if (!c->awoken_) {
        // Set before the call so that Awake cannot run twice, and so that ComponentEnabledChanged
        // acts on changes made within Awake.
        c->awoken_ = true;
        c->Awake();
        // Awake may have deactivated its own object. OnEnable then waits for the next activation,
        // which skips Awake.
        if (!go->activeInHierarchy_) return;
    }
    EnableComponent(c);
}

bool World::ShouldBeActive(const GameObject* go) {
    // Relies on the parent's stored flag, so parents have to be updated before their children, as
    // Cascade does.
    return go->inWorld_ && go->activeSelf_ && (!go->parent_ || go->parent_->activeInHierarchy_);
}

void World::Cascade(GameObject* go) {
    bool should = ShouldBeActive(go);
    // With no change at this object its descendants cannot change either, so the walk ends here.
    if (should == go->activeInHierarchy_) return;
    // Written before the callbacks, so they see the new state and a nested Cascade that flips it
    // back can be noticed by the loops below.
    go->activeInHierarchy_ = should;
    GameObject::HierarchyChanged(go);
    // Components may be added by callbacks; walk by index and stop if the state flips back.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (go->activeInHierarchy_ != should) return;
        Component* c = go->components_[i].get();
        if (should) {
            ActivateComponent(c);
        } else {
            DisableComponent(c);
            // Coroutines end when the object is deactivated; disabling just the component through
            // ComponentEnabledChanged leaves them running.
            Coroutines::StopOwnedBy(c);
        }
    }
    if (go->activeInHierarchy_ != should) return;
    // Callbacks may add, remove or move children, so the walk uses a copy. A child that has since
    // moved to another parent is skipped.
    std::vector<GameObject*> kids;
    kids.reserve(go->children_.size());
    for (auto& ch : go->children_) kids.push_back(ch.get());
    for (GameObject* ch : kids) {
        if (go->activeInHierarchy_ != should) return;
        if (ch->parent_ == go) Cascade(ch);
    }
}

void World::EnterWorld(Component* c) {
    if (c->inWorldCalled_ || !c->lifecycle_) return;
    // Pairs OnEnterWorld with OnLeaveWorld. Unlike Awake this does not depend on the object being
    // active, so hidden objects enter the world too.
    c->inWorldCalled_ = true;
    c->OnEnterWorld();
}

void World::LeaveWorld(Component* c) {
    if (!c->inWorldCalled_) return;
    c->inWorldCalled_ = false;
    c->OnLeaveWorld();
}

void World::SetInWorld(GameObject* go, bool inWorld) {
    // The tree's version moves before and after the walk rather than at every object (each
    // bump walks up to the root), so what the callbacks cached during the walk is seen as old.
    struct Walk {
        static void Visit(GameObject* g, bool in) {
            g->inWorld_ = in;
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (in)
                    EnterWorld(c);
                else
                    LeaveWorld(c);
            }
            for (auto& ch : g->children_) Visit(ch.get(), in);
        }
    };
    GameObject::HierarchyChanged(go);
    Walk::Visit(go, inWorld);
    GameObject::HierarchyChanged(go);
}

template <class Fn>
void World::ForLive(Fn&& fn) {
    auto& w = W();
    ++w.iterating;
    // The count is taken once, so components appended during the pass wait for the next one.
    // Removed components read as null and are skipped.
    size_t n = w.live.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.live[i];
        if (c) fn(c);
    }
    --w.iterating;
    CompactLive();
}

void World::ForEachIn(GameObject* go, const std::function<void(GameObject*)>& fn) {
    fn(go);
    // Walks by index and reads the size again each time, because fn may add children.
    for (size_t i = 0; i < go->children_.size(); ++i) ForEachIn(go->children_[i].get(), fn);
}

void World::CallDestroyCallbacks(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // A component that was never awake gets no OnDestroy. Clearing the flag first prevents a
        // second call if destruction comes round to it again.
        if (c->awoken_ && c->lifecycle_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
        Coroutines::StopOwnedBy(c);
        Invoker::CancelAll(c);
    }
    for (size_t i = 0; i < go->children_.size(); ++i) CallDestroyCallbacks(go->children_[i].get());
}

void World::MarkPending(GameObject* go) {
    go->pendingDestroy_ = true;
    // Marking the whole subtree makes a later QueueDestroy of a descendant return early, since it
    // will go with this object.
    for (auto& ch : go->children_) MarkPending(ch.get());
}

GameObject* World::AddRoot(std::unique_ptr<GameObject> go) {
    if (!go) return nullptr;
    GameObject* raw = go.get();
    raw->parent_ = nullptr;
    raw->sceneHandle_ = W().sceneHandle;
    W().roots.push_back(std::move(go));
    // The whole tree enters the world before Cascade runs the first Awake, so an Awake can already
    // find a SingleInstance that sits later in the same tree.
    SetInWorld(raw, true);
    raw->transform_->markDirty();
    Cascade(raw);
    return raw;
}

std::vector<GameObject*> World::Roots() {
    std::vector<GameObject*> out;
    for (auto& r : W().roots) out.push_back(r.get());
    return out;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The flag goes on the root, the only place DestroySceneRoots looks, so the entire tree around
    // go survives the load.
    GameObject* r = go->root();
    r->keepOnLoad_ = true;
}

void World::ForEachObject(const std::function<void(GameObject*)>& fn) {
    auto roots = Roots();
    for (GameObject* r : roots) ForEachIn(r, fn);
}

void World::SendApplicationFocus(bool focus) {
    ForEachObject([focus](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (Component* c = go->components_[i].get(); c->enableCalled_) c->OnApplicationFocus(focus);
    });
}

void World::SendApplicationPause(bool paused) {
    ForEachObject([paused](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (Component* c = go->components_[i].get(); c->enableCalled_) c->OnApplicationPause(paused);
    });
}

void World::ProcessStarts() {
    auto& w = W();
    CompactLive();
    std::vector<Ref<Component>> batch;
    // Components enabled by a Start below land in the emptied queue and wait for the next call.
    batch.swap(w.pendingStart);
    for (auto& ref : batch) {
        Component* c = ref.get();
        // A component switched off and on before its first frame is queued twice; the index test
        // drops the second entry. Those freed or disabled meanwhile are dropped as well.
        if (!c || !c->enableCalled_ || c->liveIndex_ >= 0) continue;
        // A component enabled again later skips Start but still has to return to the update list.
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!c->enableCalled_ || c->liveIndex_ >= 0) continue;
        }
        c->liveIndex_ = static_cast<int>(w.live.size());
        w.live.push_back(c);
    }
}

void World::FixedUpdate() {
    ForLive([](Component* c) { c->FixedUpdate(); });
}
void World::Update() {
    ForLive([](Component* c) { c->Update(); });
}
void World::LateUpdate() {
    ForLive([](Component* c) { c->LateUpdate(); });
}

void World::FlushDestroyed() {
    auto& w = W();
    // Destroy callbacks may queue more; keep going until both queues are empty.
    while (!w.destroyObjects.empty() || !w.destroyComponents.empty()) {
        std::vector<Ref<Component>> comps;
        // Swapped out so that callbacks can queue more without disturbing this loop; the outer
        // loop picks those up.
        comps.swap(w.destroyComponents);
        for (auto& r : comps)
            if (Component* c = r.get()) {
                GameObject::HierarchyChanged(c->gameObject_);
                DestroyComponentNow(c);
            }
        std::vector<Ref<GameObject>> objs;
        objs.swap(w.destroyObjects);
        for (auto& r : objs)
            if (GameObject* go = r.get()) DestroyNow(go);
    }
    CompactLive();
}

int World::CurrentSceneHandle() {
    return W().sceneHandle;
}
void World::SetCurrentSceneHandle(int handle) {
    W().sceneHandle = handle;
}

void World::DestroySceneRoots(int handle) {
    // Destroys at once instead of queuing, so old single instances have given up their slot before
    // the next scene's objects enter. Roots() returns a copy, which is needed because DestroyNow
    // erases from the list.
    for (GameObject* r : Roots())
        if (r->sceneHandle_ == handle && !r->keepOnLoad_) DestroyNow(r);
}

void World::Reset() {
    auto& w = W();
    // Takes every root, including those marked to survive scene loads.
    for (GameObject* r : Roots()) DestroyNow(r);
    w.roots.clear();
    w.live.clear();
    w.liveHoles = false;
    w.pendingStart.clear();
    w.destroyObjects.clear();
    w.destroyComponents.clear();
    w.sceneHandle = 1;
    w.serial = 0;
}

uint64_t World::NextSerial() {
    return ++W().serial;
}

size_t World::LiveComponentCount() {
    size_t n = 0;
    // Slots emptied since the last compaction are not counted.
    for (Component* c : W().live) n += c ? 1 : 0;
    return n;
}
size_t World::PendingStartCount() {
    return W().pendingStart.size();
}

void World::RefreshActive(GameObject* go) {
    Cascade(go);
}

void World::ComponentEnabledChanged(Component* c) {
    GameObject::HierarchyChanged(c->gameObject_);
    GameObject* go = c->gameObject_;
    // Before Awake only the enabled flag matters; ActivateComponent reads it once the component
    // has been woken.
    if (!go || !go->activeInHierarchy_ || !c->awoken_) return;
    if (c->enabled_)
        EnableComponent(c);
    else
        DisableComponent(c);
}

void World::ComponentAdded(Component* c) {
    GameObject::HierarchyChanged(c->gameObject_);
    EnterWorld(c);
    GameObject* go = c->gameObject_;
    if (go && go->activeInHierarchy_) ActivateComponent(c);
}

void World::QueueDestroy(GameObject* go) {
    if (!go || go->pendingDestroy_) return;
    MarkPending(go);
    W().destroyObjects.emplace_back(go);
}

void World::QueueDestroy(Component* c) {
    // Components without a lifecycle, such as Transform, cannot be removed on their own.
    if (!c || c->pendingDestroy_ || !c->lifecycle_) return;
    c->pendingDestroy_ = true;
    W().destroyComponents.emplace_back(c);
}

void World::DestroyNow(GameObject* go) {
    if (!go) return;
    MarkPending(go);
    if (go->inWorld_) {
        // Deactivate first so OnDisable pairs with OnEnable, then OnDestroy for awoken components.
        go->inWorld_ = false;
        // With inWorld_ false ShouldBeActive says no whatever activeSelf_ holds, and the children
        // follow from their parent. SetInWorld then visits inactive objects too, which Cascade
        // passes over.
        Cascade(go);
        SetInWorld(go, false);
    }
    CallDestroyCallbacks(go);
    std::unique_ptr<GameObject> owned = go->detachFromParent();
    // A root has no parent to hand over ownership, so it is taken from the root list. If neither
    // holds it, owned stays null and the object is not freed here.
    if (!owned) {
        auto& roots = W().roots;
        auto it = std::find_if(roots.begin(), roots.end(), [go](auto& r) { return r.get() == go; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    // Components leave the update list before they are freed.
    ForEachIn(go, [](GameObject* g) {
        for (auto& c : g->components_) RemoveFromLive(c.get());
    });
    owned.reset();
}

// Hands over ownership without running callbacks or changing the world and active flags;
// AddRootKeepingState is the way back in.
std::unique_ptr<GameObject> World::TakeRoot(GameObject* go) {
    auto& roots = W().roots;
    auto it = std::find_if(roots.begin(), roots.end(), [go](auto& r) { return r.get() == go; });
    if (it == roots.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    return owned;
}

void World::AddRootKeepingState(std::unique_ptr<GameObject> go) {
    if (!go) return;
    go->parent_ = nullptr;
    // Handle 0 means none was assigned yet; an object that already belongs to a scene keeps its
    // handle.
    if (go->sceneHandle_ == 0) go->sceneHandle_ = W().sceneHandle;
    W().roots.push_back(std::move(go));
}

void World::SetSubtreeInWorld(GameObject* go, bool inWorld) {
    SetInWorld(go, inWorld);
    // Only the top object takes the root's handle, or the current one if the root has none; its
    // descendants are not touched.
    if (inWorld) go->sceneHandle_ = go->root()->sceneHandle_ ? go->root()->sceneHandle_ : W().sceneHandle;
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    if (!go || !c->lifecycle_) return;
    c->pendingDestroy_ = true;
    // Teardown mirrors setup: OnDisable, then OnDestroy, then OnLeaveWorld, all while the
    // component is still attached to its object.
    DisableComponent(c);
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    Coroutines::StopOwnedBy(c);
    Invoker::CancelAll(c);
    RemoveFromLive(c);
    LeaveWorld(c);
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    // Erasing the owning entry frees c, so nothing may use it after this point.
    if (it != comps.end()) comps.erase(it);
}

}  // namespace zr
