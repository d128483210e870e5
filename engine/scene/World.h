#pragma once
// The live world: the root objects of the loaded scene and of kept objects, and the lifecycle
// machinery behind GameObject and Component (activation cascades, Start queue, update lists,
// deferred destruction). The frame loop calls its phases in the engine's frame order.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"

namespace zr {

class World {
public:
    // Attaches a detached subtree as a root of the current scene; Awake/OnEnable run if active.
    static GameObject* AddRoot(std::unique_ptr<GameObject> go);
    static std::vector<GameObject*> Roots();
    // Keeps a root object (and its subtree) across scene loads.
    static void DontDestroyOnLoad(GameObject* go);

    // Every component of the given type on objects in the world (active only unless asked).
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    // Visits every object in the world, parents before children.
    static void ForEachObject(const std::function<void(GameObject*)>& fn);

    // Application events to every enabled component on an active object.
    static void SendApplicationFocus(bool focus);
    static void SendApplicationPause(bool paused);

    // ---- Frame phases (the frame loop calls these).
    static void ProcessStarts();
    static void FixedUpdate();
    static void Update();
    static void LateUpdate();
    static void FlushDestroyed();

    // Scene handling: the handle new roots get, and removing a scene's roots at once.
    static int CurrentSceneHandle();
    static void SetCurrentSceneHandle(int handle);
    static void DestroySceneRoots(int handle);

    // Destroys everything at once and clears every engine list (tests, shutdown).
    static void Reset();
    // 1, 2, 3, ... counted from the last Reset: seeds for what must play out the same in every
    // play of a process (an object's instance id keeps counting across plays).
    static uint64_t NextSerial();

    // Counts for tests and benchmarks.
    static size_t LiveComponentCount();
    static size_t PendingStartCount();

    // ---- Internal: called by GameObject and Component.
    static void RefreshActive(GameObject* go);
    static void ComponentEnabledChanged(Component* c);
    static void ComponentAdded(Component* c);
    static void QueueDestroy(GameObject* go);
    static void QueueDestroy(Component* c);
    static void DestroyNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    // Removes a root from the root list without destroying it (reparenting).
    static std::unique_ptr<GameObject> TakeRoot(GameObject* go);
    // Puts an object back as a root without running lifecycle (the caller refreshes activation).
    static void AddRootKeepingState(std::unique_ptr<GameObject> go);
    static void SetSubtreeInWorld(GameObject* go, bool inWorld);

private:
    static void RemoveFromLive(Component* c);
    static void CompactLive();
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);
    static void ActivateComponent(Component* c);
    static bool ShouldBeActive(const GameObject* go);
    static void Cascade(GameObject* go);
    static void SetInWorld(GameObject* go, bool inWorld);
    static void EnterWorld(Component* c);
    static void LeaveWorld(Component* c);
    template <class Fn>
    static void ForLive(Fn&& fn);
    static void ForEachIn(GameObject* go, const std::function<void(GameObject*)>& fn);
    static void CallDestroyCallbacks(GameObject* go);
    static void MarkPending(GameObject* go);
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObject([&](GameObject* go) {
        if (!includeInactive && !go->activeInHierarchy()) return;
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace zr
