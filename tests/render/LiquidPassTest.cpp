// The liquid effect's machinery: a second camera that sees only the drops' layer draws into a
// screen-sized target, and a full-screen pass through a material composes it as water.

#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/render/PostEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "render/RenderFixture.h"

namespace zr::test {
namespace {

// What the game's liquid manager does after the main camera has drawn.
class LiquidComposer final : public PostEffect {
    ZR_COMPONENT(LiquidComposer)
public:
    Camera* liquidCamera = nullptr;
    MaterialPtr material;
    void OnRenderImage(RenderTexture& frame) override {
        RenderTexture* rt = RenderTexture::GetTemporary(frame.width(), frame.height());
        liquidCamera->targetTexture = rt;
        liquidCamera->Render();
        material->SetTexture("_LiquidTex", rt);
        Graphics::Blit(frame, frame, material.get());
        liquidCamera->targetTexture = nullptr;
        RenderTexture::ReleaseTemporary(rt);
    }
};

class LiquidPassTest : public RenderFixture {};

TEST_F(LiquidPassTest, DropsSeenOnlyByTheSecondCameraBecomeWater) {
    const int water = Layers::NameToLayer("Water");
    Camera* main = MakeCamera(5, Color::white());
    main->cullingMask.value = Layers::kAll & ~(1u << water);
    GameObject* lc = GameObject::Create("LiquidCamera");
    lc->transform()->setPosition({0, 0, -10});
    auto* liquid = lc->AddComponent<Camera>();
    liquid->orthographicSize = 5;
    liquid->backgroundColor = Color::clear();
    liquid->cullingMask.value = 1u << water;
    liquid->setEnabled(false);  // rendered by hand only
    // Three soft drops close together on the water layer.
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        GameObject* d = GameObject::Create("Drop");
        d->setLayer(water);
        d->transform()->setPosition({x, 0});
        d->transform()->setLocalScale({2.5f, 2.5f, 1});
        d->AddComponent<SpriteRenderer>()->sprite = Sprites::Find("_soft");
    }
    auto* fx = main->gameObject()->AddComponent<LiquidComposer>();
    fx->liquidCamera = liquid;
    fx->material = std::make_shared<Material>("Liquid");
    fx->material->color = Color::blue();
    fx->material->SetColor("_EdgeColor", Color::green());
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(100, 100), Color::blue()));  // inside the merged drops
    EXPECT_TRUE(Near(shot->GetPixel(100, 20), Color::white()));  // far away: the frame
    // The drops' own soft sprites never show: the main camera does not see their layer.
    EXPECT_TRUE(Near(shot->GetPixel(100, 100 + 28), Color::white()));
    // Somewhere between inside and outside lies the rim colour.
    bool rim = false;
    for (int y = 100; y < 130 && !rim; ++y) rim = Near(shot->GetPixel(100, y), Color::green(), 0.2f);
    EXPECT_TRUE(rim);
}

TEST_F(LiquidPassTest, PassWithoutItsTextureLeavesTheFrameAndSaysSo) {
    RenderTexture frame(8, 8);
    frame.Clear(Color::red());
    Material m("Liquid");
    LogCapture log;
    Graphics::Blit(frame, frame, &m);
    EXPECT_TRUE(Near(frame.GetPixel(3, 3), Color::red()));
    EXPECT_TRUE(log.contains("_LiquidTex"));
}

}  // namespace
}  // namespace zr::test
