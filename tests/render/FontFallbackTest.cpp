// Font fallback: characters Lato lacks are drawn from the CJK face, the runs split where the face
// changes, and that face is opened only once a text needs it.

#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"
#include "support/ProblemLog.h"

namespace zr::test {
namespace {

class FontFallbackTest : public ::testing::Test {
protected:
    void SetUp() override { Fonts::Clear(); }
    void TearDown() override {
        Fonts::SetFallbackDirectory("/usr/share/fonts/opentype/noto");
        Fonts::SetLanguage("en");
        Fonts::Clear();
    }
    static TextBlock Build(const std::string& text, bool measureOnly = true) {
        TextStyle s;
        s.pixelSize = 24;
        s.font = FontStyle::Bold;
        return TextLayout::Build(text, s, measureOnly);
    }
    // Inked texels of the block's texture between x0 and x1.
    static int Ink(const TextBlock& b, float x0, float x1) {
        int n = 0;
        for (int y = 0; y < b.texture->height(); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1) && x < b.texture->width(); ++x)
                if ((b.texture->texel(x, y) >> 24) > 128) ++n;
        return n;
    }
};

TEST_F(FontFallbackTest, CjkCharactersTakeTheFallbackFaceAndSplitTheRun) {
    // English and German never open the CJK face.
    Build("CONTINUE? Weiterspielen, Größe");
    EXPECT_FALSE(Fonts::IsOpen(FontFace::Cjk));

    struct Case {
        const char* text;
        std::vector<std::pair<std::string, FontFace>> runs;
    };
    const Case cases[] = {
        {"LEVEL 3 关卡", {{"LEVEL 3 ", FontFace::Latin}, {"关卡", FontFace::Cjk}}},
        // Fullwidth punctuation is the CJK face's; ASCII digits stay Lato's.
        {"第12关：开始！", {{"第", FontFace::Cjk}, {"12", FontFace::Latin}, {"关：开始！", FontFace::Cjk}}},
        {"ステージ 5", {{"ステージ", FontFace::Cjk}, {" 5", FontFace::Latin}}},
        {"레벨 선택", {{"레벨", FontFace::Cjk}, {" ", FontFace::Latin}, {"선택", FontFace::Cjk}}},
    };
    for (const auto& c : cases) {
        TextBlock b = Build(c.text);
        ASSERT_EQ(b.lines.size(), 1u) << c.text;
        std::vector<std::pair<std::string, FontFace>> got;
        for (const auto& r : b.lines[0].runs) got.emplace_back(r.text, r.face);
        EXPECT_EQ(got, c.runs) << c.text;
        for (size_t i = 1; i < b.lines[0].runs.size(); ++i) {
            const auto& prev = b.lines[0].runs[i - 1];
            EXPECT_NEAR(b.lines[0].runs[i].x, prev.x + prev.width, 0.01f) << c.text;
        }
    }
    EXPECT_TRUE(Fonts::IsOpen(FontFace::Cjk));

    // Both faces draw: ink under the Latin run and under the CJK run.
    TextBlock drawn = Build("GO 开始", false);
    ASSERT_TRUE(drawn.texture);
    const auto& runs = drawn.lines[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_GT(Ink(drawn, runs[0].x, runs[0].x + runs[0].width), 20);
    EXPECT_GT(Ink(drawn, runs[1].x, runs[1].x + runs[1].width), 40);
}

TEST_F(FontFallbackTest, MissingCjkFontIsLoggedOnceAndLatinStillDraws) {
    ProblemLog log;
    Fonts::SetFallbackDirectory("/nonexistent-fonts");
    TextBlock a = Build("GO 开始", false);
    TextBlock b = Build("再来 OK", false);
    int lines = 0;
    for (const auto& l : log.lines) lines += l.find("RENDER: cannot open the CJK font") != std::string::npos;
    EXPECT_EQ(lines, 1);
    ASSERT_TRUE(a.texture);
    EXPECT_GT(Ink(a, 0, a.lines[0].runs[0].width), 20);
    EXPECT_FALSE(Fonts::IsOpen(FontFace::Cjk));
}

}  // namespace
}  // namespace zr::test
