// The shared effects and scene helpers as the game's scene sets them up from the shipped prefabs
// and sandbox: the effect pool, the camera rig's shake and zoom, the screen-edge walls, the
// chapter backgrounds, ground filled from its collider, colour variants and the liquid pass.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "flow/GameScenes.h"
#include "objects/BackGroundManager.h"
#include "objects/CameraShake.h"
#include "objects/ColliderWithScreenSize.h"
#include "objects/ColorObjectController.h"
#include "objects/EffectAbstract.h"
#include "objects/EffectController.h"
#include "objects/EffectManager.h"
#include "objects/EffectsSandbox.h"
#include "objects/Ground.h"
#include "objects/LiquidManager.h"
#include "render/RenderFixture.h"
#include "support/ProblemLog.h"

using namespace zr;
using namespace zr::test;

namespace {

// Adds a count of the world's objects to the rendering fixture, whose cameras, frame stepping and
// screenshots the tests below share. Most of them build a small scene by hand, let frames pass so
// that components can act, and then look at fields, rays or pixels.
class EffectsTest : public RenderFixture {
protected:
    // Walks the tree with a stack instead of recursion. The stack is a copy of the root list, so
    // popping from it leaves the world alone. No child is skipped for being switched off, so
    // waiting pool effects are counted too.
    static int ObjectCount() {
        int n = 0;
        std::vector<GameObject*> stack = World::Roots();
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            ++n;
            for (const auto& c : g->children()) stack.push_back(c.get());
        }
        return n;
    }
};

TEST_F(EffectsTest, PooledBlastsAreReusedOnceThePoolIsWarm) {
    GameObject* host = GameObject::Create("Effects");
    auto* pool = host->AddComponent<EffectManager>();
    pool->effectTemplates.emplace_back(Prefabs::Get("ExplodeEffect"));
    // Called by hand once the template is in the list, since the five warm effects are made from
    // it.
    pool->Awake();
    ASSERT_EQ(pool->effectList[EffectType::Explode].size(), 5u);

    // Five blasts at once take the five warm effects; a sixth makes one more.
    std::vector<EffectAbstract*> taken;
    // Each effect is switched on before the next is asked for. A free effect is one that is not
    // active, so without this the pool could hand out the same one again.
    for (int i = 0; i < 6; ++i) {
        EffectAbstract* fx = pool->GetEffect(EffectType::Explode);
        ASSERT_TRUE(fx);
        fx->Active(Vector3{float(i), 0, 0}, Color::white(), false);
        EXPECT_TRUE(fx->IsActive());
        taken.push_back(fx);
    }
    EXPECT_EQ(pool->effectList[EffectType::Explode].size(), 6u);
    // The effect made on demand hangs under the pool's object like any child, so it goes where the
    // pool goes.
    EXPECT_EQ(taken[5]->gameObject()->parent(), host);
    // The blast's animation switches it off; from then on blasts only reuse what the pool has.
    Seconds(1.0);
    for (EffectAbstract* fx : taken) EXPECT_FALSE(fx->IsActive());
    // Counted only now, with the pool grown to six. The 24 blasts that follow must add no object
    // anywhere in the world, which the size of the list alone would not show.
    const int objects = ObjectCount();
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 6; ++i) pool->GetEffect(EffectType::Explode)->Active({}, Color::white(), true);
        // Gives the six blasts time to switch themselves off; the next round would otherwise find
        // none free and make more.
        Seconds(1.0);
    }
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(pool->effectList[EffectType::Explode].size(), 6u);
    // The first free one in list order is handed out.
    taken[3]->Active({}, Color::white(), false);
    // Entries 3 and 0 are now busy, so the first free one is entry 1, whatever order they were
    // used in.
    taken[0]->Active({}, Color::white(), false);
    EXPECT_EQ(pool->GetEffect(EffectType::Explode), taken[1]);
}

TEST_F(EffectsTest, ABlastsSparksPointAlongTheirFlight) {
    GameObject* go = Prefabs::Instantiate("ExplodeEffect");
    // Switched off first, so that Active starts the blast from the state a pooled one waits in.
    go->SetActive(false);
    go->GetComponent<EffectAbstract>()->Active({1, 2, 0}, Color::white(), false);
    auto* sparks = go->FindChild("Sparks")->GetComponent<ParticleSystem>();
    Frames(2);
    std::vector<Particle> ps;
    ASSERT_GT(sparks->GetParticles(ps), 8);
    float spread = 0;
    for (const Particle& p : ps) {
        // The heading in degrees: a velocity of (0, 1) gives 90. The two angles are compared with
        // DeltaAngle because they may differ by whole turns; 270 and -90 are the same direction.
        float along = std::atan2(p.velocity.y, p.velocity.x) * Mathf::Rad2Deg;
        EXPECT_NEAR(Mathf::DeltaAngle(p.rotation, along), 0, 0.5f);
        // The widest angle between the first spark's heading and any other, at most 180. More than
        // 90 means that some spark flies into the half opposite the first.
        spread =
            std::max(spread, std::fabs(Mathf::DeltaAngle(
                                 along, std::atan2(ps[0].velocity.y, ps[0].velocity.x) * Mathf::Rad2Deg)));
    }
    EXPECT_GT(spread, 90);  // they fly out every way, not in one direction
}

TEST_F(EffectsTest, ShakeAndZoomEndExactlyAtRest) {
    // Two objects, because the two effects move different ones: the shake shifts the camera within
    // the rig, and the zoom moves the rig. Each can then return to its own rest without knowing of
    // the other.
    GameObject* rig = GameObject::Create("CameraRig");
    Camera* cam = MakeCamera(9.6f);
    cam->gameObject()->SetParent(rig, false);
    cam->transform()->setLocalPosition({0, 0, -10});
    auto* shake = rig->AddComponent<CameraShake>();
    // The resting place is read from the camera after one frame, so the camera must be where it
    // belongs before this.
    Frame();
    ASSERT_EQ(shake->defaultPos, (Vector3{0, 0, -10}));

    shake->Shake(0.3f, 0.5f);
    float furthest = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        // A single frame of a shake may land close to the centre, so the largest offset over 20
        // frames is kept.
        furthest = std::max(furthest, cam->transform()->localPosition().xy().magnitude());
    }
    EXPECT_GT(furthest, 0.2f);
    Seconds(1.0);
    EXPECT_FALSE(shake->isShaking());
    // Compared without a tolerance: the camera has to be put back on its resting place, not just
    // come near it, or small errors would add up from shake to shake.
    EXPECT_EQ(cam->transform()->localPosition(), (Vector3{0, 0, -10}));

    shake->ZoomIn({2, 3, 0});
    Seconds(2.0);
    EXPECT_EQ(rig->transform()->position(), (Vector3{2, 3, 0}));
    // The size may end below the fraction but not above it. After zooming out it must be 9.6 again
    // to the last bit.
    EXPECT_LE(cam->orthographicSize, 9.6f * CameraShake::kZoomInFraction);
    shake->ZoomOut();
    Seconds(2.0);
    EXPECT_EQ(rig->transform()->position(), (Vector3{}));
    EXPECT_EQ(cam->orthographicSize, 9.6f);
}

TEST_F(EffectsTest, WallsStandJustOutsideTheVisibleEdgesAndFollowTheScreen) {
    Camera* cam = MakeCamera(9.6f);
    auto* walls = GameObject::Create("ScreenWalls")->AddComponent<ColliderWithScreenSize>();
    // A mask with the one bit of the walls' layer, so the rays below cannot stop on anything else.
    const uint32_t wallLayer = 1u << Layers::NameToLayer("BackGround");
    struct Shape {
        int w, h;
    };
    // Two sizes of the same shape, one wide and one nearly square. The first two must give the
    // same walls, since only the ratio counts.
    for (Shape s : {Shape{540, 960}, Shape{1080, 1920}, Shape{960, 540}, Shape{800, 960}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::SetSize(s.w, s.h, 1.0f);
        Frames(2);
        // Half the visible width is the camera's half height times width over height: 540 x 960
        // gives 5.4 and 800 x 960 gives 8. The product starts with a float, so the division does
        // not round to whole numbers.
        const float half = 9.6f * s.w / s.h;
        EXPECT_NEAR(walls->screenSize.x, half, 1e-3f);
        // A beam along the screen ends on the wall at the edge, either way.
        RaycastHit2D right = Physics2D::Raycast({0, 3}, {1, 0}, 100, wallLayer);
        RaycastHit2D left = Physics2D::Raycast({0, -3}, {-1, 0}, 100, wallLayer);
        // Stops here when a ray met nothing, as its point would then mean nothing.
        ASSERT_TRUE(right.collider && left.collider);
        EXPECT_NEAR(right.point.x, half, 1e-3f);
        EXPECT_NEAR(left.point.x, -half, 1e-3f);
        // The walls cover the whole height and nothing inside the picture.
        EXPECT_TRUE(Physics2D::Raycast({0, 9.5f}, {1, 0}, 100, wallLayer).collider);
        // Runs from just inside one edge to just short of the other. With a half width of 5.4 it
        // starts at -5.39 and is 10.78 long, so it ends at 5.39 and must meet no wall.
        EXPECT_FALSE(Physics2D::Raycast({-half + 0.01f, 0}, {1, 0}, 2 * half - 0.02f, wallLayer).collider);
    }
    // A camera that moves (rounds, shakes) takes the walls with it.
    cam->transform()->setPosition({5, 0, -10});
    Frames(2);
    // The last shape was 800 x 960, so the half width is 8 and the wall is expected at 5 + 8 = 13.
    EXPECT_NEAR(Physics2D::Raycast({5, 0}, {1, 0}, 100, wallLayer).point.x, 5 + walls->screenSize.x, 1e-3f);
}

TEST_F(EffectsTest, BackgroundsByChapterIndexWithPremiumLayerAndFallback) {
    GameObject* bgObj = Prefabs::Instantiate("Backgrounds");
    ASSERT_TRUE(bgObj);
    Frame();
    BackGroundManager* bg = BackGroundManager::Get();
    ASSERT_TRUE(bg && bg->backGroundSR && bg->layer && bg->snowPS && bg->miscAni);
    ASSERT_EQ(bg->backGroundSprites.size(), 10u);
    struct Case {
        int index;
        bool premium;
        const char* shown;
        const char* front;  // null: no front layer
    };
    // Indexes 0 to 9 show the picture numbered one higher. Any other, below or above, falls back
    // to the first, and the front layer falls back with it: 57 with premium shows `bg_chapter1`
    // behind `bg_front1`.
    const Case cases[] = {
        {0, false, "bg_chapter1", nullptr},      {4, false, "bg_chapter5", nullptr},
        {9, true, "bg_chapter10", "bg_front10"}, {2, true, "bg_chapter3", "bg_front3"},
        {10, false, "bg_chapter1", nullptr},     {57, true, "bg_chapter1", "bg_front1"},
        {-1, false, "bg_chapter1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        bg->SetGameBG(c.index, c.premium, false);
        EXPECT_EQ(bg->backGroundSR->sprite->name(), c.shown);
        EXPECT_TRUE(bg->backGroundSR->gameObject()->activeInHierarchy());
        EXPECT_EQ(bg->layer->gameObject()->activeInHierarchy(), c.front != nullptr);
        if (c.front) {
            EXPECT_EQ(bg->layer->sprite->name(), c.front);
            EXPECT_TRUE(bg->snowPS->isPlaying());
        }
    }
    // About one premium start in five shows the animated decoration.
    int shown = 0;
    // The choice is random, so the count is only held between bounds. At one in five, 200 are
    // expected with a standard deviation of about 13, so 150 and 250 are some four deviations away
    // and a chance failure is rare.
    for (int i = 0; i < 1000; ++i) {
        bg->SetGameBG(i % 10, true, false);
        shown += bg->miscAni->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_GT(shown, 150);
    EXPECT_LT(shown, 250);
    // A start without premium must put the decoration away even if the last premium start left it
    // showing.
    bg->SetGameBG(3, false, false);
    EXPECT_FALSE(bg->miscAni->gameObject()->activeSelf());

    // The seasonal background: only while the event is on, and a level start puts it away.
    bg->EnableEventBg();
    // Asking for the seasonal background changes nothing while `isEvent` is off.
    EXPECT_FALSE(bg->eventBackgroundSR->gameObject()->activeSelf());
    bg->isEvent = true;
    bg->EnableEventBg();
    EXPECT_TRUE(bg->eventBackgroundSR->gameObject()->activeSelf());
    EXPECT_FALSE(bg->backGroundSR->gameObject()->activeSelf());
    EXPECT_TRUE(bg->eventObjs.front()->activeSelf());
    bg->SetGameBG(1, false, true);  // back home: the seasonal background stays
    EXPECT_TRUE(bg->eventBackgroundSR->gameObject()->activeSelf());
    bg->SetGameBG(1, false, false);
    EXPECT_FALSE(bg->eventBackgroundSR->gameObject()->activeSelf());
    EXPECT_TRUE(bg->backGroundSR->gameObject()->activeSelf());
}

TEST_F(EffectsTest, GroundFillsItsColliderOutline) {
    MakeCamera(5, Color::black());  // 200 x 200 pixels over 10 x 10 units: 20 pixels a unit
    GameObject* go = GameObject::Create("Ground");
    // Standing off the origin, so that a fill which ignored the object's position would light the
    // wrong pixels.
    go->transform()->setPosition({-1, -1});
    // An L: concave, so a fan from one corner would overfill it.
    std::vector<Vector2> outline{{-3, -3}, {3, -3}, {3, -1}, {-1, -1}, {-1, 3}, {-3, 3}};
    go->AddComponent<PolygonCollider2D>()->setPoints(outline);
    auto* ground = go->AddComponent<Ground>();
    ground->material = std::make_shared<Material>();
    ground->material->color = Color::white();
    Frame();
    // The polygon is never set here: the ground takes it from the collider, in the collider's own
    // coordinates.
    ASSERT_EQ(ground->polygon, outline);
    auto shot = Shot();
    int lit = 0;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) lit += shot->GetPixel(x, y).r > 0.5f ? 1 : 0;
    const float area = 6 * 2 + 2 * 4;  // 20 square units
    // 20 square units at 20 x 20 pixels each make 8000 lit pixels, and 2% leaves 160 for those cut
    // by the edges. Filling the notch as well would give 14400.
    EXPECT_NEAR(lit, area * 400, area * 400 * 0.02f);
    // Inside the notch of the L stays empty.
    Vector3 notch = Camera::main()->WorldToScreenPoint({1, 1, 0});
    // The height is subtracted because screen points count upwards and picture rows downwards. The
    // point (1, 1) is at 120, 120 on the screen, so the pixel read is column 120, row 80.
    EXPECT_LT(shot->GetPixel(int(notch.x), shot->height() - int(notch.y)).r, 0.1f);

    // With a sprite the ground is only tinted with its material.
    GameObject* tinted = GameObject::Create("Tinted");
    auto* sr = tinted->AddComponent<SpriteRenderer>();
    tinted->AddComponent<BoxCollider2D>();
    auto* g2 = tinted->AddComponent<Ground>();
    g2->material = std::make_shared<Material>();
    g2->material->color = Color::green();
    Frame();
    EXPECT_EQ(sr->color, Color::green());
    EXPECT_FALSE(tinted->GetComponent<MeshRenderer>());
}

TEST_F(EffectsTest, ColourVariantsTintAndBecomeGroundUnlessBrownOrRound) {
    // Looked up by the number of the `ObjectColor` value, so the order of this list matters.
    const std::vector<Color> colours{Color::Hex("#C98B4E"), Color::blue(),   Color::Hex("#F48FB1"),
                                     Color::green(),        Color::yellow(), Color::Hex("#FB8C00")};
    // The tint is expected in all four cases; only the tag differs. Brown and round pieces keep
    // the tag they had, and the others turn from Block into Ground.
    struct Case {
        ObjectColor colour;
        bool circle;
        const char* tag;
    };
    for (Case c : {Case{ObjectColor::brown, false, "Block"}, Case{ObjectColor::blue, false, "Ground"},
                   Case{ObjectColor::orange, false, "Ground"}, Case{ObjectColor::green, true, "Block"}}) {
        GameObject* go = GameObject::Create("Piece");
        go->setTag("Block");
        auto* sr = go->AddComponent<SpriteRenderer>();
        // Off while the component is added and filled in, so that its colours and flags are in
        // place by the time switching the piece on sets it up.
        go->SetActive(false);
        auto* cc = go->AddComponent<ColorObjectController>();
        cc->listColor = colours;
        cc->color = c.colour;
        cc->isCircle = c.circle;
        go->SetActive(true);
        EXPECT_EQ(sr->color, colours[static_cast<size_t>(c.colour)]) << static_cast<int>(c.colour);
        EXPECT_EQ(go->tag(), c.tag) << static_cast<int>(c.colour);
    }
}

TEST_F(EffectsTest, TheLiquidPassDrawsTheDropsIntoItsTextureAndComposesWater) {
    const int water = Layers::NameToLayer("Water");
    Camera* main = MakeCamera(5, Color::white());
    // The main camera leaves the water layer out, so a drop can reach the picture only by way of
    // the liquid pass.
    main->cullingMask.value = Layers::kAll & ~(1u << water);
    GameObject* lc = GameObject::Create("Liquid Camera");
    lc->transform()->setPosition({0, 0, -10});
    auto* liquid = lc->AddComponent<Camera>();
    liquid->orthographicSize = 5;
    // Clear, so that the texture stays transparent where there is no drop and the white behind
    // shows through.
    liquid->backgroundColor = Color::clear();
    liquid->cullingMask.value = 1u << water;
    auto* pass = main->gameObject()->AddComponent<LiquidManager>();
    pass->_material = Materials::Get("Liquid");
    pass->_liquidCamera = liquid;
    pass->Awake();
    // The liquid camera does not draw by itself; the pass has it switched off and still gets the
    // drops from it.
    EXPECT_FALSE(liquid->enabled());
    for (float x : {-0.8f, 0.0f, 0.8f}) {
        GameObject* d = GameObject::Create("Drop");
        d->setLayer(water);
        d->transform()->setPosition({x, 0});
        d->transform()->setLocalScale({2.5f, 2.5f, 1});
        d->AddComponent<SpriteRenderer>()->sprite = Sprites::Find("_soft");
    }
    auto shot = Shot();
    // The first pixel is in the middle of the picture, among the drops. The second is 90 rows
    // away, 4.5 units at 20 pixels a unit, where no drop reaches and the background must be
    // unchanged.
    EXPECT_TRUE(Near(shot->GetPixel(100, 100), Materials::Get("Liquid")->color, 0.05f));
    EXPECT_TRUE(Near(shot->GetPixel(100, 10), Color::white()));
    pass->SetMaterialColor(Color::red());
    // A second picture, because the new colour shows only in what is drawn after the change.
    shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(100, 100), Color::red(), 0.05f));
}

TEST_F(EffectsTest, TheSandboxRunsEveryStepWithoutAProblem) {
    // Made before the scene is loaded, so that problems met while loading count as well.
    ProblemLog log;
    ASSERT_TRUE(GameScenes::LoadNamed("effects_sandbox"));
    auto* sandbox = World::FindObjectOfType<EffectsSandbox>();
    ASSERT_TRUE(sandbox);
    Frame();
    int seen = 0;
    for (int i = 0; i < EffectsSandbox::StepCount(); ++i) {
        EXPECT_EQ(sandbox->step(), i);
        // One bit for each step seen. With three steps the full set is binary 111, which is (1 <<
        // 3) - 1 = 7.
        seen |= 1 << sandbox->step();
        // A little past each change, so rounding of the frame clock does not matter.
        Seconds(sandbox->interval + 0.05);
    }
    // After the last step the sandbox begins again at the first.
    EXPECT_EQ(sandbox->step(), 0);
    EXPECT_EQ(seen, (1 << EffectsSandbox::StepCount()) - 1);
    EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
}

}  // namespace
