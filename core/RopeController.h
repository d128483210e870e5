#pragma once
// The rope the player drags from the hero's hand to the rescue point. This first cut holds what
// the level map and the stage set: whether the rope takes input, the one-shot first-connection
// hint, and its creation and teardown hooks; dragging, wrapping and connecting arrive with the rope work.

#include <functional>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class RopeController : public Component {
    ZR_COMPONENT(RopeController)
public:
    static inline RopeController* instance = nullptr;

    // The rope takes drags only while set.
    bool active = false;
    // Called once at the first connection of a play, then cleared (the tutorial hint).
    std::function<void()> callback;
    bool isConnected = false;

    void Awake() override;
    void OnDestroy() override;

    void OnStart() {}
    // A fresh rope from the hero's hand towards the level's end, leaving to the right when isRight.
    void Create(Vector3 startPos, Vector3 endPos, bool isRight);
    void Clear();

    Vector3 startPos{}, endPos{};
    bool isRight = true;
};

}  // namespace zr
