// The contact sheet as a content author makes it: `zipline --sheet FAMILY CHAPTER FILE.png` run as a
// process, and the picture it writes read back pixel by pixel.

#include <cairo.h>
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "support/GameProcess.h"
#include "tools/ContactSheet.h"

namespace zr::test {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A PNG read back; pixels as 0..255 channels.
struct Png {
    // Cairo returns an error surface instead of null when the file is missing or broken. Check
    // ok() before reading pixels, because such a surface has no pixel data.
    explicit Png(const std::string& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(s); }
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    // Steps down by the stride in bytes, since cairo may pad its rows, and then across in 32-bit
    // pixels. There is no range check: x and y must lie inside the picture.
    uint32_t at(int x, int y) const {
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    // Compares red, green and blue from bits 16, 8 and 0 and ignores alpha. The colour's parts run
    // from 0 to 1: 0.5 becomes 128, so with the default tolerance channel values from 104 to 152
    // match.
    bool Near(int x, int y, Color c, int tolerance = 24) const {
        uint32_t p = at(x, y);
        auto ch = [&](int shift, float v) {
            return std::abs(static_cast<int>((p >> shift) & 255) - std::lround(v * 255)) <= tolerance;
        };
        return ch(16, c.r) && ch(8, c.g) && ch(0, c.b);
    }
    cairo_surface_t* s;
};

class ContactSheetTest : public ::testing::Test {
protected:
    void SetUp() override { dir = Paths::MakeTempDir("zipline-sheet-test"); }
    void TearDown() override {
        // The error code overload keeps a failed clean-up from throwing out of the tear-down.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

// The picture of level N of the chapter (0-based cell) maps world units at the design framing: the
// view is 19.2 units tall and centred on the origin.
Vector2 SheetPixel(int cell, Vector2 world) {
    // Pixels per world unit. World y points up and picture y points down, so y is subtracted: the
    // origin lands in the middle of the cell, and y = 9.6, half the view, lands on its top edge.
    float ppu = ContactSheet::kCellHeight / 19.2f;
    Vector2 o = ContactSheet::CellOrigin(cell);
    return {o.x + ContactSheet::kCellWidth / 2.0f + world.x * ppu,
            o.y + ContactSheet::kCellHeight / 2.0f - world.y * ppu};
}

TEST_F(ContactSheetTest, AChapterSheetHasEveryLevelPicturedWithItsSolutionsPath) {
    const std::string out = dir + "/normal-1.png";
    Ran r = RunGame("--headless --sheet Normal 1 '" + out + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    Png png(out);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), ContactSheet::Width());
    EXPECT_EQ(png.height(), ContactSheet::Height());

    // Each cell shows a scene: many different colours, not a flat placeholder.
    for (int cell = 0; cell < ContactSheet::kLevels; ++cell) {
        SCOPED_TRACE("level " + std::to_string(cell + 1));
        Vector2 o = ContactSheet::CellOrigin(cell);
        std::set<uint32_t> colours;
        // Samples a pixel every 8 in both directions, which is enough to tell a drawn scene from a
        // flat fill without reading the whole cell.
        for (int y = 0; y < ContactSheet::kCellHeight; y += 8)
            for (int x = 0; x < ContactSheet::kCellWidth; x += 8)
                colours.insert(png.at(static_cast<int>(o.x) + x, static_cast<int>(o.y) + y));
        EXPECT_GT(colours.size(), 40u);
    }

    // Every point a solution drags through (given as coordinates) carries the path's colour.
    int checked = 0;
    // Levels count from 1 and cells from 0, hence the level - 1 below.
    for (int level = 1; level <= ContactSheet::kLevels; ++level) {
        std::string text;
        ASSERT_TRUE(Files::Read(std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/NormalRemote1/Level " +
                                    std::to_string(level) + ".solution.json",
                                text));
        const nlohmann::json solution = nlohmann::json::parse(text);
        for (const auto& action : solution["actions"]) {
            if (!action.contains("drag")) continue;
            for (const auto& p : action["drag"]) {
                // Named points are strings without coordinates, so there is no place in the
                // picture to look up.
                if (!p.is_array()) continue;
                Vector2 px = SheetPixel(level - 1, {p[0].get<float>(), p[1].get<float>()});
                SCOPED_TRACE("level " + std::to_string(level) + " point " + p.dump());
                bool found = false;
                // Looks at the 5 by 5 pixels around the computed one. Cutting the position down to
                // whole pixels and the soft edge of a drawn line can each move the best match a
                // little.
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx)
                        found = png.Near(static_cast<int>(px.x) + dx, static_cast<int>(px.y) + dy,
                                         ContactSheet::kPathColor);
                EXPECT_TRUE(found);
                ++checked;
            }
            break;  // the first drag: the one pictured in this family's single view
        }
    }
    // Without this the test would also pass if the solutions held no coordinates and the loop
    // checked nothing.
    EXPECT_GT(checked, 5);
}

TEST_F(ContactSheetTest, MissingLevelsLeaveTheirCellsEmptyAndAnEmptyBlockIsRefused) {
    // The rounds family ships six levels: its first block of twelve is half filled.
    const std::string out = dir + "/challenge-1.png";
    Ran r = RunGame("--headless --sheet Challenge 1 '" + out + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    Png png(out);
    ASSERT_TRUE(png.ok());
    for (int cell = 0; cell < ContactSheet::kLevels; ++cell) {
        Vector2 o = ContactSheet::CellOrigin(cell);
        std::set<uint32_t> colours;
        for (int y = 0; y < ContactSheet::kCellHeight; y += 8)
            for (int x = 0; x < ContactSheet::kCellWidth; x += 8)
                colours.insert(png.at(static_cast<int>(o.x) + x, static_cast<int>(o.y) + y));
        bool shipped = fs::exists(std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/ChallengeRemote1/Level " +
                                  std::to_string(cell + 1) + ".json");
        // Works in both directions: a shipped level must have a picture, and a missing one must
        // leave its cell nearly plain. Asking the file system keeps this right when more levels
        // are added.
        EXPECT_EQ(colours.size() > 40u, shipped) << "level " << cell + 1;
    }

    // A block of twelve with no level shipped yet: the families fill up as content lands, so look
    // for one rather than name it.
    struct Family {
        const char* name;
        const char* folder;
        int chapters;
    };
    const Family families[] = {{"Challenge", "ChallengeRemote1", 3},
                               {"Time", "TimeRemote1", 7},
                               {"Limit", "LimitRemote1", 5},
                               {"Normal", "NormalRemote1", 10}};
    for (const Family& f : families) {
        for (int chapter = 1; chapter <= f.chapters; ++chapter) {
            // Chapters are blocks of twelve: chapter 2 starts at 12 * 1 + 1 = 13 and ends at 24.
            const int first = 12 * (chapter - 1) + 1;
            bool none = true;
            // Stops at the first level file found, as one is enough to rule the block out.
            for (int level = first; level < first + 12 && none; ++level)
                none = !fs::exists(std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/" + f.folder +
                                   "/Level " + std::to_string(level) + ".json");
            if (!none) continue;
            Ran empty = RunGame("--headless --sheet " + std::string(f.name) + " " + std::to_string(chapter) +
                                " '" + dir + "/none.png'");
            // A well-formed request with nothing to show ends with status 1; the malformed ones in
            // the next test end with 2.
            EXPECT_EQ(empty.status, 1);
            EXPECT_THAT(empty.output, HasSubstr("SHEET: " + std::string(f.name) + " has no level from " +
                                                std::to_string(first) + " to " + std::to_string(first + 11)));
            EXPECT_FALSE(fs::exists(dir + "/none.png"));
            // One empty block is enough. The skip below is reached only when the search finds
            // none.
            return;
        }
    }
    GTEST_SKIP() << "every block of every family has a level: no empty block left to refuse";
}

TEST_F(ContactSheetTest, AMalformedRequestIsRefusedBeforeAnythingRuns) {
    struct Case {
        std::string args;
        const char* message;
    };
    // Covers a missing value, an option standing where the third value belongs, an unknown family,
    // chapters just outside the range at both ends, and a number with a letter behind it, which
    // must not be read as 1.
    for (const Case& c : {
             Case{"--sheet Normal 1", "--sheet needs 3 values"},
             Case{"--sheet Normal 1 --headless", "--sheet needs 3 values"},
             Case{"--sheet Hard 1 x.png", "FAMILY one of Normal, Challenge, Time, Limit"},
             Case{"--sheet Normal 11 x.png", "Normal has chapters 1 to 10, not 11"},
             Case{"--sheet Time 0 x.png", "Time has chapters 1 to 7, not 0"},
             Case{"--sheet Normal 1x x.png", "not 1x"},
         }) {
        SCOPED_TRACE(c.args);
        Ran r = RunGame("--headless " + c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace zr::test
