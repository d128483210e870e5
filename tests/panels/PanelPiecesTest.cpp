// The pieces the end panels are made of: the animated buttons driven by the pointer, the win
// fireworks and the gliding decoration's path.

#include <gmock/gmock.h>

#include "PanelsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "flow/ContinuePanel.h"
#include "flow/GameScenes.h"
#include "flow/Node.h"
#include "flow/PanelSandbox.h"
#include "flow/PausePanel.h"
#include "objects/EffectController.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

// Exercises the smaller parts by the means that drive them in play. The button and firework tests
// boot the whole game and use simulated pointer events or a reported win. The NodeTest cases load
// or build a scene of their own, one to step through the sandbox's panels while the log is
// captured, the other to compare a decoration's stored path with curves worked out separately.
class PanelPiecesTest : public PanelsFixture {};

TEST_F(PanelPiecesTest, AnAnimatedButtonSqueezesOnPressAndActsOnRelease) {
    Boot();
    Start(2);
    Lose();
    GameObject* button = GameObject::Find("LoseReplayButton");
    ASSERT_TRUE(button);
    Animator* anim = button->GetComponent<Animator>();
    ASSERT_TRUE(anim);
    Vector2 at;
    // Fills `at` with the button's place on screen. The button is looked up after Lose(), when its
    // panel is open and can be hit.
    ASSERT_TRUE(Input::ScreenPointOf(button, at));

    Input::SimulatePointerDown(at);
    // Time for the animator to bring the scale below 0.95 while the pointer is still down.
    Frames(6);
    EXPECT_TRUE(anim->GetBool("Active"));
    EXPECT_LT(button->transform()->localScale().x, 0.95f) << "squeezed while held";
    EXPECT_EQ(Analytics::Count("Replay_Lose"), 0);

    Input::SimulatePointerUp(at);
    Frame();
    // A single frame after the release is enough: the press alone had counted nothing, so the
    // action belongs to the release.
    EXPECT_EQ(Analytics::Count("Replay_Lose"), 1);
    EXPECT_FALSE(anim->GetBool("Active"));
    Seconds(0.5);
    EXPECT_TRUE(game->isInGame);
    EXPECT_FALSE(Shown("LosePanel"));
}

TEST_F(PanelPiecesTest, TheWinFireworksPlayWhileThePanelIsOpenAndClearWithIt) {
    Boot();
    EffectController* effects = EffectController::instance;
    ASSERT_TRUE(effects);
    ASSERT_EQ(effects->fireWorks.size(), static_cast<size_t>(EffectController::kFireWorks));
    EXPECT_FALSE(effects->fireWorkShown());
    Start(1);
    Win(3);
    Seconds(1.5);
    int live = 0;
    for (const auto& fw : effects->fireWorks) {
        ASSERT_TRUE(fw);
        EXPECT_TRUE(fw->activeSelf());
        // Summed over the fireworks, so one that has no particle alive at this instant does not
        // fail the test.
        live += fw->GetComponent<ParticleSystem>()->particleCount();
    }
    EXPECT_GT(live, 0);

    // No frame runs between this call and the checks, so the fireworks have to be switched off and
    // emptied within the call itself.
    win()->OnNextLevelButton();
    for (const auto& fw : effects->fireWorks) {
        EXPECT_FALSE(fw->activeSelf());
        EXPECT_EQ(fw->GetComponent<ParticleSystem>()->particleCount(), 0);
    }
}

class NodeTest : public SceneFixture {};

TEST_F(NodeTest, TheSandboxSceneShowsEachPanelCleanly) {
    // Created before the scene is loaded, so that messages from the loading are caught as well.
    LogCapture log;
    ASSERT_TRUE(GameScenes::LoadNamed("panels_sandbox"));
    auto* sandbox = World::FindObjectOfType<PanelSandbox>();
    ASSERT_TRUE(sandbox);
    sandbox->period = 0;
    // Indexed by form number; forms 2 and 3 are two forms of the same object, hence the repeated
    // name. The size follows kForms, so a form added there without a name here leaves a null
    // entry.
    const char* shown[PanelSandbox::kForms] = {"LosePanel", "ContinuePanel", "ThreeStarOffer",
                                               "ThreeStarOffer", "PausePanel"};
    for (int form = 0; form < PanelSandbox::kForms; ++form) {
        sandbox->ShowForm(form);
        Frames(20);
        GameObject* panel = GameObject::Find(shown[form]);
        EXPECT_TRUE(panel && panel->activeInHierarchy()) << form;
    }
    for (const char* prefix : {"LOAD:", "ANIM:", "RENDER:", "UI:", "PHYSICS:"})
        EXPECT_FALSE(log.contains(prefix)) << log.text();
}

TEST_F(NodeTest, TheDecorationFollowsItsTwoCurvesOverItsTime) {
    GameObject* holder = GameObject::Create("Holder");
    auto control = [&](const char* name, float x) {
        GameObject* go = GameObject::Create(name, holder);
        go->transform()->setLocalPosition({x, 5, 0});  // only x counts
        return Ref<Transform>(go->transform());
    };
    GameObject* go = GameObject::Create("Node", holder);
    // Kept inactive while its points and time are filled in, so the gliding begins only when it is
    // switched on below.
    go->SetActive(false);
    Node* node = go->AddComponent<Node>();
    node->start1 = control("S1", -10);
    node->start2 = control("S2", -4);
    node->start3 = control("S3", 0);
    node->end1 = control("E1", 2);
    node->end2 = control("E2", 3);
    node->end3 = control("E3", 6);
    node->time = 1;

    const float r = 1.5f;
    // Building the path with a known swing makes the expected heights exact. The controls' own y
    // of 5 must not appear in the result.
    node->BuildPath(r);
    // The quadratic Bézier formula, written out here so that the expected points do not come from
    // the code under test.
    auto bezier = [](Vector3 a, Vector3 b, Vector3 c, float t) {
        return a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + c * (t * t);
    };
    struct Sample {
        int index;
        Vector3 expected;
    };
    // The path has 50 points per curve and point i uses t = (i + 1) / 50. Index 49 is t = 1, the
    // end of the first curve. The second curve's t runs on from 1.02 to 2 and is not brought back
    // to 0..1: at t = 2 the weights are 1, -4 and 4, so x is 2 - 12 + 24 = 14.
    const Sample samples[] = {
        {0, bezier({-10, r, 1}, {-4, -r, 1}, {0, r, 1}, 0.02f)},
        {49, {0, r, 1}},
        {50, bezier({2, -r, 1}, {3, r, 1}, {6, -r, 1}, 1.02f)},
        {99, bezier({2, -r, 1}, {3, r, 1}, {6, -r, 1}, 2.0f)},
    };
    for (const Sample& s : samples) {
        const Vector3 p = node->position[static_cast<size_t>(s.index)];
        EXPECT_NEAR(p.x, s.expected.x, 1e-4) << s.index;
        EXPECT_NEAR(p.y, s.expected.y, 1e-4) << s.index;
        EXPECT_NEAR(p.z, 1, 1e-6) << s.index;
    }

    // Created, it glides from its first point to its last over `time`.
    go->SetActive(true);
    Frames(2);
    // Point 49 is the end of the first curve, whose height is the swing itself, so it shows the
    // value picked for this run.
    const float swing = node->position[49].y;
    EXPECT_GE(swing, -2.0f);
    EXPECT_LE(swing, 2.0f);
    // The glide takes 1 second, so it has ended and the object rests on the last point.
    Seconds(1.1);
    const Vector3 end = node->position[99];
    EXPECT_NEAR(go->transform()->localPosition().x, end.x, 1e-3);
    EXPECT_NEAR(go->transform()->localPosition().y, end.y, 1e-3);
}

}  // namespace
