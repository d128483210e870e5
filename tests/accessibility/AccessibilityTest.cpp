// Play for everyone: a level won from the keyboard alone and with the hold as a toggle (the real
// game process, keys through the input layer), each reduced-motion switch keeping its effect off
// while the game still shows what play needs, and the colour-vision filter on pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ColourVision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "flow/FlowFixture.h"
#include "objects/CameraShake.h"
#include "objects/EffectController.h"
#include "objects/Explosion.h"
#include "services/Accessibility.h"
#include "support/GameProcess.h"

namespace zr::test {
namespace {

std::string Script(const char* name) {
    return std::string("--headless --script '") + ZIPLINE_SOURCE_DIR + "/tests/accessibility/" + name + "'";
}

// ---- Keyboard and the toggled hold, as a player's process runs them.

TEST(KeyboardPlayTest, ALevelIsWonWithTheArrowKeysAndSpaceAlone) {
    Ran r = RunGame(Script("keyboard_win.json"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("passed: 1 expectations, 0 failed"), std::string::npos) << r.output;
}

TEST(KeyboardPlayTest, WithTheToggleATapStartsSendingAndTheNextStopsIt) {
    Ran on = RunGame("--hold-toggle " + Script("toggle_win.json"));
    EXPECT_EQ(on.status, 0) << on.output;
    // The same taps as plain presses send one person each: the toggle is what keeps them going.
    Ran off = RunGame(Script("toggle_win.json"));
    EXPECT_NE(off.status, 0);
    EXPECT_NE(off.output.find("found released: 1"), std::string::npos) << off.output;
}

TEST(KeyboardPlayTest, AHeldKeyNeedsAKnownKeyAndSaneSeconds) {
    struct Case {
        const char* action;
        bool ok;
    } cases[] = {
        {R"({"key": {"name": "RightArrow", "for": 0.5}})", true},
        {R"({"key": "Space"})", true},
        {R"({"key": {"name": "Space"}})", false},
        {R"({"key": {"name": "Space", "for": -1}})", false},
        {R"({"key": {"name": "Space", "for": 1e9}})", false},
        {R"({"key": {"name": "Space", "for": "1"}})", false},
        {R"({"key": {"name": "Nope", "for": 1}})", false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = nlohmann::json::parse(std::string(R"({"actions": [)") + c.action + "]}");
        EXPECT_EQ(ScriptRunner::Check(script, error), c.ok) << c.action << ": " << error;
    }
}

TEST(KeyboardPlayTest, TheCommandLineRefusesAnUnknownTextSizeOrColourVision) {
    for (const char* args : {"--text-size huge --frames 1", "--cvd blue --frames 1"}) {
        Ran r = RunGame(std::string("--headless ") + args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    }
}

// ---- Reduced motion, in the game scene.

class ReducedMotionTest : public FlowFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Accessibility::SetReducedMotion(GetParam());
        Boot();
    }
    void TearDown() override {
        Accessibility::OverrideReducedMotion(std::nullopt);
        FlowFixture::TearDown();
    }
    bool reduced() const { return GetParam(); }
};

TEST_P(ReducedMotionTest, TheCameraNeitherShakesNorZooms) {
    CameraShake* shake = CameraShake::Find();
    ASSERT_TRUE(shake && shake->cam);
    Camera* cam = shake->cam->GetComponent<Camera>();
    Vector3 rest = shake->cam->transform()->localPosition();
    float size = cam->orthographicSize;
    shake->Shake(0.3f, 0.5f);
    shake->ZoomIn({1, 1, 0});
    float moved = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        moved = std::max(moved, Vector3::Distance(shake->cam->transform()->localPosition(), rest));
    }
    EXPECT_EQ(moved > 0, !reduced()) << "largest jolt " << moved;
    EXPECT_EQ(cam->orthographicSize < size, !reduced()) << "size " << cam->orthographicSize;
}

TEST_P(ReducedMotionTest, TheWinBurstsAndTheBlastFlashStayOffButTheBlastShows) {
    EffectController* fx = EffectController::instance;
    ASSERT_TRUE(fx);
    fx->StartFireWork();
    EXPECT_EQ(fx->fireWorkShown(), !reduced());
    auto* blast = dynamic_cast<Explosion*>(fx->explosion.get());
    ASSERT_TRUE(blast && blast->Flash && blast->Main);
    fx->ExplosionEffect(Vector3{0, 0, 0});
    EXPECT_EQ(blast->Flash->isPlaying(), !reduced());
    // Where the blast went off is part of play: it shows either way.
    EXPECT_TRUE(blast->Main->isPlaying());
}

TEST_P(ReducedMotionTest, PulsesHoldTheirCalmPoseAndPopsDoNotOvershoot) {
    // The current level's button breathes; the rescue target pulses while the head is in it.
    struct Case {
        const char* controller;
        const char* flag;
    } cases[] = {{"ListButton", "Current"}, {"RescueTarget", "Trigger"}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.controller);
        auto* anim = go->AddComponent<Animator>();
        anim->setController(c.controller);
        anim->SetBool(c.flag, true);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 90; ++i) {
            anim->Advance(1 / 60.0f);
            float s = go->transform()->localScale().x;
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        EXPECT_EQ(hi - lo > 0.01f, !reduced()) << c.controller << " scale " << lo << " to " << hi;
        // Still told apart from its plain state.
        EXPECT_GT(hi, 1.01f) << c.controller;
    }
    // A pressed button springs back past its size, except with less motion.
    GameObject* go = GameObject::Create("Button");
    auto* anim = go->AddComponent<Animator>();
    anim->setController("Button");
    anim->SetBool("Active", true);
    for (int i = 0; i < 10; ++i) anim->Advance(1 / 60.0f);
    anim->SetBool("Active", false);
    float hi = 0;
    for (int i = 0; i < 30; ++i) {
        anim->Advance(1 / 60.0f);
        hi = std::max(hi, go->transform()->localScale().x);
    }
    EXPECT_EQ(hi > 1.001f, !reduced()) << "largest scale " << hi;
}

INSTANTIATE_TEST_SUITE_P(Motion, ReducedMotionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });

// ---- The colour-vision filter.

TEST(ColourVisionTest, RedAndGreenMeetForRedGreenBlindnessAndGreyStaysGrey) {
    auto simulate = [](unsigned char r, unsigned char g, unsigned char b, ColourVision::Deficiency k) {
        unsigned char c[3] = {r, g, b};
        ColourVision::Simulate(c, k);
        return std::array<int, 3>{c[0], c[1], c[2]};
    };
    auto distance = [](std::array<int, 3> a, std::array<int, 3> b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    using D = ColourVision::Deficiency;
    // The danger red and the rescue green of the palette come less than half as far apart.
    int apart = distance({0xE5, 0x39, 0x35}, {0x2E, 0xAD, 0x5B});
    for (D k : {D::Protanopia, D::Deuteranopia}) {
        int seen = distance(simulate(0xE5, 0x39, 0x35, k), simulate(0x2E, 0xAD, 0x5B, k));
        EXPECT_LT(seen * 2, apart) << "deficiency " << static_cast<int>(k);
    }
    // Blue and green, apart for red-green blindness, meet for blue-yellow blindness more.
    int blueGreen =
        distance(simulate(0x3F, 0xA9, 0xF5, D::Tritanopia), simulate(0x2E, 0xAD, 0x5B, D::Tritanopia));
    EXPECT_LT(blueGreen, distance({0x3F, 0xA9, 0xF5}, {0x2E, 0xAD, 0x5B}));
    for (D k : {D::Protanopia, D::Deuteranopia, D::Tritanopia}) {
        auto grey = simulate(128, 128, 128, k);
        EXPECT_LE(distance(grey, {128, 128, 128}), 3) << static_cast<int>(k);
    }
    // A whole picture keeps its alpha.
    RenderTexture rt(2, 1);
    rt.Clear(Color(1, 0, 0, 0.5f));
    ColourVision::Simulate(rt, D::Deuteranopia);
    EXPECT_NEAR(rt.GetPixel(0, 0).a, 0.5f, 0.01f);
    EXPECT_GT(rt.GetPixel(1, 0).g, 0.2f) << "pure red reads partly as green-yellow";
}

}  // namespace
}  // namespace zr::test
