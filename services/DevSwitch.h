#pragma once
// The developer switch: boosters, skips and rewards without advertisements, the selection locks
// open and the level's win key. The application controller sets it from its scene value at start
// (and `--dev` or the settings' toggle later); every layer reads it here.
//
// A development build (`--dev`, or a scene whose test switch is on) also shows the developer
// tools of the settings panel: the switch's own button and the level input. Those stay shown when
// the switch is turned off, so it can be turned on again.

namespace zr {

class DevSwitch {
public:
    static bool IsOn() { return on_; }
    static void Set(bool on) { on_ = on; }
    // `--dev`: on now, and on again when the game scene's controller sets its scene value; it
    // also marks a development build (the settings' developer tools).
    static void RequestAtStart() { requested_ = on_ = devBuild_ = true; }
    static bool requestedAtStart() { return requested_; }
    static bool IsDevelopmentBuild() { return devBuild_; }
    static void SetDevelopmentBuild(bool on) { devBuild_ = on; }

private:
    static inline bool on_ = false;
    static inline bool requested_ = false;
    static inline bool devBuild_ = false;
};

}  // namespace zr
