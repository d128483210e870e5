// The developer tools' text field: focus by press, typing, deleting, ending the edit.

#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "ui/UiFixture.h"

namespace zr::test {
namespace {

// Each test starts with a field near the top and a second box below it, clicks through PressAt,
// then feeds text or keys and runs a frame before checking. Finished edits collect in ended, so a
// test can check both the final string and how often it was reported.
class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* go = Box("Field", {0, 50}, 80);
        field = go->AddComponent<InputField>();
        GameObject* label = Element("Text", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        field->textComponent = label->AddComponent<Text>();
        field->characterLimit = 5;
        field->AddEndEditListener([this](const std::string& s) { ended.push_back(s); });
        Box("Elsewhere", {0, -60}, 40);
    }
    // Press and release each get a frame of their own, so the field sees a whole click.
    void PressAt(Vector2 p) {
        Input::SimulatePointerDown(p);
        Frame();
        Input::SimulatePointerUp(p);
        Frame();
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingGoesInOnlyWhileFocused) {
    // Text sent before the press must be lost, not kept for later: the exact comparison with
    // "levél" below would show any leftover.
    Input::SimulateText("no");
    Frame();
    EXPECT_EQ(field->text, "");
    PressAt(At({0, 50}));
    EXPECT_TRUE(field->isFocused());
    Input::SimulateText("lev");
    Frame();
    Input::SimulateText("él42");  // a two-byte letter counts as one; the limit is 5
    Frame();
    EXPECT_EQ(field->text, "levél");
    Input::SimulateKeyTap(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(field->text, "levé");                              // the whole last letter goes
    // Only the start is compared, since a caret may follow while editing; after Return the label
    // must match exactly.
    EXPECT_EQ(field->textComponent->text.rfind("levé", 0), 0u);  // shown (with the caret)
    Input::SimulateKeyTap(KeyCode::Return);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"levé"}));
    EXPECT_EQ(field->textComponent->text, "levé");
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
    PressAt(At({0, 50}));
    ASSERT_TRUE(field->isFocused());
    PressAt(At({0, -60}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
}  // namespace zr::test
