// Headless pictures: a test scene built from data, captured with the software renderer, has
// the expected colours at probe points; captures of other sizes and PNG files work; the
// renderer's sandbox scene loads and draws without a complaint.

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "render/RenderFixture.h"

namespace zr::test {
namespace {

// Loads scenes from JSON files into the world, draws them without a window and compares pixels,
// sizes and log lines with what is expected. Each entry of a file's "objects" list becomes one
// root object; the first failure returns false and leaves the roots added before it in the world.
// Tests load first, run frames where they need them, and then capture. Probe positions are pixels
// of the 540 x 960 screen set up by the fixture, so they have to be scaled for captures of another
// size.
bool LoadScene(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) return false;
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // turns into a plain false.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object() || !j["objects"].is_array()) return false;
    for (const Json& node : j["objects"]) {
        LoadContext ctx(path);
        auto go = PrefabLoader::Build(node, ctx);
        if (!go) return false;
        World::AddRoot(std::move(go));
    }
    return true;
}

class ScreenshotTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // This has to follow the base SetUp, which sets the screen to 200 x 200.
        Screen::SetSize(540, 960);
    }
};

TEST_F(ScreenshotTest, TestSceneHasTheExpectedPixelsAtProbePoints) {
    ASSERT_TRUE(LoadScene(std::string(ZIPLINE_SOURCE_DIR) + "/tests/render/fixtures/probe_scene.json"));
    Frames(2);
    auto shot = Shot();
    ASSERT_EQ(shot->width(), 540);
    ASSERT_EQ(shot->height(), 960);
    const Color sky = Color::Hex("#7EC8F2");
    // Positions follow from 50 px per unit around the centre (270, 480): 5 units down is row 480 +
    // 250 = 730.
    struct Probe {
        const char* what;
        int x, y;
        Color expected;
    } probes[] = {
        {"open sky", 30, 500, sky},
        {"wood block centre (2 units = 100 px)", 270, 480, Color::Hex("#C98B4E")},
        {"block outline", 221, 480, Color::Hex("#1E2230")},
        {"beam, 5 units below the centre", 270, 730, Color::Hex("#E53935")},
        {"sky under the filter: half dark", 30, 120, {sky.r * 0.5f, sky.g * 0.5f, sky.b * 0.5f, 1}},
        {"badge on the canvas over the filter", 70, 70, Color::Hex("#2EAD5B")},
        {"sprite lifted to UI 101 above the filter", 270 + 150, 480 - 250, Color::Hex("#FFC928")},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(shot->GetPixel(p.x, p.y), p.expected, 0.02f)) << p.what;
    // The caption's rich text: ink and the accent colour both appear in its box.
    int ink = 0, accent = 0;
    for (int y = 960 - 120; y < 960 - 40; ++y)
        for (int x = 70; x < 470; ++x) {
            Color c = shot->GetPixel(x, y);
            // A match converts to true and adds 1, so both sums are pixel counts.
            ink += Near(c, Color::Hex("#1E2230"), 0.05f);
            accent += Near(c, Color::Hex("#F05F0C"), 0.05f);
        }
    EXPECT_GT(ink, 400);
    EXPECT_GT(accent, 400);
}

TEST_F(ScreenshotTest, CaptureOfAnotherSizeRestoresTheScreen) {
    ASSERT_TRUE(LoadScene(std::string(ZIPLINE_SOURCE_DIR) + "/tests/render/fixtures/probe_scene.json"));
    auto big = RenderSystem::Capture(1080, 1920);
    EXPECT_EQ(big->width(), 1080);
    // Twice the size doubles every position: the block's centre moves from (270, 480) to here, and
    // the badge from (70, 70) to (140, 140).
    EXPECT_TRUE(Near(big->GetPixel(540, 960), Color::Hex("#C98B4E")));
    EXPECT_TRUE(Near(big->GetPixel(140, 140), Color::Hex("#2EAD5B")));  // the UI scales with the screen
    EXPECT_EQ(Screen::width(), 540);
    std::string png = Paths::MakeTempDir("zr-shot") + "/shot.png";
    ASSERT_TRUE(RenderSystem::CaptureToFile(png, 270, 480));
    // Reading the file back proves that it is a complete PNG; the surface belongs to the caller
    // and is destroyed below.
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 270);
    EXPECT_EQ(cairo_image_surface_get_height(s), 480);
    cairo_surface_destroy(s);
    LogCapture log;
    EXPECT_FALSE(RenderSystem::CaptureToFile("/no/such/folder/shot.png"));
    EXPECT_TRUE(log.contains("RENDER: cannot write"));
}

TEST_F(ScreenshotTest, SandboxScenesLoadAndDrawCleanly) {
    for (const char* scene : {"scenes/ui_sandbox.json", "scenes/render_sandbox.json"}) {
        // Emptying the world first keeps the previous scene out of this one's picture and log.
        FrameLoop::ResetWorld();
        LogCapture log;
        ASSERT_TRUE(LoadScene(Paths::Asset(scene))) << scene;
        Frames(2);
        Shot();
        EXPECT_FALSE(log.contains("LOAD:")) << scene << ": " << log.text();
        EXPECT_FALSE(log.contains("RENDER:")) << scene << ": " << log.text();
    }
    // The field scene (loaded last) more closely.
    Frames(1);
    auto shot = Shot();
    // The figures describe the latest drawing, so the capture has to come before this line.
    EXPECT_GT(RenderSystem::lastStats().renderers, 20);
    // The HUD title is ink on the sky.
    int ink = 0;
    for (int y = 22; y < 78; ++y)
        for (int x = 180; x < 360; ++x) ink += Near(shot->GetPixel(x, y), Color::Hex("#1E2230"), 0.05f);
    EXPECT_GT(ink, 500);
}

}  // namespace
}  // namespace zr::test
