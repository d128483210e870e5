#pragma once
// Routes presses that no UI element takes to world objects by their colliders (the physics
// layer's point query). Installed at start-up; tests that fake the picker put this one back.

namespace zr {

void InstallPhysicsPicking();

}  // namespace zr
