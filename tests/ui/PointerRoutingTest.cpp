// Pointer routing: the topmost UI element first, then world objects by their colliders; moves
// and the release follow the press; elements that take presses shield what lies below.

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/WorldPicking.h"
#include "ui/UiFixture.h"

namespace zr::test {
namespace {

using Events = std::vector<std::string>;

// Boxes placed around the screen centre record what reaches them as "name:event" strings in the
// shared events list, and the tests compare that list in full, so order, repeats and stray events
// all count. A test that starts a second gesture clears the list first. The world picker is shared
// through Input, so a test that replaces it installs the physics one again at its end.
class PointerRoutingTest : public UiFixture {};

TEST_F(PointerRoutingTest, TopmostElementTakesThePressAndBringToFrontChangesIt) {
    GameObject* a = Box("A", {-10, 0}, 60);
    GameObject* b = Box("B", {10, 0}, 60);  // later sibling: drawn over A
    Record(a);
    Record(b);
    // A covers x -40..20 and B -20..40, so the centre lies in both and only the drawing order
    // decides.
    Tap(At({0, 0}));
    EXPECT_EQ(events, (Events{"B:Down", "B:Up", "B:Click"}));
    events.clear();
    Tap(At({-35, 0}));  // only A is there
    EXPECT_EQ(events, (Events{"A:Down", "A:Up", "A:Click"}));
    events.clear();
    a->transform()->SetAsLastSibling();
    Tap(At({0, 0}));
    EXPECT_EQ(events, (Events{"A:Down", "A:Up", "A:Click"}));
}

TEST_F(PointerRoutingTest, ObjectsCanBeTappedWhereTheyShow) {
    // Anchor and pivot are both the bottom-right corner, so the 40 x 20 element's centre is 10 +
    // 20 px from the right edge and 10 + 10 px from the bottom.
    GameObject* button = Element("Next", nullptr, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {40, 20});
    button->AddComponent<Image>();
    Record(button);
    Vector2 p;
    ASSERT_TRUE(Input::ScreenPointOf(button, p));
    EXPECT_NEAR(p.x, 200 - 10 - 20, 1e-3f);
    EXPECT_NEAR(p.y, 10 + 10, 1e-3f);
    Tap(p);
    EXPECT_EQ(events, (Events{"Next:Down", "Next:Up", "Next:Click"}));
    GameObject* world = GameObject::Create("Bomb");
    // 200 px over 10 units gives 20 px a unit: x = 100 + 2 * 20 = 140, y = 100 - 1 * 20 = 80.
    world->transform()->setPosition({2, -1, 0});
    ASSERT_TRUE(Input::ScreenPointOf(world, p));
    EXPECT_NEAR(p.x, 140, 1e-3f);
    EXPECT_NEAR(p.y, 80, 1e-3f);
}

TEST_F(PointerRoutingTest, EveryHandlerOfTheObjectGetsThePress) {
    // Two recorders sit on one object under different labels; both must hear the press, in the
    // order they were added.
    GameObject* area = Box("PlayArea", {0, 0}, 200);
    Record(area, "rope");
    Record(area, "press");
    Press(At({0, 0}));
    EXPECT_EQ(events, (Events{"rope:Down", "press:Down"}));
}

TEST_F(PointerRoutingTest, PressOnAChildGoesToTheNearestHandlerAbove) {
    GameObject* button = Box("Button", {0, 0}, 80);
    GameObject* label = Box("Label", {0, 0}, 40, button);  // takes presses, handles none
    (void)label;
    Record(button);
    // The label is hit first, but having no handler it passes the press up to its parent.
    Press(At({0, 0}));
    EXPECT_EQ(events, (Events{"Button:Down"}));
}

TEST_F(PointerRoutingTest, PressFallsThroughToWorldObjectsByTheirColliders) {
    Box("CornerButton", {-80, 80}, 30);
    GameObject* wall = GameObject::Create("Wall");  // a collider without handlers
    GameObject* rope = GameObject::Create("RopeArea");
    GameObject* trigger = GameObject::Create("Trigger", rope);  // the collider sits on a child
    Record(rope);
    std::vector<Vector2> asked;
    // The wall comes first but neither it nor a parent handles presses, so the search goes on to
    // the trigger, whose parent does. The lambda holds references to locals, so it must not stay
    // installed after the test.
    Input::SetWorldPicker([&](Vector2 w) {
        asked.push_back(w);
        return std::vector<GameObject*>{wall, trigger};
    });
    Press({150, 50});
    EXPECT_EQ(events, (Events{"RopeArea:Down"}));
    // One press asks the picker once.
    ASSERT_EQ(asked.size(), 1u);
    // Screen (150, 50) on a 200 px screen of 10 units: world (2.5, -2.5).
    EXPECT_NEAR(asked[0].x, 2.5f, 1e-4f);
    EXPECT_NEAR(asked[0].y, -2.5f, 1e-4f);
    InstallPhysicsPicking();
}

TEST_F(PointerRoutingTest, ElementThatTakesPressesShieldsTheWorld) {
    GameObject* world = GameObject::Create("World");
    Record(world);
    Input::SetWorldPicker([&](Vector2) { return std::vector<GameObject*>{world}; });
    GameObject* filter = Box("Filter", {0, 0}, 200);  // a dimming filter: no handler of its own
    Tap(At({0, 0}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Input::IsPointerOverUI(At({0, 0})));
    // The same filter not taking presses, or inside a group that lets them through, does not.
    filter->GetComponent<Image>()->raycastTarget = false;
    Press(At({0, 0}));
    EXPECT_EQ(events, (Events{"World:Down"}));
    // Ends the held press, so that the next one starts afresh.
    Release(At({0, 0}));
    // Taking presses again, the filter can now be opened only by the group's setting.
    filter->GetComponent<Image>()->raycastTarget = true;
    filter->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    events.clear();
    Press(At({0, 0}));
    EXPECT_EQ(events, (Events{"World:Down"}));
    InstallPhysicsPicking();
}

TEST_F(PointerRoutingTest, MovesAndTheReleaseFollowThePressedObject) {
    GameObject* a = Box("A", {-50, 0}, 40);
    GameObject* b = Box("B", {50, 0}, 40);
    Record(a);
    Record(b);
    Press(At({-50, 0}));
    // Both moves are queued before a single frame, yet each gives its own Drag; neither point lies
    // on A, which covers x -70..-30.
    Input::SimulatePointerMove(At({0, 0}));
    Input::SimulatePointerMove(At({50, 0}));
    Frame();
    Release(At({50, 0}));
    // Released over B: A gets its release but no click; B gets nothing.
    EXPECT_EQ(events, (Events{"A:Down", "A:Drag", "A:Drag", "A:Up"}));
    events.clear();
    // Wandering off and coming back before the release is still a click.
    Press(At({-50, 0}));
    // Moves and release share one frame and are handled in order. The click depends on where the
    // release lands: -45 is back inside A.
    Input::SimulatePointerMove(At({50, 0}));
    Input::SimulatePointerMove(At({-45, 0}));
    Input::SimulatePointerUp(At({-45, 0}));
    Frame();
    EXPECT_EQ(events, (Events{"A:Down", "A:Drag", "A:Drag", "A:Up", "A:Click"}));
}

TEST_F(PointerRoutingTest, PressedObjectDestroyedMidPressIsLetGo) {
    GameObject* a = Box("A", {0, 0}, 40);
    Record(a);
    Press(At({0, 0}));
    // The press is still held when its object goes; the later move and release must reach nobody,
    // and no pointer to the object may remain.
    GameObject::Destroy(a);
    Frame();
    Input::SimulatePointerMove(At({10, 0}));
    Release(At({10, 0}));
    EXPECT_EQ(events, (Events{"A:Down"}));
    EXPECT_EQ(Input::pressedObject(), nullptr);
}

// Down and Up are each true for one frame, while the hold lasts from the press until the frame
// that sees the release, where it is already false.
TEST_F(PointerRoutingTest, PollingSeesPressReleaseAndHold) {
    Input::SimulatePointerDown({30, 40});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{30, 40, 0}));
    EXPECT_EQ(Input::touchCount(), 1);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::SimulatePointerUp({31, 40});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PointerRoutingTest, KeysPressAndReleaseByFrameAndBackIsEscape) {
    EXPECT_EQ(KeyFromName("Back"), KeyCode::Escape);
    EXPECT_EQ(KeyFromName("C"), KeyCode::C);
    EXPECT_EQ(KeyFromName("F1"), KeyCode::F1);
    EXPECT_EQ(KeyFromName("Nope"), KeyCode::None);
    // One tap spreads over two frames: down and held in the first, up and no longer held in the
    // second, so code polling GetKey still sees it.
    Input::SimulateKeyTap(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
}  // namespace zr::test
