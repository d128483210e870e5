#pragma once
// What the stage's erase booster needs of a removable obstacle: the object it stands on, and the
// erase itself. Removable obstacles register with the stage while they are enabled.

#include <functional>

namespace zr {

class GameObject;

class IRemovable {
public:
    virtual ~IRemovable() = default;
    // The object a tap must hit to erase this obstacle.
    virtual GameObject* removableObject() = 0;
    // The player tapped it with the booster armed: erase it, then run `done` (which disarms the
    // booster).
    virtual void HideObject(std::function<void()> done) = 0;
};

}  // namespace zr
