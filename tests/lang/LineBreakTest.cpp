// Line breaking by the Unicode rules in each language the game speaks: which lines come out of a
// sample at a fixed width.

#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

namespace zr::test {
namespace {

class LineBreakTest : public ::testing::Test {
protected:
    void TearDown() override { Fonts::SetLanguage("en"); }
    static std::vector<std::string> Lines(const std::string& text, float px, float wrap,
                                          bool breakWords = true) {
        TextStyle s;
        s.pixelSize = px;
        s.wrapWidth = wrap;
        s.breakWords = breakWords;
        std::vector<std::string> out;
        for (const auto& l : TextLayout::Build(text, s, true).lines) {
            std::string t;
            for (const auto& r : l.runs) t += r.text;
            out.push_back(t);
        }
        return out;
    }
    static float Width(const std::string& text, float px) {
        TextStyle s;
        s.pixelSize = px;
        return TextLayout::Build(text, s, true).width;
    }
    using V = std::vector<std::string>;
};

TEST_F(LineBreakTest, ChineseAndJapaneseBreakBetweenCharactersButNotBeforeClosingMarksOrSmallKana) {
    // An ideograph is one em wide; the widths are in whole characters plus a half.
    const float em = Width("中", 20);
    ASSERT_GT(em, 15.0f);
    struct Case {
        const char* lang;
        const char* text;
        float chars;
        V lines;
    };
    const Case cases[] = {
        // "！" and "。" never begin a line: the character before them goes along.
        {"zh", "恭喜过关！你救出了所有人。", 4.5f, V{"恭喜过", "关！你救", "出了所有", "人。"}},
        // An opening bracket stays with what follows it, a closing one with what it follows.
        {"zh", "点击「继续」开始", 3.5f, V{"点击", "「继", "续」开", "始"}},
        // A small kana and the prolonged sound mark stay with the kana before them.
        {"ja", "ちょっと待ってください", 3.5f, V{"ちょっ", "と待っ", "てくだ", "さい"}},
        {"ja", "ゲームオーバー", 2.5f, V{"ゲー", "ム", "オー", "バー"}},
    };
    for (const auto& c : cases) {
        Fonts::SetLanguage(c.lang);
        EXPECT_EQ(Lines(c.text, 20, em * c.chars), c.lines) << c.text;
    }
}

TEST_F(LineBreakTest, GermanBreaksAtSpacesAndAfterHyphens) {
    Fonts::SetLanguage("de");
    const std::string text = "Neue Herausforderung: die Kapitel-Auswahl öffnen";
    // As wide as the longest word: the compound breaks after its hyphen.
    float w = Width("Herausforderung:", 24) + 2;
    EXPECT_EQ(Lines(text, 24, w), (V{"Neue", "Herausforderung:", "die Kapitel-", "Auswahl öffnen"}));
    // Narrower than "Herausforderung:" the word itself breaks, and nothing is wider than the line.
    w = Width("Herausforderung", 24) - 4;
    for (const auto& l : Lines(text, 24, w)) EXPECT_LE(Width(l, 24), w + 0.5f) << l;
}

TEST_F(LineBreakTest, KoreanBreaksOnlyBetweenWords) {
    const std::string text = "안녕하세요 여러분, 모든 레벨을 클리어했습니다!";
    const float em = Width("한", 20);
    Fonts::SetLanguage("ko");
    V lines = Lines(text, 20, em * 8);
    EXPECT_EQ(lines, (V{"안녕하세요", "여러분, 모든", "레벨을", "클리어했습니다!"}));
    // A word longer than the line still breaks, at a character.
    EXPECT_EQ(Lines("클리어했습니다", 20, em * 4.5f), (V{"클리어했", "습니다"}));
    // Without the Korean tailoring Hangul breaks between syllables like ideographs.
    Fonts::SetLanguage("zh");
    EXPECT_EQ(Lines(text, 20, em * 8)[0], "안녕하세요 여러");
}

TEST_F(LineBreakTest, AWordLongerThanTheLineBreaksBetweenCharactersRatherThanOverflowing) {
    const float w = Width("Kapitel", 24) + 1;
    V lines = Lines("Kapitelauswahl", 24, w);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(Width(l, 24), w + 0.5f) << l;
        joined += l;
    }
    EXPECT_EQ(joined, "Kapitelauswahl");
    EXPECT_EQ(lines[0], "Kapitel");
    // A combining accent stays on its letter: "e" + U+0301 is never split.
    const std::string accented =
        "e\xCC\x81"
        "e\xCC\x81"
        "e\xCC\x81"
        "e\xCC\x81";
    for (const auto& l : Lines(accented, 24, Width("e", 24) + 1)) EXPECT_EQ(l, "e\xCC\x81");
    // With word breaking off the word stands alone, wider than the line.
    EXPECT_EQ(Lines("a Kapitelauswahl b", 24, w, false), (V{"a", "Kapitelauswahl", "b"}));
    // Malformed UTF-8 lays out as replacement characters, never past the text's end.
    V bad = Lines(std::string("ab\xE4\xB8") + "\xFF" + "cd", 24, 0);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0],
              "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "cd");
}

}  // namespace
}  // namespace zr::test
