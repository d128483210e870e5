#pragma once
// The developer switch: boosters, skips and rewards without advertisements, the selection locks
// open and the level's win key. The application controller sets it from its scene value at start
// (and `--dev` or the settings' toggle later); every layer reads it here.

namespace zr {

class DevSwitch {
public:
    static bool IsOn() { return on_; }
    static void Set(bool on) { on_ = on; }
    // `--dev`: on now, and on again when the game scene's controller sets its scene value.
    static void RequestAtStart() { requested_ = on_ = true; }
    static bool requestedAtStart() { return requested_; }

private:
    static inline bool on_ = false;
    static inline bool requested_ = false;
};

}  // namespace zr
