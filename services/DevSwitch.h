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
    static bool IsDevelopmentBuild() { return devBuild_; }
    static void SetDevelopmentBuild(bool on) { devBuild_ = on; }

private:
    static inline bool on_ = false;
    static inline bool devBuild_ = false;
};

}  // namespace zr
