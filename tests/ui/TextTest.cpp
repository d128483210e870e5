// Text: the rich-text tags the game writes, line breaks and wrapping lay out as written, and a
// label sits in its rectangle by its alignment.

#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "ui/UiFixture.h"

namespace zr::test {
namespace {

class TextTest : public UiFixture {};

TextStyle Style(float px, float wrap = 0) {
    TextStyle s;
    s.pixelSize = px;
    s.wrapWidth = wrap;
    return s;
}

std::string LineText(const TextLine& l) {
    std::string s;
    for (const auto& r : l.runs) s += r.text;
    return s;
}

TEST_F(TextTest, ColourTagsColourTheirRunAndRestoreAfter) {
    TextBlock b = TextLayout::Build("You're completed <color=#F05F0C>CHAPTER 3</color> now", Style(24), true);
    ASSERT_EQ(b.lines.size(), 1u);
    const auto& runs = b.lines[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "You're completed ");
    EXPECT_EQ(runs[1].text, "CHAPTER 3");
    EXPECT_EQ(runs[1].color, Color::Hex("#F05F0C"));
    EXPECT_EQ(runs[2].text, " now");
    EXPECT_EQ(runs[2].color, Color::white());
    EXPECT_NEAR(runs[1].x, runs[0].width, 0.5f);  // runs follow one another
    // Alpha in the tag, nested tags, and a closing tag too many.
    TextBlock n =
        TextLayout::Build("<color=#FF000080>a<color=#00FF00>b</color>c</color></color>d", Style(24), true);
    const auto& nr = n.lines[0].runs;
    ASSERT_EQ(nr.size(), 4u);
    EXPECT_FLOAT_EQ(nr[0].color.a, 128.0f / 255.0f);
    EXPECT_EQ(nr[1].color, Color::green());
    EXPECT_EQ(nr[2].color, nr[0].color);
    EXPECT_EQ(nr[3].color, Color::white());
}

TEST_F(TextTest, SizeTagsAndLineBreaksShapeTheLines) {
    TextBlock plain = TextLayout::Build("LEVEL", Style(20), true);
    TextBlock big = TextLayout::Build("<size=40>LEVEL</size>", Style(20), true);
    EXPECT_EQ(big.lines[0].runs[0].pixelSize, 40);
    EXPECT_NEAR(big.height, 2 * plain.height, 2.0f);
    EXPECT_NEAR(big.width, 2 * plain.width, 2.0f);
    TextBlock two = TextLayout::Build("HURRY UP! CHALLENGE\nLEVEL 7", Style(20), true);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(LineText(two.lines[0]), "HURRY UP! CHALLENGE");
    EXPECT_EQ(LineText(two.lines[1]), "LEVEL 7");
    EXPECT_NEAR(two.lines[1].y, two.lines[0].height, 1e-3f);
    EXPECT_EQ(TextLayout::Build("a<br>b", Style(20), true).lines.size(), 2u);
    // Tags are only tags when rich text is on; unknown tags stay as written.
    TextStyle raw = Style(20);
    raw.richText = false;
    EXPECT_EQ(LineText(TextLayout::Build("<size=40>x", raw, true).lines[0]), "<size=40>x");
    EXPECT_EQ(LineText(TextLayout::Build("a <wave>b", Style(20), true).lines[0]), "a <wave>b");
    EXPECT_EQ(TextLayout::StripTags("<color=#1FBD3A>CHAPTER 2</color>"), "CHAPTER 2");
}

TEST_F(TextTest, WrappingBreaksBetweenWordsAtTheWidth) {
    TextBlock one = TextLayout::Build("I'm waiting for more levels!", Style(20), true);
    TextBlock wrapped = TextLayout::Build("I'm waiting for more levels!", Style(20, one.width * 0.6f), true);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    for (const auto& l : wrapped.lines) EXPECT_LE(l.width, one.width * 0.6f + 0.5f);
    EXPECT_EQ(LineText(wrapped.lines[0]) + " " + LineText(wrapped.lines[1]), "I'm waiting for more levels!");
    // A word wider than the width breaks between its letters instead of overflowing.
    TextBlock longWord = TextLayout::Build("a ABCDEFGHIJKLMNOP b", Style(20, 30), true);
    EXPECT_GT(longWord.lines.size(), 3u);
    std::string joined;
    for (const auto& l : longWord.lines) {
        EXPECT_LE(l.width, 30.5f);
        joined += LineText(l);
    }
    EXPECT_EQ(joined, "aABCDEFGHIJKLMNOPb");
}

TEST_F(TextTest, LabelSitsInItsRectangleByItsAlignment) {
    GameObject* go = Element("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 100});
    auto* t = go->AddComponent<Text>();
    t->text = "HI";
    t->fontSize = 40;
    t->color = Color::white();
    // Rectangle: x 10..190, y 50..150 (screen, y down).
    auto inkColumns = [&](int y0, int y1) {
        auto shot = Shot();
        int minX = 999, maxX = -1, minY = 999, maxY = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 200; ++x)
                if (shot->GetPixel(x, y).r > 0.5f)
                    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                    maxY = std::max(maxY, y);
        return std::array<int, 4>{minX, maxX, minY, maxY};
    };
    t->alignment = TextAnchor::UpperLeft;
    auto ul = inkColumns(0, 200);
    EXPECT_LE(ul[0], 16);
    EXPECT_LE(ul[2], 62);
    t->alignment = TextAnchor::LowerRight;
    auto lr = inkColumns(0, 200);
    EXPECT_GE(lr[1], 184);
    EXPECT_GE(lr[3], ul[3] + 40);  // moved down by most of the rectangle's spare height
    t->alignment = TextAnchor::MiddleCenter;
    auto mc = inkColumns(0, 200);
    EXPECT_NEAR((mc[0] + mc[1]) / 2.0, 100, 3);
}

TEST_F(TextTest, ScalingPanelStretchesItsTextUntilTheScaleHolds) {
    RenderSystem::Install();
    RenderSystem::SetMode(RenderSystem::Mode::EveryFrame);
    GameObject* panel =
        Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 60});
    GameObject* go = Element("Label", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = go->AddComponent<Text>();
    t->text = "LEVEL 7";
    t->fontSize = 20;
    Frame();
    auto size = [&] { return t->lastBlock().lines.at(0).runs.at(0).pixelSize; };
    EXPECT_EQ(size(), 20);
    // Scaling in: a new scale every frame keeps the old layout, stretched.
    for (float s : {1.1f, 1.2f, 1.3f, 1.4f, 1.5f}) {
        panel->transform()->setLocalScale({s, s, 1});
        Frame();
        EXPECT_EQ(size(), 20);
    }
    // Held: laid out again at the size it now shows.
    Frame();
    EXPECT_EQ(size(), 30);
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
}

TEST_F(TextTest, BestFitShrinksBeforeItWrapsAndNeverOverflows) {
    GameObject* go = Element("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30});
    auto* t = go->AddComponent<Text>();
    t->text = "TELEPORT";
    t->fontSize = 40;
    t->wrap = false;
    t->bestFit = true;
    Shot();
    EXPECT_LE(t->lastBlock().width, 100.5f);
    EXPECT_LE(t->lastBlock().height, 30.5f);
    EXPECT_GT(t->lastBlock().width, 50.0f);

    // German labels in a button-sized box: each long word shrinks and stays whole on one line.
    go->GetComponent<RectTransform>()->setSizeDelta({150, 56});
    t->fontSize = 34;
    t->minSize = 14;
    t->wrap = true;
    auto fits = [&](float w, float h) {
        const TextBlock& b = t->lastBlock();
        return b.width <= w + 0.5f && b.height <= h + 0.5f;
    };
    for (const char* word : {"Weiterspielen", "Bestenliste", "Herausforderung", "Kapitelauswahl"}) {
        t->text = word;
        Shot();
        ASSERT_EQ(t->lastBlock().lines.size(), 1u) << word;
        EXPECT_EQ(LineText(t->lastBlock().lines[0]), word);
        EXPECT_TRUE(fits(150, 56)) << word;
        EXPECT_GE(t->lastBlock().lines[0].runs[0].pixelSize, 14) << word;
    }
    EXPECT_LT(t->lastBlock().lines[0].runs[0].pixelSize, 34);  // "Kapitelauswahl" had to shrink
    // Too long for one line even at the smallest size: at minSize it wraps, between words first.
    t->text = "Herausforderung annehmen";
    go->GetComponent<RectTransform>()->setSizeDelta({110, 60});
    Shot();
    const TextBlock& b = t->lastBlock();
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(b.lines[0].runs[0].pixelSize, 14);
    EXPECT_EQ(LineText(b.lines[1]), "annehmen");
    EXPECT_TRUE(fits(110, 60));
    // Narrower still, the word itself breaks rather than sticking out of the box.
    go->GetComponent<RectTransform>()->setSizeDelta({60, 90});
    Shot();
    EXPECT_GT(t->lastBlock().lines.size(), 2u);
    EXPECT_LE(t->lastBlock().width, 60.5f);
}

TEST_F(TextTest, ShownTextLaysOutAgainWhenTheLanguageChanges) {
    GameObject* go = Element("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 80});
    auto* t = go->AddComponent<Text>();
    t->text = "안녕하세요 여러분";
    t->fontSize = 20;
    Fonts::SetLanguage("zh");
    Shot();
    const std::string first = LineText(t->lastBlock().lines.at(0));
    Fonts::SetLanguage("ko");
    Shot();
    EXPECT_EQ(LineText(t->lastBlock().lines.at(0)), "안녕하세요");
    EXPECT_NE(first, "안녕하세요");
    // A text of its own language keeps its rules whatever the game's language.
    t->language = "ko";
    Fonts::SetLanguage("en");
    Shot();
    EXPECT_EQ(LineText(t->lastBlock().lines.at(0)), "안녕하세요");
}

}  // namespace
}  // namespace zr::test
