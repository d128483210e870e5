// The tutorials as a player meets them in the shipped levels, through taps and drags: each shows
// the first time its level is played on an installation and no more after a restart on the same
// data; the booster tutorials end at their booster or at the player's own first drag; the first
// level's card and drag hint step aside when the player starts dragging.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/RopeController.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "flow/FlowFixture.h"
#include "flow/GameUI.h"
#include "flow/TutBoosterController.h"
#include "flow/TutController.h"
#include "flow/tutlv1Panel.h"
#include "support/GameProcess.h"

namespace zr::test {
namespace {

class TutorialTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The shipped levels, with their tutorials.
        LevelGenerator::SetLevelsDir("");
        GameUI::teleportReady = true;
    }
    // The game again on the same stored data, as after closing and reopening it.
    void Restart() {
        FrameLoop::ResetWorld();
        MasterControl::Reset();
        Input::Reset();
        Boot();
    }
    void Play(int level) {
        ASSERT_TRUE(app->StartLevel(GameMode::Normal, level, screen::menuchap));
        Seconds(0.6);
        ASSERT_TRUE(game->isInGame) << "level " << level << " did not set up";
        hud = GameUI::instance;
        ASSERT_TRUE(hud);
    }
    static bool On(GameObject* go) { return go && go->activeInHierarchy(); }
    static void PressAt(Vector2 screen) {
        Input::SimulatePointerDown(screen);
        Frame();
    }
    static void ReleaseAt(Vector2 screen) {
        Input::SimulatePointerUp(screen);
        Frame();
    }
    static void TapScreen(Vector2 screen) {
        PressAt(screen);
        ReleaseAt(screen);
    }
    void Tap(GameObject* go) {
        Vector2 at;
        ASSERT_TRUE(go && Input::ScreenPointOf(go, at));
        TapScreen(at);
    }
    static Vector2 Head() { return ScriptRunner::WorldToScreen(RopeController::instance->HeadPosition()); }
    // The tutorial's darkening, its hands, and the booster drawn last among the boosters.
    bool TutorialShown() const { return On(hud->tutFilter.get()); }
    GameObject* LastBooster() const {
        Transform* parent = hud->teleBooster->transform()->parent();
        return parent->GetChild(parent->childCount() - 1)->gameObject();
    }
    GameObject* EraseHint() const { return GameObject::Find("EraseHint"); }

    GameUI* hud = nullptr;
};

TEST_F(TutorialTest, TheEraseTutorialPointsAtTheBoosterThenAtTheLaserOncePerInstallation) {
    Boot();
    Play(3);
    EXPECT_TRUE(TutorialShown());
    EXPECT_TRUE(On(hud->handEraseTut.get()));
    EXPECT_FALSE(On(hud->handTeleTut.get()));
    EXPECT_EQ(LastBooster(), hud->eraseBooster->gameObject()) << "the erase booster stands above the filter";
    EXPECT_EQ(PlayerPrefs::GetInt("TutBoosterErase", 0), 1);

    Tap(hud->eraseBooster->gameObject());
    EXPECT_FALSE(TutorialShown());
    EXPECT_FALSE(On(hud->handEraseTut.get()));
    ASSERT_TRUE(On(EraseHint())) << "the second hint points at what to erase";

    // The touch that removes the laser takes the hint away with it.
    int removable = static_cast<int>(GameplayController::instance->listRemovableObjectInLevel.size());
    TapScreen(ScriptRunner::WorldToScreen({4.75f, -3.0f}));
    EXPECT_FALSE(On(EraseHint()));
    Seconds(0.5);
    EXPECT_LT(static_cast<int>(GameplayController::instance->listRemovableObjectInLevel.size()), removable);

    Restart();
    Play(3);
    EXPECT_FALSE(TutorialShown());
    EXPECT_FALSE(On(hud->handEraseTut.get()));
    Tap(hud->eraseBooster->gameObject());
    EXPECT_FALSE(On(EraseHint())) << "without the tutorial the booster works on its own";
    EXPECT_TRUE(GameplayController::instance->isBoosting);
}

TEST_F(TutorialTest, TheTeleportTutorialEndsAtItsBoosterAtThePlayersOwnDragOrWhenTheLevelGoes) {
    enum class Way { Booster, Drag, Home };
    for (Way way : {Way::Booster, Way::Drag, Way::Home}) {
        SCOPED_TRACE(static_cast<int>(way));
        PlayerPrefs::DeleteAll();
        Restart();
        Play(8);
        ASSERT_TRUE(TutorialShown());
        EXPECT_TRUE(On(hud->handTeleTut.get()));
        EXPECT_EQ(LastBooster(), hud->teleBooster->gameObject());
        ASSERT_TRUE(hud->teleBooster->interactable) << "the tutorial's level lets the booster be used";
        switch (way) {
            case Way::Booster:
                Tap(hud->teleBooster->gameObject());
                EXPECT_TRUE(HumanController::instance->isTeleport) << "the press used the booster";
                break;
            case Way::Drag:
                // The filter darkens but lets the press through to the rope's head.
                PressAt(Head());
                EXPECT_TRUE(RopeController::instance->isMoving);
                ReleaseAt(Head());
                break;
            case Way::Home:
                app->OnClickButtonHome();
                Seconds(0.2);
                break;
        }
        EXPECT_FALSE(TutorialShown());
        EXPECT_FALSE(On(hud->handTeleTut.get()));
        EXPECT_EQ(TutBoosterController::instance, nullptr);
        if (way != Way::Home) {
            EXPECT_EQ(LastBooster(), hud->eraseBooster->gameObject()) << "order back to normal";
        }
        EXPECT_EQ(PlayerPrefs::GetInt("TutBoosterTele", 0), 1);

        Restart();
        Play(8);
        EXPECT_FALSE(TutorialShown()) << "shown once per installation";
    }
}

TEST_F(TutorialTest, TheFirstLevelsCardAndDragHintStepAsideForThePlayersDrag) {
    Boot();
    Play(1);
    GameObject* card = app->tutlv1.get();
    ASSERT_TRUE(card);
    GameObject* dragHint = GameObject::Find("DragHint");
    ASSERT_TRUE(dragHint);
    EXPECT_TRUE(On(card));
    EXPECT_TRUE(On(dragHint));
    // The card keeps clear of the rope's head: the press there starts the drag.
    PressAt(Head());
    ASSERT_TRUE(RopeController::instance->isMoving) << "the press at the head was not the rope's";
    Frame();
    EXPECT_FALSE(On(card));
    EXPECT_FALSE(On(dragHint)) << "the drag hint stops once the player drags";
    ReleaseAt(Head());
    EXPECT_EQ(PlayerPrefs::GetInt("TutLevel1", 0), 1);

    // A replay shows the level's own hint again, the card no more; a tap closes the card too.
    Restart();
    Play(1);
    EXPECT_FALSE(On(app->tutlv1.get()));
    EXPECT_TRUE(On(GameObject::Find("DragHint")));
    PlayerPrefs::DeleteAll();
    Restart();
    Play(1);
    ASSERT_TRUE(On(app->tutlv1.get()));
    Tap(app->tutlv1.get());
    EXPECT_FALSE(On(app->tutlv1.get()));
    EXPECT_TRUE(On(GameObject::Find("DragHint"))) << "closing the card is not a drag";
}

// The same through the game's own process: the second run on the same data folder waits in vain.
TEST_F(TutorialTest, ARestartOfTheGameOnTheSameDataShowsEachTutorialNoMore) {
    namespace fs = std::filesystem;
    fs::path root = Paths::MakeTempDir("zipline-tutorials");
    struct Case {
        int level;
        const char* shown;
    };
    for (const Case& c : {Case{1, "TutLv1Panel"}, Case{3, "HandErase"}, Case{8, "HandTele"}}) {
        SCOPED_TRACE(c.shown);
        fs::path data = root / c.shown, script = root / (std::string(c.shown) + ".json");
        fs::create_directories(data);
        std::ofstream(script) << R"({"actions": [{"start": {"family": "Normal", "level": )" << c.level
                              << R"(}}, {"until": "shown:)" << c.shown << R"(", "timeout": 1}]})";
        std::string args = "--headless --data-dir '" + data.string() + "' --script '" + script.string() + "'";
        Ran first = RunGame(args);
        EXPECT_EQ(first.status, 0) << first.output;
        Ran second = RunGame(args);
        EXPECT_NE(second.status, 0) << second.output;
        EXPECT_NE(second.output.find(std::string("shown:") + c.shown), std::string::npos) << second.output;
    }
    fs::remove_all(root);
}

TEST_F(TutorialTest, TheCardsFingerSweepsBetweenItsBoundsAndItsCircleTurns) {
    auto go = std::make_unique<GameObject>("Hint");
    auto* tut = go->AddComponent<TutController>();
    GameObject* finger = go->AddChild(std::make_unique<GameObject>("Finger"));
    GameObject* circle = go->AddChild(std::make_unique<GameObject>("Circle"));
    tut->finger = finger;
    tut->circle = circle;
    tut->offset = 3;
    tut->speed = 0.1f;
    tut->angle = 2;
    World::AddRoot(std::move(go));
    float lo = 0, hi = 0;
    int turns = 0;
    bool wasLeft = true;
    for (int i = 0; i < 200; ++i) {
        Frame();
        float x = finger->transform()->localPosition().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        if (tut->moveLeft != wasLeft) ++turns;
        wasLeft = tut->moveLeft;
    }
    // With offset 3 the sweep runs from -2 to 2 (a step past each end before turning).
    EXPECT_NEAR(lo, -2.0f, 0.11f);
    EXPECT_NEAR(hi, 2.0f, 0.11f);
    EXPECT_GE(turns, 4);
    EXPECT_NE(circle->transform()->localEulerAngles().z, 0.0f);
    tut->ResetTut();
    EXPECT_NEAR(circle->transform()->localEulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace zr::test
