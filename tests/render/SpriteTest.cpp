// Sprite art: SVG rasterised at the scale drawn, the raster cache's settling rule, the library
// with its settings file, and sprite fields in data.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FrameLoop.h"
#include "render/RenderFixture.h"

namespace zr::test {
namespace {

const char* kRedSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect x="0" y="0" width="20" height="20" fill="#FF0000"/><rect x="20" y="0" width="20" height="20" fill="#0000FF"/></svg>)";

class SpriteTest : public RenderFixture {};

TEST_F(SpriteTest, SvgRastersAtTheAskedScale) {
    SpritePtr s = Sprite::FromSvgData("pair", kRedSquare);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pixelSize(), (Vector2{40, 20}));
    EXPECT_EQ(s->size(), (Vector2{0.4f, 0.2f}));  // 100 art pixels per world unit
    bool exact = false;
    const Sprite::Raster& r = s->Acquire(2.5f, 2.5f, exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(r.texture->width(), 100);
    EXPECT_EQ(r.texture->height(), 50);
    EXPECT_TRUE(Near(r.texture->colorAt(10, 25), Color::red()));
    EXPECT_TRUE(Near(r.texture->colorAt(90, 25), Color::blue()));
    // Mirrored left to right on request.
    EXPECT_TRUE(Near(s->Mirrored(r).colorAt(10, 25), Color::blue()));
}

TEST_F(SpriteTest, NewScaleIsRasterisedOnceItHoldsForTwoFrames) {
    SpritePtr s = Sprite::FromSvgData("pair", kRedSquare);
    bool exact;
    s->Acquire(1.0f, 1.0f, exact);
    EXPECT_TRUE(exact);  // the first scale ever is made at once
    Frame();
    const Sprite::Raster& stand = s->Acquire(1.5f, 1.5f, exact);
    EXPECT_FALSE(exact);  // a passing scale (a tween) borrows the nearest raster
    EXPECT_FLOAT_EQ(stand.scaleX, 1.0f);
    EXPECT_EQ(s->rasterCount(), 1u);
    Frame();
    const Sprite::Raster& made = s->Acquire(1.5f, 1.5f, exact);
    EXPECT_TRUE(exact);
    EXPECT_FLOAT_EQ(made.scaleX, 1.5f);
    EXPECT_EQ(s->rasterCount(), 2u);
    // Asked for exactly (screenshots): made now.
    s->Acquire(0.7f, 0.7f, exact, true);
    EXPECT_TRUE(exact);
}

TEST_F(SpriteTest, BrokenSvgIsRefusedWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(Sprite::FromSvgData("bad", "<svg this is not"));
    EXPECT_TRUE(log.contains("RENDER:"));
}

TEST_F(SpriteTest, LibraryReadsArtAndSettingsFromAssets) {
    Sprites::Clear();
    SpritePtr panel = Sprites::Get("ui/panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->sliced());  // border from sprites.json
    EXPECT_FLOAT_EQ(panel->border()[0], 70);
    SpritePtr house = Sprites::Get("house");
    ASSERT_TRUE(house);
    EXPECT_EQ(house->pivot(), (Vector2{0.5f, 0}));
    EXPECT_EQ(Sprites::Get("house"), house);  // loaded once, shared
    LogCapture log;
    EXPECT_FALSE(Sprites::Get("no/such/art"));
    EXPECT_TRUE(log.contains("no art named"));
    EXPECT_TRUE(Sprites::Find("_circle"));
}

TEST_F(SpriteTest, MissingArtInDataShowsThePlaceholderWithoutFailingTheLoad) {
    LogCapture log;
    SpritePtr v;
    LoadContext ctx("level.json");
    ctx.objectPath = {"Level", "Saw"};
    ctx.field = "sprite";
    EXPECT_TRUE(FieldTraits<SpritePtr>::Read(v, Json("nothing_here"), ctx));
    EXPECT_EQ(v, Sprites::Missing());
    EXPECT_TRUE(log.contains("level.json: Level/Saw: field \"sprite\""));
    EXPECT_FALSE(FieldTraits<SpritePtr>::Read(v, Json(12), ctx));
    EXPECT_TRUE(FieldTraits<SpritePtr>::Read(v, Json(nullptr), ctx));
    EXPECT_FALSE(v);
}

}  // namespace
}  // namespace zr::test
