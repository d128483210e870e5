// Every screen at each text size, in German (the longest words): no text may be drawn larger
// than its box, so best fit and wrapping have to take up what the larger size adds. On the same
// walk every button a player can reach is at least a thumb wide and tall.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "services/Accessibility.h"
#include "services/Language.h"
#include "services/PrefKeys.h"

namespace zr::test {
namespace {

class TextSizeTest : public ScriptedFlowFixture, public ::testing::WithParamInterface<TextSize> {
protected:
    void SetUp() override {
        ScriptedFlowFixture::SetUp();
        LevelGenerator::SetLevelsDir("");
        PrefKeys::LanguageKey.Set(static_cast<int>(Language::DU));
        Accessibility::SetTextSize(GetParam());
        Boot();
    }

    // Every shown text drawn past its box, as "path: drawn WxH in box WxH" lines.
    static std::string Overflowing() {
        RenderSystem::Capture();
        std::ostringstream out;
        for (Text* t : World::FindObjectsOfType<Text>()) {
            if (t->text.empty() || !t->isActiveAndEnabled() || t->color.a <= 0) continue;
            RectTransform* rt = t->rectTransform();
            Vector2 drawn = t->lastDrawnSize();
            if (!rt || drawn.x <= 0) continue;
            Rect r = rt->rect();
            // Half a pixel of rounding at the design size either way.
            if (drawn.x > r.width + 1.5f || drawn.y > r.height + 1.5f)
                out << t->gameObject()->path() << " \"" << t->text << "\": drawn " << drawn.x << "x"
                    << drawn.y << " in " << r.width << "x" << r.height << "\n";
            // Nor may a box hang off the screen, where its text is cut (a scrolled list's rows
            // leave it by design).
            if (t->gameObject()->GetComponentInParent<ScrollRect>()) continue;
            Canvas* canvas = t->gameObject()->GetComponentInParent<Canvas>();
            Camera* camera = canvas ? canvas->camera() : nullptr;
            if (!camera) continue;
            Vector3 c[4];
            rt->GetWorldCorners(c);
            Vector2 lo = camera->WorldToScreenPoint(c[0]).xy(), hi = camera->WorldToScreenPoint(c[2]).xy();
            const float w = static_cast<float>(camera->pixelWidth()),
                        h = static_cast<float>(camera->pixelHeight());
            if (std::min(lo.x, hi.x) < -1 || std::min(lo.y, hi.y) < -1 || std::max(lo.x, hi.x) > w + 1 ||
                std::max(lo.y, hi.y) > h + 1)
                out << t->gameObject()->path() << " \"" << t->text << "\": its box leaves the screen\n";
        }
        return out.str();
    }

    // Every reachable button smaller than a thumb (88 x 88 at the 540 x 960 design), as it is
    // shown: its rectangle through every scale above it.
    static std::string SmallButtons() {
        std::ostringstream out;
        for (Button* b : World::FindObjectsOfType<Button>()) {
            if (!FocusNavigator::Reachable(b)) continue;
            auto* rt = b->GetComponent<RectTransform>();
            Canvas* canvas = b->gameObject()->GetComponentInParent<Canvas>();
            if (!rt || !canvas || !canvas->camera()) continue;
            Vector3 c[4];
            rt->GetWorldCorners(c);
            Vector2 lo = canvas->camera()->WorldToScreenPoint(c[0]).xy();
            Vector2 hi = canvas->camera()->WorldToScreenPoint(c[2]).xy();
            float k = canvas->scaleFactor();
            float w = std::fabs(hi.x - lo.x) / k, h = std::fabs(hi.y - lo.y) / k;
            if (w < 88 - 0.5f || h < 88 - 0.5f)
                out << b->gameObject()->path() << ": " << w << "x" << h << "\n";
        }
        return out.str();
    }
};

TEST_P(TextSizeTest, EveryScreenKeepsItsTextsInsideTheirBoxes) {
    // Each step ends on a screen a player reaches; the texts are checked there.
    const char* steps[] = {
        R"({"until": "shown:Home", "timeout": 5})",
        R"({"tap": "SettingButton"}, {"until": "shown:SettingPanel", "timeout": 3}, {"wait": 0.5})",
        R"({"tap": "AccessibilityButton"}, {"until": "shown:AccessibilityPanel", "timeout": 3}, {"wait": 0.5})",
        R"({"tap": "AccessibilityCloseButton"}, {"wait": 0.4}, {"tap": "SettingsCloseButton"},
           {"until": "shown:Home", "timeout": 3}, {"wait": 0.5})",
        R"({"tap": "ShopButton"}, {"until": "shown:ShopPanel", "timeout": 3}, {"wait": 0.5})",
        R"({"tap": "ShopMoreTab"}, {"wait": 0.5})",
        R"({"tap": "MessageOkButton"}, {"wait": 0.4}, {"key": "Escape"}, {"until": "shown:Home", "timeout": 3},
           {"wait": 0.5})",
        R"({"tap": "ChallengeButton"}, {"until": "shown:ChallengeMenu", "timeout": 3}, {"wait": 0.5})",
        R"({"tap": "ChallengeBackButton"}, {"until": "shown:Home", "timeout": 3}, {"tap": "ChaptersButton"},
           {"until": "shown:ChapterMenu", "timeout": 3}, {"wait": 0.5})",
        R"({"tap": "Chapter1"}, {"until": "shown:LevelList", "timeout": 3}, {"wait": 0.5})",
        R"({"tap": "Level1"}, {"until": "screen:game", "timeout": 5}, {"wait": 1.0})",
        R"({"tap": "PauseButton"}, {"until": "shown:PausePanel", "timeout": 3}, {"wait_real": 0.4})",
        R"({"tap": "ResumeButton"}, {"wait": 0.5}, {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
           {"hold": {"until": "hero_arrived", "timeout": 10}}, {"until": "shown:WinPanel", "timeout": 10},
           {"wait": 3})",
    };
    for (const char* step : steps) {
        ASSERT_TRUE(Play(step)) << step << "\n" << Output();
        EXPECT_EQ(Overflowing(), "") << "after " << step;
        if (GetParam() == TextSize::Normal) {
            EXPECT_EQ(SmallButtons(), "") << "after " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextSizeTest,
                         ::testing::Values(TextSize::Small, TextSize::Normal, TextSize::Large),
                         [](const auto& info) {
                             return std::string(Accessibility::TextSizeName(info.param));
                         });

}  // namespace
}  // namespace zr::test

namespace zr::test {
namespace {

// The menus from the keyboard alone: the arrows move a shown ring between buttons, Return
// presses the one it is on, Escape goes back; a popup keeps the ring among its own buttons.
class MenuFocusTest : public ScriptedFlowFixture {
protected:
    void SetUp() override {
        ScriptedFlowFixture::SetUp();
        Boot();
        ASSERT_TRUE(Play(R"({"until": "shown:Home", "timeout": 5}, {"wait": 1})")) << Output();
    }
    static std::string Focused() {
        Button* b = FocusNavigator::focused();
        return b ? b->gameObject()->name() : "(none)";
    }
    static bool RingShown() {
        GameObject* ring = GameObject::Find("FocusRing");
        return ring && ring->activeInHierarchy();
    }
};

TEST_F(MenuFocusTest, ArrowsMoveTheRingReturnPressesAndEscapeGoesBack) {
    EXPECT_FALSE(RingShown()) << "no ring until a key asks for one";
    struct Step {
        const char* key;
        const char* focused;
    } steps[] = {{"DownArrow", "SettingButton"},  // the first key shows the ring on the first button
                 {"DownArrow", "ChaptersButton"},
                 {"RightArrow", "ChallengeButton"},
                 {"LeftArrow", "ChaptersButton"},
                 {"UpArrow", "PlayButton"}};
    for (const Step& s : steps) {
        ASSERT_TRUE(Play(std::string(R"({"key": ")") + s.key + R"("}, {"wait": 0.1})")) << Output();
        EXPECT_EQ(Focused(), s.focused) << "after " << s.key;
        EXPECT_TRUE(RingShown());
    }
    ASSERT_TRUE(Play(R"({"key": "DownArrow"}, {"key": "RightArrow"}, {"key": "Return"},
        {"until": "shown:ChallengeMenu", "timeout": 3}, {"wait": 0.5})"))
        << Output();
    ASSERT_TRUE(Play(R"({"key": "DownArrow"}, {"wait": 0.1})")) << Output();
    ASSERT_NE(FocusNavigator::focused(), nullptr);
    // The screen left behind is hidden: none of its buttons can take the ring.
    for (const char* left : {"PlayButton", "ChaptersButton", "ChallengeButton"}) EXPECT_NE(Focused(), left);
    EXPECT_TRUE(Play(R"({"key": "Escape"}, {"until": "shown:Home", "timeout": 3})")) << Output();
}

}  // namespace
}  // namespace zr::test
