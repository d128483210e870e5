// Animation on the drawing layer: colour and sprite tracks reach sprites, lines, world text and UI
// images; the rig draws its figure in its skin at its sorting order; every pose of the game's
// figures stays inside its frame. Set ZIPLINE_ANIM_SHEET=file.png to keep the pose sheet.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StickRig.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "render/RenderFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

// The sample points and the cell size below fit figures of this scale; another value would move
// head and shirt off the pixels that are read.
constexpr float kPeopleScale = 0.18962f;

// The animation library is shared by all tests in the process, so it is emptied on both sides of
// each one; otherwise the controllers added from text here would still be there for the next test.
class AnimRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        AnimLibrary::Clear();
    }
    void TearDown() override {
        AnimLibrary::Clear();
        // The pose sheet's labels open fonts; closing them keeps leak checks about our own memory.
        Fonts::Clear();
        RenderFixture::TearDown();
    }
    // The pixel under a world point for a camera at the origin framing `half` units up and down.
    static Color At(const RenderTexture& shot, Vector2 world, float half) {
        // Pixels per world unit come from the height and serve both axes. World y points up and
        // pixel rows run down, hence the minus. With half 0.5 and a shot 100 pixels high, y 0.26
        // lands on row 24.
        float ppu = shot.height() / (2 * half);
        int x = static_cast<int>(shot.width() / 2.0f + world.x * ppu);
        int y = static_cast<int>(shot.height() / 2.0f - world.y * ppu);
        return shot.GetPixel(x, y);
    }
};

TEST_F(AnimRenderTest, ColourAndSpriteTracksReachTheDrawingComponents) {
    ASSERT_TRUE(AnimLibrary::AddFromText("T.Colour", R"({ "kind": "animator", "states": [
        { "name": "Fade", "length": 1, "tracks": [ { "property": "color", "keys": [[0, "#000000"], [1, "#FFFFFF"]] } ] },
        { "name": "Rest", "length": 1 } ] })"));
    ASSERT_TRUE(AnimLibrary::AddFromText("T.Picture", R"({ "kind": "animator", "states": [
        { "name": "Swap", "length": 1, "tracks": [ { "property": "sprite", "keys": [[0, "test/a"], [0.5, "test/b"]] } ] } ] })"));
    // The three pictures are alike because only their names are compared. "test/own" is the one a
    // component starts with, so seeing "test/a" proves that the track set it.
    for (const char* name : {"test/a", "test/b", "test/own"})
        Sprites::Register(Sprite::FromSvgData(
            name,
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)"));

    // One row per kind of drawing component. The readers downcast with static_cast, so they may
    // only be given what the same row's add returned.
    struct Case {
        const char* what;
        std::function<Component*(GameObject*)> add;
        std::function<Color(Component*)> color;
        std::function<std::string(Component*)> sprite;  // null: takes no sprite
    };
    auto spriteName = [](const SpritePtr& s) { return s ? s->name() : std::string(); };
    const Case cases[] = {
        {"SpriteRenderer",
         [](GameObject* go) {
             auto* s = go->AddComponent<SpriteRenderer>();
             s->color = Color::red();
             s->sprite = Sprites::Find("test/own");
             return s;
         },
         [](Component* c) { return static_cast<SpriteRenderer*>(c)->color; },
         [&](Component* c) { return spriteName(static_cast<SpriteRenderer*>(c)->sprite); }},
        {"Image",
         [](GameObject* go) {
             auto* i = go->AddComponent<Image>();
             i->color = Color::red();
             i->sprite = Sprites::Find("test/own");
             return i;
         },
         [](Component* c) { return static_cast<Image*>(c)->color; },
         [&](Component* c) { return spriteName(static_cast<Image*>(c)->sprite); }},
        {"LineRenderer",
         [](GameObject* go) {
             auto* l = go->AddComponent<LineRenderer>();
             // Both ends start red, but only the end colour is read back.
             l->startColor = l->endColor = Color::red();
             return l;
         },
         [](Component* c) { return static_cast<LineRenderer*>(c)->endColor; }, nullptr},
        {"TextMesh",
         [](GameObject* go) {
             auto* t = go->AddComponent<TextMesh>();
             t->color = Color::red();
             return t;
         },
         [](Component* c) { return static_cast<TextMesh*>(c)->color; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create(c.what);
        Component* comp = c.add(go);
        Animator* fade = go->AddComponent<Animator>();
        fade->setController("T.Colour");
        // Three quarters of the way through a one second fade from black to white gives 0.75 in
        // each channel.
        fade->Advance(0.75f);
        EXPECT_TRUE(Near(c.color(comp), {0.75f, 0.75f, 0.75f, 1}, 1e-3f));
        // "Rest" has no colour track, so the component must get back the red it had before the
        // animator took over. Red cannot be mistaken for a grey left behind by the fade.
        fade->Play("Rest");
        EXPECT_TRUE(Near(c.color(comp), Color::red(), 1e-3f));
        if (!c.sprite) continue;
        // A fresh object, so the fade's animator has no part in the sprite check.
        GameObject* go2 = GameObject::Create(std::string(c.what) + "2");
        Component* comp2 = c.add(go2);
        Animator* swap = go2->AddComponent<Animator>();
        swap->setController("T.Picture");
        // The key at time 0 applies as soon as the controller is set, before any Advance.
        EXPECT_EQ(c.sprite(comp2), "test/a");
        // Sprites switch at a key and do not blend: 0.6 is past the key at 0.5, so the second
        // picture is in place.
        swap->Advance(0.6f);
        EXPECT_EQ(c.sprite(comp2), "test/b");
    }
}

TEST_F(AnimRenderTest, TheRigDrawsItsFigureInItsSkinAtItsSortingOrder) {
    const float half = 0.5f;
    MakeCamera(half, Color::white());
    // Figures made here share the origin and cover each other, so the sorting order alone decides
    // which shirt is seen. The skin check is an EXPECT because a fatal assertion cannot be used in
    // a function that returns a value.
    auto figure = [](const char* name, const char* skin, int order) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setLocalScale({kPeopleScale, kPeopleScale, 1});
        StickRig* r = go->AddComponent<StickRig>();
        r->setRig("Person");
        EXPECT_TRUE(r->SetSkin(skin));
        r->sortingOrder = order;
        return r;
    };
    StickRig* red = figure("Red", "skin1", 50);
    // The head's centre is 0.26 above the origin, the shirt's middle at it.
    const Vector2 head{0, 0.26f}, shirt{0, 0.005f}, away{-0.4f, 0.4f};
    auto shot = Shot();
    EXPECT_TRUE(Near(At(*shot, head, half), Color::Hex("#1E2230")));
    EXPECT_TRUE(Near(At(*shot, shirt, half), Color::Hex("#E53935")));
    // A point beside the figure stays background, so the two matches above are not the result of a
    // filled screen.
    EXPECT_TRUE(Near(At(*shot, away, half), Color::white()));

    red->SetSkin("skin2");
    EXPECT_TRUE(Near(At(*Shot(), shirt, half), Color::Hex("#1E88E5")));

    StickRig* green = figure("Green", "skin3", 60);
    EXPECT_TRUE(Near(At(*Shot(), shirt, half), Color::Hex("#43A047")));
    // Changing the order on a live rig must take effect at the next shot: 70 now beats the green
    // figure's 60.
    red->sortingOrder = 70;
    EXPECT_TRUE(Near(At(*Shot(), shirt, half), Color::Hex("#1E88E5")));

    // Dead: lying flat (the shirt now across the origin) and grey.
    green->gameObject()->SetActive(false);
    red->SetAnimation(0, "dead", true);
    red->Advance(1.0f);
    Color dead = At(*Shot(), {0, 0}, half);
    float spread = std::max({dead.r, dead.g, dead.b}) - std::min({dead.r, dead.g, dead.b});
    // A small spread between channels means grey. The sum then rules out the other greys it could
    // be: the dark ink adds up to about 0.44 and the white background to 3.
    EXPECT_LT(spread, 0.12f) << dead.ToHex();
    EXPECT_GT(dead.r + dead.g + dead.b, 0.9f) << dead.ToHex();
    EXPECT_LT(dead.r + dead.g + dead.b, 2.4f) << dead.ToHex();
}

// Every animation of the game's figures at four moments, one row each, with its name.
TEST_F(AnimRenderTest, EveryPoseOfTheFiguresStaysInsideItsFrame) {
    struct Row {
        std::string rig, animation;
    };
    // Rows come from the rig data, so an animation added to a figure is covered without touching
    // this test.
    std::vector<Row> rows;
    for (const char* rig : {"Person", "Hero"}) {
        auto data = AnimLibrary::Rig(rig);
        ASSERT_TRUE(data);
        for (const auto& [name, a] : data->animations) rows.push_back({rig, name});
    }
    // At 100 pixels per unit a cell is 140 pixels square and the label column 160 wide, so the
    // sheet is 720 pixels across.
    const float cell = 1.4f, label = 1.6f, ppu = 100;
    const float fractions[] = {0, 1.0f / 3, 2.0f / 3, 1};
    const int columns = 4;
    float width = label + columns * cell, height = rows.size() * cell;
    Screen::SetSize(static_cast<int>(width * ppu), static_cast<int>(height * ppu), 1.0f);
    Camera* cam = MakeCamera(height / 2, Color::white());
    // The sheet starts at world (0, 0) and extends right and down. Centring the camera on it puts
    // that corner at pixel (0, 0), which the pixel arithmetic further down relies on.
    cam->transform()->setPosition({width / 2, -height / 2, -10});
    for (size_t r = 0; r < rows.size(); ++r) {
        float top = -static_cast<float>(r) * cell;
        GameObject* text = GameObject::Create("Label");
        text->transform()->setPosition({label / 2, top - cell / 2, 0});
        auto* tm = text->AddComponent<TextMesh>();
        tm->text = rows[r].rig + "\n" + rows[r].animation;
        tm->fontSize = 0.22f;
        for (int c = 0; c < columns; ++c) {
            GameObject* go = GameObject::Create(rows[r].animation);
            // The centre of the cell: column 0 is at x 1.6 + 0.7 = 2.3.
            go->transform()->setPosition({label + (c + 0.5f) * cell, top - cell / 2, 0});
            go->transform()->setLocalScale({kPeopleScale, kPeopleScale, 1});
            StickRig* rig = go->AddComponent<StickRig>();
            // Not looped, so that advancing by the full duration shows the closing pose instead of
            // wrapping to the first one.
            rig->setStartingAnimation(rows[r].animation, false);
            rig->setRig(rows[r].rig);
            // Cycles through skin1 to skin7, shifted by one per row: row 5, column 3 gives 8 % 7 +
            // 1, skin2.
            rig->SetSkin("skin" + std::to_string((r + c) % 7 + 1));
            rig->Advance(fractions[c] * rig->data()->FindAnimation(rows[r].animation)->duration);
        }
    }
    auto shot = Shot();
    if (const char* path = std::getenv("ZIPLINE_ANIM_SHEET")) shot->WritePng(path);

    // White sums to 3, so the margin of 0.3 ignores the faintest smoothed edge pixels: 0.95 in
    // each channel is background, 0.85 is ink.
    auto ink = [&](int x, int y) {
        Color p = shot->GetPixel(x, y);
        return p.r + p.g + p.b < 2.7f;
    };
    int cellPx = static_cast<int>(cell * ppu), labelPx = static_cast<int>(label * ppu);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            SCOPED_TRACE(rows[r].rig + " " + rows[r].animation + " at " + std::to_string(fractions[c]));
            int x0 = labelPx + c * cellPx, y0 = static_cast<int>(r) * cellPx;
            // A head 0.22 units across is 22 pixels here, about 380 pixels in area, so the 900
            // asked for below cannot be met by the head alone.
            int inside = 0, edge = 0;
            for (int y = y0; y < y0 + cellPx; ++y)
                for (int x = x0; x < x0 + cellPx; ++x) {
                    if (!ink(x, y)) continue;
                    ++inside;
                    // The border is two pixels wide: in the first column, 160, 161, 298 and 299. A
                    // limb reaching into the next cell has to cross it, so spilling over is caught
                    // as well as touching.
                    if (x < x0 + 2 || x >= x0 + cellPx - 2 || y < y0 + 2 || y >= y0 + cellPx - 2) ++edge;
                }
            // A whole figure: more than its head alone, and nothing touching the frame.
            EXPECT_GT(inside, 900);
            EXPECT_EQ(edge, 0);
        }
}

}  // namespace
