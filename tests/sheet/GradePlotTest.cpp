// The grade plot as a content author runs it: `zipline --grade-plot CSV FILE` on a table of the
// solver's shape. A malformed table is refused whole with the line at fault; a good one is drawn.

#include <cairo.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "support/GameProcess.h"
#include "tools/GradePlot.h"

namespace zr::test {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the real game process on small CSV tables and judges it from outside: exit status, printed
// text and the picture it leaves. The fixture gives each test a temporary folder, Table() writes
// the input there and RunGame() draws from it. Pixels() then reads a PNG back and counts the dots
// of one colour, so a drawing can be tested without a stored reference image. The header and sizes
// come from GradePlot itself, so those checks follow the tool when it changes.
const std::string kHeader = GradePlot::kHeader;
// Five rows of eleven fields, four of Normal and one of Time, which is where the later counts of 5
// and 4 levels and the two panels come from. The seventh field of level 13 and the last field of
// the Time row are empty and must still be accepted.
const std::string kRows =
    "Normal,1,1,3,0,0.95,1,1,2.5,1,1\n"
    "Normal,2,1,3,0,0.40,2,0,6.1,1,1\n"
    "Normal,13,0,0,4,0,,0,30,1,0\n"
    "Normal,14,0,0,2,0,-1,0,30,1,1\n"  // the solver writes -1 where no win was found
    "Time,1,1,2,1,0.125,3,0,12.75,0,\n";

class GradePlotTest : public ::testing::Test {
protected:
    void SetUp() override { dir = Paths::MakeTempDir("zipline-grades-test"); }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Table(const std::string& text) {
        std::string path = dir + "/grades.csv";
        // Binary mode keeps "\r\n" and control bytes as given. The temporary stream closes at the
        // end of this statement, so the text is on disk before the path is returned. Each call
        // overwrites the same file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    std::string dir;
};

// How many pixels of the picture are close to the colour.
int Pixels(const std::string& png, const char* hex) {
    Color c = Color::Hex(hex);
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    int n = 0;
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
        // Rows are stepped by the stride, as cairo may pad a row beyond width times four bytes.
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
            auto near = [&](int shift, float v) {
                // Each pixel is one 32-bit word with red at bit 16, green at 8 and blue at 0. A
                // channel may be off by up to 11 to allow for smoothed edges: for #F05F0C red is
                // 240, so 229 to 251 passes.
                return std::abs(static_cast<int>((row[x] >> shift) & 255) - std::lround(v * 255)) < 12;
            };
            n += near(16, c.r) && near(8, c.g) && near(0, c.b);
        }
    }
    cairo_surface_destroy(s);
    return n;
}

TEST_F(GradePlotTest, AMalformedTableIsRefusedWithTheLineAtFault) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::string h = kHeader + "\n";
    const Case cases[] = {
        {"empty file", "", "the table is empty"},
        {"header only", h, "a header and no rows"},
        {"another header", "family,level,solved\nNormal,1,1\n",
         "line 1: the header must be family,level,solved,stars"},
        {"a short row", h + "Normal,1,1,3,0,0.9,1,0,2\n", "line 2: has 9 fields, not 11"},
        {"an unknown family", h + "Hard,1,1,3,0,0.9,1,0,2,1,1\n", "line 2: family \"Hard\" is not Normal"},
        {"level 0", h + "Normal,0,1,3,0,0.9,1,0,2,1,1\n",
         "line 2: level \"0\" is not a level of the family (1 to 120)"},
        {"a level past the family", h + "Time,76,1,3,0,0.9,1,0,2,1,1\n", "(1 to 75)"},
        {"a share above 1", h + "Normal,1,1,3,0,1.5,1,0,2,1,1\n",
         "win_share \"1.5\" is not a share from 0 to 1"},
        {"a share that is no number", h + "Normal,1,1,3,0,nan,1,0,2,1,1\n", "win_share \"nan\""},
        {"four stars", h + "Normal,1,1,4,0,0.9,1,0,2,1,1\n", "stars \"4\" is not 0 to 3"},
        {"a flag of 2", h + "Normal,1,2,3,0,0.9,1,0,2,1,1\n", "solved \"2\" is not 0 or 1"},
        {"negative seconds", h + "Normal,1,1,3,0,0.9,1,0,-2,1,1\n", "seconds \"-2\""},
        {"a level twice", h + "Normal,1,1,3,0,0.9,1,0,2,1,1\nNormal,1,1,3,0,0.9,1,0,2,1,1\n",
         "line 3: Normal 1 is already on line 2"},
        {"a control byte", h + "Normal,1,1,3,0,0.9\x01,1,0,2,1,1\n", "win_share \"0.9?\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = dir + "/plot.png";
        Ran r = RunGame("--headless --grade-plot '" + Table(c.text) + "' '" + out + "'");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("GRADES: "));
        EXPECT_THAT(r.output, HasSubstr(c.reason));
        // All cases share this output path, so a picture left by one would also fail the cases
        // after it.
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(GradePlotTest, AGoodTableIsDrawnOnePanelPerFamilyWithItsTrivialLevelsMarked) {
    const std::string png = dir + "/plot.png";
    // The header ends in "\r\n" and the rows in "\n", so both line endings are read in one table.
    Ran r = RunGame("--headless --grade-plot '" + Table(kHeader + "\r\n" + kRows) + "' '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("plotted 5 levels"));
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(s), GradePlot::kWidth);
    EXPECT_EQ(cairo_image_surface_get_height(s), 2 * GradePlot::kPanelHeight);
    cairo_surface_destroy(s);
    EXPECT_GT(Pixels(png, "#F05F0C"), 200);  // the difficulty line and dots

    // One family: one panel. Its trivial level is marked in the danger colour, beyond the legend's.
    auto danger = [&](const std::string& rows) {
        const std::string one = dir + "/normal.png";
        Ran n = RunGame("--headless --grade-plot '" + Table(kHeader + "\n" + rows) + "' '" + one +
                        "' --family Normal");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns a count.
        EXPECT_EQ(n.status, 0) << n.output;
        EXPECT_THAT(n.output, HasSubstr("plotted 4 levels"));
        cairo_surface_t* single = cairo_image_surface_create_from_png(one.c_str());
        EXPECT_EQ(cairo_image_surface_get_height(single), GradePlot::kPanelHeight);
        cairo_surface_destroy(single);
        return Pixels(one, "#E53935");
    };
    std::string plain = kRows;
    // Turns the eighth field of Normal 1 from 1 to 0, so no Normal level is marked as trivial. The
    // pattern is nine characters long and must stay in step with kRows, or find() fails and
    // replace() throws.
    plain.replace(plain.find("0.95,1,1,"), 9, "0.95,1,0,");
    // Both pictures carry the legend's own danger colour, so only the difference between them
    // shows the mark on the level.
    EXPECT_GT(danger(kRows), danger(plain) + 30);

    const std::string svg = dir + "/plot.svg";
    r = RunGame("--headless --grade-plot '" + Table(kHeader + "\n" + kRows) + "' '" + svg + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string text;
    ASSERT_TRUE(Files::Read(svg, text));
    EXPECT_THAT(text, HasSubstr("<svg"));
    // The closing quote is left out so that a unit may follow the number.
    EXPECT_THAT(text, HasSubstr("width=\"1200"));

    r = RunGame("--headless --grade-plot '" + Table(kHeader + "\n" + kRows) + "' '" + dir + "/plot.gif'");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.output, HasSubstr("must end in .svg or .png"));
    // The table is good here; the refusal comes from asking for a family it has no row of.
    r = RunGame("--headless --grade-plot '" + Table(kHeader + "\n" + kRows) + "' '" + dir +
                "/x.png' --family Limit");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.output, HasSubstr("the table has no row of Limit"));
}

}  // namespace
}  // namespace zr::test
