// What the world's renderers put on screen: sprites flipped and tinted, lines with widths and
// colours, meshes from outlines, materials (own copies and scrolling offsets), world text.

#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Triangulate.h"
#include "engine/scene/Prefab.h"
#include "render/RenderFixture.h"

namespace zr::test {
namespace {

// 200 px screen, size 5: 20 px per unit; world (x, y) is pixel (100 + 20x, 100 - 20y).
int Px(float x) {
    // The cast drops any fraction, so a probe can sit up to a pixel off; keep probes clear of
    // edges.
    return static_cast<int>(100 + 20 * x);
}
int Py(float y) {
    // Pixel rows count downwards, so a higher world point has a smaller row: 1.5 gives 70.
    return static_cast<int>(100 - 20 * y);
}

// Px and Py hold only for the 200 px screen of the base fixture together with the camera of size 5
// made here; changing either moves the probes of every test that uses them.
class RenderersTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MakeCamera(5, Color::black());
        // Left half red, right half blue, 1 x 0.5 world units.
        Sprites::Register(Sprite::FromSvgData(
            "test/halves",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="50" height="50" fill="#FF0000"/><rect x="50" width="50" height="50" fill="#0000FF"/></svg>)"));
    }
    // The art is 1 x 0.5 units, so the default scale of 4 makes it 4 x 2 units, or 80 x 40 px,
    // with the colour change at the object's own x.
    SpriteRenderer* Halves(Vector2 pos, float scale = 4) {
        GameObject* go = GameObject::Create("Halves");
        go->transform()->setPosition(pos);
        go->transform()->setLocalScale({scale, scale, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprites::Find("test/halves");
        return sr;
    }
};

TEST_F(RenderersTest, SpriteFlipsAboutItsPivotAndTakesItsColour) {
    SpriteRenderer* sr = Halves({0, 0});  // 4 x 2 units around the origin
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(Px(-1), Py(0)), Color::red()));
    EXPECT_TRUE(Near(shot->GetPixel(Px(1), Py(0)), Color::blue()));
    // The sprite's top edge is at y = 1, so this probe sees the background.
    EXPECT_TRUE(Near(shot->GetPixel(Px(0), Py(1.5f)), Color::black()));
    sr->flipX = true;
    sr->color = {1, 1, 1, 0.5f};
    shot = Shot();
    // The flip brings blue to the left, and half alpha over black leaves 0.5 of it; the frame
    // itself stays opaque, hence alpha 1.
    EXPECT_TRUE(Near(shot->GetPixel(Px(-1), Py(0)), {0, 0, 0.5f, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(Px(1), Py(0)), {0.5f, 0, 0, 1}));
}

TEST_F(RenderersTest, RotatedSpriteKeepsItsShape) {
    SpriteRenderer* sr = Halves({0, 0});
    sr->transform()->setEulerAngles({0, 0, 90});  // red half now below, blue above
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(Px(0), Py(-1)), Color::red()));
    EXPECT_TRUE(Near(shot->GetPixel(Px(0), Py(1)), Color::blue()));
    // After the turn the sprite is 2 units wide and 4 tall, so x = -1.5 is now outside; without
    // the turn it would be red.
    EXPECT_TRUE(Near(shot->GetPixel(Px(-1.5f), Py(0)), Color::black()));
}

TEST_F(RenderersTest, LineHasItsWidthAndRunsFromStartToEndColour) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
    line->setWidth(1.0f);  // 20 px
    line->startColor = Color::red();
    line->endColor = Color::blue();
    auto shot = Shot();
    // This probe is 0.1 of 8 units along the line, so about 1% of the end colour is already mixed
    // in; the wider tolerance allows for that.
    EXPECT_TRUE(Near(shot->GetPixel(Px(-3.9f), Py(0)), Color::red(), 0.05f));
    EXPECT_TRUE(Near(shot->GetPixel(Px(3.9f), Py(0)), Color::blue(), 0.05f));
    EXPECT_TRUE(Near(shot->GetPixel(Px(0), Py(0)), {0.5f, 0, 0.5f, 1}, 0.05f));
    // 20 px wide: inside at 9 px from the centre line, outside at 11.
    EXPECT_GT(shot->GetPixel(Px(0), Py(0) - 9).b, 0.3f);
    EXPECT_TRUE(Near(shot->GetPixel(Px(0), Py(0) - 11), Color::black()));
    // Round caps reach half the width past the ends.
    EXPECT_GT(shot->GetPixel(Px(4.4f), Py(0)).b, 0.5f);
    // The cap's radius is 0.5, so the line ends at x = 4.5, between the probes at 4.4 and 4.6.
    EXPECT_TRUE(Near(shot->GetPixel(Px(4.6f), Py(0)), Color::black()));
}

TEST_F(RenderersTest, LineEdgesAreSmoothed) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    // A slanted edge passes through pixels partly: some pixels must be in between.
    line->SetPositions({{-4, -3, 0}, {4, 2.3f, 0}});
    line->setWidth(0.5f);
    auto shot = Shot();
    int partial = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            float v = shot->GetPixel(x, y).r;
            // Background and solid line fall outside this range, which leaves the blended edge
            // pixels.
            if (v > 0.1f && v < 0.9f) ++partial;
        }
    // The line spans 160 columns and has two edges, so smoothing passes 100 easily, while hard
    // edges would count close to none.
    EXPECT_GT(partial, 100);
}

TEST_F(RenderersTest, PointListCanBeEditedAndBadIndexesAreRefused) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->setPositionCount(3);
    // The count has to be set first: SetPosition writes to existing points and does not grow the
    // list.
    line->SetPosition(2, {1, 2, 0});
    EXPECT_EQ(line->GetPosition(2), (Vector3{1, 2, 0}));
    LogCapture log;
    // Index 3 equals the count, so it is the first one past the end; it is logged and the call
    // returns normally.
    line->SetPosition(3, {0, 0, 0});
    EXPECT_TRUE(log.contains("out of range"));
    line->setPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
    auto shot = Shot();  // one point draws nothing and does not fail
    EXPECT_TRUE(Near(shot->GetPixel(100, 100), Color::black()));
}

TEST_F(RenderersTest, MeshFillsAConcaveOutline) {
    // An L: the notch at the top right stays empty.
    std::vector<Vector2> outline{{-4, -4}, {4, -4}, {4, 0}, {0, 0}, {0, 4}, {-4, 4}};
    std::vector<int> tris = Triangulate(outline);
    // An outline of n corners splits into n - 2 triangles: six corners give four, with three
    // indexes each.
    ASSERT_EQ(tris.size(), 12u);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3)
        area += std::fabs(SignedArea({outline[tris[i]], outline[tris[i + 1]], outline[tris[i + 2]]}));
    // The 8 x 8 square less the 4 x 4 notch is 64 - 16 = 48. Absolute areas are summed, so
    // triangles that overlap or cover the notch would push the total above it.
    EXPECT_NEAR(area, 48, 1e-3f);
    auto* mesh = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    mesh->SetOutline(outline);
    mesh->color = Color::green();
    auto shot = Shot();
    // The probes take the upright arm, the foot and the notch in turn; a fill of the convex hull
    // would colour part of the notch.
    EXPECT_TRUE(Near(shot->GetPixel(Px(-2), Py(2)), Color::green()));
    EXPECT_TRUE(Near(shot->GetPixel(Px(2), Py(-2)), Color::green()));
    EXPECT_TRUE(Near(shot->GetPixel(Px(2), Py(2)), Color::black()));
    // No seam along the inner diagonals.
    for (float t = -3.5f; t < 0; t += 0.25f)
        EXPECT_TRUE(Near(shot->GetPixel(Px(t), Py(-t - 0.5f)), Color::green()));
}

TEST_F(RenderersTest, OwnMaterialCopyLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>();
    Materials::Register("TestShared", shared);
    SpriteRenderer* a = Halves({0, 2});
    SpriteRenderer* b = Halves({0, -2});
    a->setSharedMaterial(Materials::Get("TestShared"));
    b->setSharedMaterial(Materials::Get("TestShared"));
    // Asking for material() gives this renderer a copy of its own, so the change reaches neither
    // the shared material nor the other sprite. Code that means to change both has to edit the
    // shared one.
    a->material()->color = Color::black();
    EXPECT_NE(a->activeMaterial(), b->activeMaterial());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->color, Color::white());
    auto shot = Shot();
    // The material's colour multiplies the art, so black blots out the red half here, while the
    // lower sprite keeps it.
    EXPECT_TRUE(Near(shot->GetPixel(Px(-1), Py(2)), Color::black()));
    EXPECT_TRUE(Near(shot->GetPixel(Px(-1), Py(-2)), Color::red()));
}

TEST_F(RenderersTest, TextureOffsetScrollsTheSpriteInsideItsQuad) {
    SpriteRenderer* sr = Halves({0, 0});
    sr->material()->mainTextureOffset = {0.5f, 0};  // half a texture width: the halves swap
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(Px(-1), Py(0)), Color::blue()));
    EXPECT_TRUE(Near(shot->GetPixel(Px(1), Py(0)), Color::red()));
    EXPECT_TRUE(Near(shot->GetPixel(Px(0), Py(1.5f)), Color::black()));  // still inside the quad only
    // The "Scroll" shader moves it by the "_Offset" vector instead.
    sr->material()->mainTextureOffset = {};
    sr->material()->setShader("Scroll");
    // Whole texture widths wrap round, so 1.5 across acts like 0.5 and swaps the halves, and 1
    // down changes nothing.
    sr->material()->SetVector("_Offset", {1.5f, 1, 0, 0});
    shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(Px(-1), Py(0)), Color::blue()));
}

TEST_F(RenderersTest, MaterialFilesLoadByName) {
    MaterialPtr m = Materials::Get("LaserBeam");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->mainTexture);
    // The same pointer comes back for a repeated name, so a change to it reaches all who use that
    // material.
    EXPECT_EQ(Materials::Get("LaserBeam"), m);
    LogCapture log;
    EXPECT_FALSE(Materials::Get("NoSuchMaterial"));
    EXPECT_TRUE(log.contains("no material named"));
    Material bad;
    LoadContext ctx("x.json");
    // A key the material does not know fails the read instead of being skipped, so a misspelling
    // in a file is noticed.
    EXPECT_FALSE(bad.ReadJson(Json::parse(R"({"colour": "#FFFFFF"})"), ctx));
}

TEST_F(RenderersTest, TexturedLineShowsItsTexture) {
    auto* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
    line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
    line->setWidth(2);
    // Stretch lays the texture once over the whole 8 units, so red covers x below 0 and blue the
    // rest.
    line->textureMode = LineTextureMode::Stretch;
    line->material()->mainTexture = Sprites::Find("test/halves");
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(Px(-2), Py(0)), Color::red()));
    EXPECT_TRUE(Near(shot->GetPixel(Px(2), Py(0)), Color::blue()));
    line->material()->mainTextureOffset = {0.5f, 0};
    shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(Px(-2), Py(0)), Color::blue()));
}

TEST_F(RenderersTest, WorldTextIsDrawnAtItsAnchor) {
    auto* text = GameObject::Create("Label")->AddComponent<TextMesh>();
    text->text = "HHHH";
    text->fontSize = 2;  // 40 px
    text->color = Color::white();
    // The object stands at the origin, so the text's left edge starts at column 100 and its middle
    // lies on row 100.
    text->anchor = TextAnchor::MiddleLeft;
    auto shot = Shot();
    ASSERT_GT(text->size().x, 1.0f);
    // Ink to the right of the anchor, none to its left.
    int right = 0, left = 0;
    // Rows 80 to 119 hold the 40 px line height centred on row 100.
    for (int y = 80; y < 120; ++y) {
        for (int x = 100; x < 199; ++x) right += shot->GetPixel(x, y).r > 0.5f;
        // Stopping at column 98 leaves two columns for smoothed edges of the first letter.
        for (int x = 0; x < 98; ++x) left += shot->GetPixel(x, y).r > 0.5f;
    }
    EXPECT_GT(right, 200);
    EXPECT_EQ(left, 0);
}

TEST_F(RenderersTest, RenderersLoadFromPrefabData) {
    // The second argument stands in for a file name, as no file is read.
    auto go = PrefabLoader::FromText(R"({"name": "Saw", "components": [
        {"type": "SpriteRenderer", "sprite": "test/halves", "color": "#FF000080", "flipX": true,
         "sortingLayer": "Foreground", "sortingOrder": 4, "material": "LaserBeam"},
        {"type": "LineRenderer", "positions": [[0, 0], [1, 1, 0]], "startWidth": 0.3, "textureMode": "Tile"}]})",
                                     "saw.json");
    ASSERT_TRUE(go);
    auto* sr = go->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite->name(), "test/halves");
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->sortingLayerName, "Foreground");
    EXPECT_EQ(sr->sortingOrder, 4);
    // The data names a material, and the renderer gets the shared instance, not a copy.
    EXPECT_EQ(sr->sharedMaterial(), Materials::Get("LaserBeam"));
    auto* line = go->GetComponent<LineRenderer>();
    // One point is given with two numbers and the other with three; both forms are accepted.
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->textureMode, LineTextureMode::Tile);
}

}  // namespace
}  // namespace zr::test
