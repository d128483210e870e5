#pragma once
// Render tests: a fresh world on a small headless screen, a camera helper and pixel probes.

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Input.h"
#include "support/SceneFixture.h"

namespace zr::test {

class RenderFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Screen::SetSize(200, 200, 1.0f);
        SortingLayers::Reset();
        Input::Reset();
        RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    }
    void TearDown() override {
        Input::Reset();
        SceneFixture::TearDown();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight, 1.0f);
    }
    // A main camera at the origin framing `size` units up and down, clearing to `background`.
    static Camera* MakeCamera(float size = 5.0f, Color background = Color::black()) {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform()->setPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        cam->backgroundColor = background;
        return cam;
    }
    static std::unique_ptr<RenderTexture> Shot() { return RenderSystem::Capture(); }
};

// Colours match within a tolerance per channel (0..1).
inline ::testing::AssertionResult Near(Color actual, Color expected, float tol = 0.03f) {
    auto off = [&](float a, float e) { return std::fabs(a - e) > tol; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got " << actual.ToHex() << " (a=" << actual.a << "), expected " << expected.ToHex()
               << " (a=" << expected.a << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace zr::test
