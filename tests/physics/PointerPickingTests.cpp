// Presses on world objects reach them through their colliders, the nearest (smallest z) first,
// triggers included, through the picker the physics layer gives the input layer.

#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "physics/PhysicsFixture.h"

namespace zr::test {
namespace {

class PressTaker : public Component {
    ZR_COMPONENT(PressTaker)
public:
    int presses = 0;
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { ++presses; }
};

using PointerPicking = PhysicsFixture;

TEST_F(PointerPicking, APressGoesToTheNearestColliderUnderThePointer) {
    Input::Install();
    Input::Reset();
    GameObject* back = Make("Back", {0, 0}, false);
    back->transform()->setPosition({0, 0, 5});
    Box(back, {10, 10}, true);
    auto* backTaker = back->AddComponent<PressTaker>();
    GameObject* front = Make("Front", {2, 0}, false);
    Circle(front, 0.5f);
    auto* frontTaker = front->AddComponent<PressTaker>();
    Frame();

    // With no camera, screen points are world points.
    Input::SimulatePointerDown({2, 0});
    Frame();
    Input::SimulatePointerUp({2, 0});
    Frame();
    EXPECT_EQ(frontTaker->presses, 1);
    EXPECT_EQ(backTaker->presses, 0);
    Input::SimulatePointerDown({-2, 0});
    Frame();
    Input::SimulatePointerUp({-2, 0});
    Frame();
    EXPECT_EQ(frontTaker->presses, 1);
    EXPECT_EQ(backTaker->presses, 1);
    Input::Reset();
}

}  // namespace
}  // namespace zr::test
