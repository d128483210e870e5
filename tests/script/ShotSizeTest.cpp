// The shot action at another screen size: the picture has that size and the screen goes back to
// its own size afterwards; a bad size is refused with a line naming it.

#include <gmock/gmock.h>

#include <cairo.h>

#include <filesystem>

#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/script/ScriptRunner.h"
#include "support/SceneFixture.h"

using namespace zr;
using ::testing::HasSubstr;

namespace {

// Takes screenshots through the script runner and reads the PNG files back to learn their real
// size. The set-up fixes the screen at 540 by 960 before the renderer is installed, which gives
// the tests a known size to return to. Pictures go to a temporary folder that the runner is told
// about before it runs.
class ShotSizeTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Screen::SetSize(540, 960);
        RenderSystem::Install();
        RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
        runner.setPrint(false);
        runner.shotsDir = Paths::MakeTempDir("zipline-shots");
    }
    // Measures the written file, not what the runner reports. For a file that cannot be read,
    // cairo returns an error surface whose size is 0 by 0, so a missing picture fails the
    // comparison.
    static std::pair<int, int> PngSize(const std::string& path) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        std::pair<int, int> size{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
        cairo_surface_destroy(s);
        return size;
    }
    ScriptRunner runner;
};

TEST_F(ShotSizeTest, APictureCanBeTakenAtAnotherScreenSize) {
    nlohmann::json j = nlohmann::json::parse(
        R"({"actions": [{"shot": "own"}, {"shot": {"name": "big", "size": [1080, 1920]}}]})");
    ASSERT_TRUE(runner.Run(j)) << runner.output();
    EXPECT_EQ(PngSize(runner.shotsDir + "/own.png"), std::make_pair(540, 960));
    EXPECT_EQ(PngSize(runner.shotsDir + "/big.png"), std::make_pair(1080, 1920));
    // Checked after the 1080 by 1920 shot, so a size left behind by it would show here.
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);

    // A zero width, a size that is no pair of numbers, and a name that would lead out of the
    // pictures folder.
    for (const char* bad : {R"({"actions": [{"shot": {"name": "x", "size": [0, 960]}}]})",
                            R"({"actions": [{"shot": {"name": "x", "size": "large"}}]})",
                            R"({"actions": [{"shot": {"name": "../x"}}]})"}) {
        runner = ScriptRunner();
        // The replaced runner is back at its defaults, so printing has to be turned off again.
        runner.setPrint(false);
        EXPECT_FALSE(runner.Run(nlohmann::json::parse(bad))) << bad;
        EXPECT_THAT(runner.output(), HasSubstr("expected")) << bad;
    }
}

}  // namespace
