#pragma once
// The press area: holding it releases the people one by one (published as LevelEvents::pressChanged; the game
// controller decides whether it counts). Presses are ignored while the erase booster is aimed or while the
// game does not allow them.

#include "engine/scene/Component.h"

namespace zr {

class OnClickImg : public Component {
    ZR_COMPONENT(OnClickImg)
public:
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // The same as a press and a release, for callers without a pointer event.
    void Press();
    void Release();
    // A press (down) or release of the press area from anywhere (the hold key): the same rules.
    static void Send(bool down);
};

}  // namespace zr
