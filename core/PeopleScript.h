#pragma once
// The people's part of the script format: the conditions "people_moving", "people_idle" and "hero_arrived",
// and the expectation keys "saved", "dead" and "released". Registered with the script runner at start-up.

namespace zr {

class PeopleScript {
public:
    // Adds the conditions and expectation keys to the script runner (idempotent).
    static void Register();
};

}  // namespace zr
