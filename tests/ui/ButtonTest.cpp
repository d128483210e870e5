// Buttons: a click runs the authored calls and the code listeners; no click when released
// elsewhere or while not pressable; listeners can be removed; the state tints the graphic.

#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "ui/UiFixture.h"

namespace zr::test {
namespace {

// A target for authored calls.
class ClickCounter final : public Component {
    ZR_COMPONENT(ClickCounter)
public:
    int clicks = 0;
    std::string last;
    void Count() { ++clicks; }
    void Say(std::string s) { last = std::move(s); }
    // The names given to v.op are the ones an authored call uses in its "call" field, so renaming
    // one here means changing the panel text in the last test as well. Count takes no argument,
    // while Say receives the call's "arg" string.
    void visit(FieldVisitor& v) override {
        Component::visit(v);
        v.op("Count", this, &ClickCounter::Count);
        v.op("Say", this, &ClickCounter::Say);
    }
};
// Registration lets the prefab loader build this component from the type name "ClickCounter" in
// JSON.
ZR_REGISTER_COMPONENT(ClickCounter);

class ButtonTest : public UiFixture {
protected:
    Button* MakeButton(Vector2 pos) {
        GameObject* go = Box("Button", pos, 60);
        return go->AddComponent<Button>();
    }
    // A frame runs after the press and another after the release, so the UI handles them as two
    // separate steps. Passing a different releaseAt plays a drag that ends elsewhere.
    void TapAt(Vector2 screen, Vector2 releaseAt) {
        Input::SimulatePointerDown(screen);
        Frame();
        Input::SimulatePointerUp(releaseAt);
        Frame();
    }
};

TEST_F(ButtonTest, ClickRunsListenersOnlyWhenReleasedOverTheButton) {
    Button* b = MakeButton({0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The release point differs from the press point but is still over the box, so this counts:
    // clicks goes from 0 to 1 and must stay at 1 through the three taps that follow.
    TapAt(At({0, 0}), At({10, 10}));
    EXPECT_EQ(clicks, 1);
    TapAt(At({0, 0}), At({80, 80}));  // dragged off before letting go
    EXPECT_EQ(clicks, 1);
    b->interactable = false;
    TapAt(At({0, 0}), At({0, 0}));
    EXPECT_EQ(clicks, 1);
    // Pressable again before the listeners go, so that the unchanged count can only come from
    // their removal.
    b->interactable = true;
    b->onClick.RemoveAllListeners();
    TapAt(At({0, 0}), At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, GroupThatIsNotInteractableDisablesItsButtons) {
    Button* b = MakeButton({0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The group sits on the canvas object, above the button, whose own interactable flag is left
    // alone; IsInteractable must therefore take the parents into account.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    TapAt(At({0, 0}), At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsInteractable());
    Frame();
    EXPECT_EQ(b->GetComponent<Image>()->stateTint, b->disabledColor);
}

TEST_F(ButtonTest, PressedStateTintsTheGraphic) {
    Button* b = MakeButton({0, 0});
    // Press and release are sent separately instead of through TapAt, because the pressed state
    // has to be checked between them.
    Input::SimulatePointerDown(At({0, 0}));
    Frame();
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->GetComponent<Image>()->stateTint, b->pressedColor);
    Input::SimulatePointerUp(At({0, 0}));
    Frame();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(b->GetComponent<Image>()->stateTint, Color::white());
}

TEST_F(ButtonTest, AuthoredCallsRunInOrderBeforeCodeListeners) {
    // The ClickCounter is on the root, Panel, and not on Next, so the target "." has to resolve to
    // the root of the loaded tree.
    auto tree = PrefabLoader::FromText(R"({"name": "Panel", "components": [{"type": "ClickCounter"}],
        "children": [{"name": "Next", "layer": "UI", "components": [
            {"type": "RectTransform", "sizeDelta": [60, 60]}, {"type": "Image"},
            {"type": "Button", "onClick": [
                {"target": ".", "component": "ClickCounter", "call": "Count"},
                {"target": ".", "component": "ClickCounter", "call": "Say", "arg": "next"}]}]}]})",
                                       "panel.json");
    ASSERT_TRUE(tree);
    GameObject* panel = canvas->gameObject()->AddChild(std::move(tree));
    auto* counter = panel->GetComponent<ClickCounter>();
    auto* b = panel->FindChild("Next")->GetComponent<Button>();
    std::vector<std::string> order;
    // Records what the counter holds at the moment the listener runs. Had it run before the
    // authored Say, the entry would not be "next".
    b->onClick.AddListener([&] { order.push_back(counter->last); });
    TapAt(At({0, 0}), At({0, 0}));
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->last, "next");
    EXPECT_EQ(order, (std::vector<std::string>{"next"}));  // the listener saw the calls done
}

}  // namespace
}  // namespace zr::test
