// The accessibility panel through taps, as a player reaches it (home, settings, accessibility):
// each choice stored and applied at once, shown again after a restart, the back key closing the
// panel onto the settings panel, and the hold toggled there carrying a level to a win.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "services/Accessibility.h"

namespace zr::test {
namespace {

class AccessibilityPanelTest : public ScriptedFlowFixture {
protected:
    void SetUp() override {
        ScriptedFlowFixture::SetUp();
        LevelGenerator::SetLevelsDir("");
        Boot();
    }
    void OpenPanel() {
        ASSERT_TRUE(Play(R"({"until": "shown:Home", "timeout": 5}, {"tap": "SettingButton"},
                            {"until": "shown:SettingPanel", "timeout": 3}, {"wait": 0.4},
                            {"tap": "AccessibilityButton"}, {"until": "shown:AccessibilityPanel", "timeout": 3},
                            {"wait": 0.4})"))
            << Output();
    }
    static std::string SpriteOf(const char* name) {
        GameObject* go = GameObject::Find(name);
        Image* image = go ? go->GetComponent<Image>() : nullptr;
        return image && image->sprite ? image->sprite->name() : "(none)";
    }
    static float DrawnHeight(const char* path) {
        RenderSystem::Capture();
        GameObject* go = GameObject::Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->lastDrawnSize().y : -1;
    }
};

TEST_F(AccessibilityPanelTest, EachChoiceIsStoredAppliedAtOnceAndShownAfterARestart) {
    OpenPanel();
    EXPECT_EQ(SpriteOf("ReducedMotionSwitch"), "ui/switch_off");
    EXPECT_EQ(SpriteOf("HoldToggleSwitch"), "ui/switch_off");
    EXPECT_EQ(SpriteOf("TextSizeNormal"), "ui/button_green");
    const float normalHeight = DrawnHeight("TextSizeLabel");
    ASSERT_GT(normalHeight, 0);

    ASSERT_TRUE(
        Play(R"({"tap": "ReducedMotionSwitch"}, {"wait": 0.3}, {"tap": "HoldToggleSwitch"}, {"wait": 0.3},
                        {"tap": "TextSizeLarge"}, {"wait": 0.3})"))
        << Output();
    EXPECT_EQ(PlayerPrefs::GetInt("ReducedMotion", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("HoldToggle", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TextSize", -1), 2);
    EXPECT_TRUE(Accessibility::ReducedMotion());
    EXPECT_TRUE(Accessibility::HoldToggle());
    EXPECT_EQ(SpriteOf("ReducedMotionSwitch"), "ui/switch_on");
    EXPECT_EQ(SpriteOf("TextSizeLarge"), "ui/button_green");
    EXPECT_EQ(SpriteOf("TextSizeNormal"), "ui/button");
    // The texts on show grow at once, without reopening anything.
    EXPECT_GT(DrawnHeight("TextSizeLabel"), normalHeight * 1.15f);

    // The back key closes the panel onto the settings panel.
    ASSERT_TRUE(Play(R"({"key": "Escape"}, {"wait": 0.4})")) << Output();
    EXPECT_FALSE(Shown("AccessibilityPanel"));
    EXPECT_TRUE(Shown("SettingPanel"));

    // A new run reads the stored choices; a second tap turns a switch off again.
    FrameLoop::ResetWorld();
    Boot();
    OpenPanel();
    EXPECT_EQ(SpriteOf("ReducedMotionSwitch"), "ui/switch_on");
    EXPECT_EQ(SpriteOf("HoldToggleSwitch"), "ui/switch_on");
    EXPECT_EQ(SpriteOf("TextSizeLarge"), "ui/button_green");
    ASSERT_TRUE(
        Play(R"({"tap": "ReducedMotionSwitch"}, {"wait": 0.3}, {"tap": "TextSizeSmall"}, {"wait": 0.3})"))
        << Output();
    EXPECT_FALSE(Accessibility::ReducedMotion());
    EXPECT_EQ(Accessibility::GetTextSize(), TextSize::Small);
}

TEST_F(AccessibilityPanelTest, TheHoldToggledInThePanelCarriesALevelToAWin) {
    OpenPanel();
    // Three taps: on, then through the close buttons back home, then the level from the keys.
    ASSERT_TRUE(Play(
        R"({"tap": "HoldToggleSwitch"}, {"wait": 0.3}, {"tap": "AccessibilityCloseButton"}, {"wait": 0.4},
                        {"tap": "SettingsCloseButton"}, {"until": "shown:Home", "timeout": 3},
                        {"start": {"family": "Normal", "level": 1}},
                        {"key": {"name": "RightArrow", "for": 1.1}}, {"key": {"name": "DownArrow", "for": 0.85}},
                        {"until": "rope_connected", "timeout": 3}, {"key": "Space"}, {"wait": 0.7},
                        {"expect": {"released": 2}}, {"wait": 1.5}, {"expect": {"released": 3}},
                        {"until": "level_done", "timeout": 15},
                        {"expect": {"result": "won", "stars": 3, "saved": 3}})"))
        << Output();
}

}  // namespace
}  // namespace zr::test
