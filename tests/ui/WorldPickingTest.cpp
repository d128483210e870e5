// A press that no UI element takes reaches the world object under it through its real collider.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

using namespace zr;
using namespace zr::test;

namespace {

using Events = std::vector<std::string>;

class WorldPickingTest : public UiFixture {};

TEST_F(WorldPickingTest, PressesFallThroughTheUiToTheNearestColliderUnderThePointer) {
    // Screen (150, 50) on the 200 px, 10 unit view is world (2.5, -2.5).
    GameObject* far = GameObject::Create("Far");
    far->transform()->setPosition({2.5f, -2.5f, 5});
    far->AddComponent<BoxCollider2D>();
    Record(far);
    GameObject* near = GameObject::Create("Near");
    near->transform()->setPosition({2.5f, -2.5f, -1});
    near->AddComponent<CircleCollider2D>();
    Record(near);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    elsewhere->transform()->setPosition({-3, 3, 0});
    elsewhere->AddComponent<BoxCollider2D>();
    Record(elsewhere);
    Frame();
    Press({150, 50});
    EXPECT_EQ(events, (Events{"Near:Down"}));
    Release({150, 50});
    // With the nearer one switched off, the press goes to the one behind it.
    near->SetActive(false);
    events.clear();
    Press({150, 50});
    EXPECT_EQ(events, (Events{"Far:Down"}));
    Release({150, 50});
}

}  // namespace
