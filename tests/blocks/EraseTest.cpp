// The erase booster end to end in the real game scene: a level with two removable obstacles,
// the stage armed as the HUD's button arms it, and taps through the pointer input.

#include <filesystem>
#include <fstream>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/RopeController.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "flow/ChapterProgression.h"
#include "flow/FlowFixture.h"
#include "flow/GameUI.h"
#include "objects/Block.h"
#include "objects/MoveablePlatform.h"
#include "objects/ObjectPooler.h"
#include "objects/RemovableObject.h"
#include "services/DevSwitch.h"
#include "services/ScreenStack.h"

using namespace zr;
using namespace zr::test;

namespace {

// Plays the erase booster in a level that SetUp writes to disk, starts through the app and lets
// run for half a second. The tests arm the booster on the gameplay controller, tap world points
// through the camera and the simulated pointer, then read the result from the controller, the
// obstacles and the button. The controller's list of removable objects ties these together: it
// shrinks as obstacles go, and CheckErase is expected to show the button only while something is
// left in it. The last test uses the same level to check that moving pieces run in the played copy
// and that a replay does not double them.
class EraseTest : public FlowFixture {
protected:
    static constexpr int kLevel = 2;
    // These two points repeat the positions given to the crate and the wall in WriteLevel's JSON.
    // The taps aim at them, so a piece moved there must be moved here too.
    static constexpr Vector2 kCrateAt{-2.5f, -5.5f};
    static constexpr Vector2 kWallAt{3.5f, 4.5f};

    void SetUp() override {
        FlowFixture::SetUp();
        // The level file has to be in place before StartLevel asks for level 2.
        WriteLevel();
        Boot();
        ASSERT_TRUE(app->StartLevel(GameMode::Normal, kLevel, screen::menuchap));
        Seconds(0.5);
        ASSERT_TRUE(game->isInGame);
        gameplay = GameplayController::instance;
        ASSERT_TRUE(gameplay);
        crate = Find("Crate");
        wall = Find("Wall");
        ASSERT_TRUE(crate && wall);
        // The HUD's erase button, as far as the stage is concerned: an object CheckErase shows.
        button = GameObject::Create("EraseButtonStandIn");
        // The button must be assigned before CheckErase runs, since the tests read its active flag
        // as the outcome of that call.
        GameUI::instance->eraseBoosterButtonObj = button;
        GameUI::instance->CheckErase();
    }

    // Level 2: the shipped first level with a crate low on the left and a wall high on the right,
    // and a platform and a flying block low down, out of the way.
    void WriteLevel() {
        // The path is built with LevelAssetName from the same mode and number that StartLevel
        // gets, so the two cannot drift apart.
        std::filesystem::path to = levels + "/" + LevelAssetName(GameMode::Normal, kLevel) + ".json";
        std::filesystem::create_directories(to.parent_path());
        std::ofstream(to) << R"({
  "name": "Level 2",
  "components": [{"type": "LevelMap", "totalManInHouse": 3, "totalManRequire": 2, "totalManMax": 3}],
  "children": [
    {"name": "Template", "children": [
      {"name": "Dynamic", "children": [
        {"prefab": "RemovableCrate", "name": "Crate", "position": [-2.5, -5.5]},
        {"prefab": "RemovableWall", "name": "Wall", "position": [3.5, 4.5]},
        {"prefab": "MoveablePlatform", "name": "Shuttle", "position": [-4, -8]},
        {"prefab": "BlockFly", "name": "Flyer", "position": [4.5, -8]}
      ]},
      {"name": "Static", "children": [
        {"name": "StartPosition", "position": [-2.6, 2.4]},
        {"name": "EndPosition", "position": [2.4, -3.2]}
      ]}
    ]}
  ]
})";
    }
    static GameObject* Find(const char* name) { return GameObject::Find(name); }
    // Press and release fall in separate frames, so one tap takes two frames of game time. Two
    // taps in a row are therefore only a few frames apart, which the quick-tap test relies on.
    static void Tap(Vector2 world) {
        Vector2 screen = Camera::main()->WorldToScreenPoint(Vector3(world)).xy();
        Input::SimulatePointerDown(screen);
        Frame();
        Input::SimulatePointerUp(screen);
        Frame();
    }
    static SpriteRenderer* Sprite(GameObject* go) { return go->GetComponent<RemovableObject>()->sr.get(); }
    // Gives the first active object in the erase pool, or null when no effect is playing. Empty
    // pool entries are skipped.
    GameObject* ActiveEffect() const {
        for (auto& fx : gameplay->erasePooler->GetComponent<ObjectPooler>()->listPools)
            if (fx && fx->activeSelf()) return fx.get();
        return nullptr;
    }

    GameplayController* gameplay = nullptr;
    GameObject *crate = nullptr, *wall = nullptr, *button = nullptr;
};

TEST_F(EraseTest, ArmedTheObstaclesPulseAboveTheFilterAndComeBackWhenTheAimEnds) {
    ASSERT_EQ(gameplay->listRemovableObjectInLevel.size(), 2u);
    SpriteRenderer* sr = Sprite(wall);
    ASSERT_TRUE(sr);
    // Layer and order are saved before arming, because arming overwrites both and the end of the
    // test compares against them.
    std::string layer = sr->sortingLayerName;
    int order = sr->sortingOrder;
    gameplay->OnEraseBoosting();
    EXPECT_TRUE(Shown("EraseFilter"));
    EXPECT_EQ(sr->sortingLayerName, "UI");
    EXPECT_EQ(sr->sortingOrder, 101);
    // Both start outside the range of alpha values expected below, so the first frame replaces
    // them.
    float lo = 9, hi = -9;
    for (int i = 0; i < 12; ++i) {
        Frame();
        lo = std::min(lo, sr->color.a);
        hi = std::max(hi, sr->color.a);
        EXPECT_FLOAT_EQ(sr->color.r, 1.0f);
    }
    EXPECT_GE(lo, 0.4f);
    // Alpha may swing from 0.4 up to 1.4, so values above 1 are accepted; the small margin only
    // absorbs float rounding.
    EXPECT_LE(hi, 1.4f + 1e-5f);
    EXPECT_GT(hi - lo, 0.3f) << "it pulses";
    gameplay->OnDeActiveEraseBoosting();
    Frames(2);
    EXPECT_FALSE(Shown("EraseFilter"));
    EXPECT_EQ(sr->sortingLayerName, layer);
    EXPECT_EQ(sr->sortingOrder, order);
    EXPECT_EQ(sr->color, Color::white());
    EXPECT_FALSE(wall->GetComponent<RemovableObject>()->isActive);
}

TEST_F(EraseTest, AMissKeepsTheAimTwoQuickTapsRemoveOneObstacleAndNoneTouchesTheRopeOrThePeople) {
    RopeController* rope = RopeController::instance;
    HumanController* humans = HumanController::instance;
    ASSERT_TRUE(rope && humans && rope->ropeHead);
    // Taken before any tap, to show at the end that the rope head has not moved.
    Vector2 head = rope->ropeHead->position();
    gameplay->OnEraseBoosting();
    Frame();
    // A miss in open play keeps the aim (and lands on the filter, not on the play area).
    Tap({0, 0});
    EXPECT_TRUE(gameplay->isBoosting);
    EXPECT_FALSE(ActiveEffect());
    Tap(kCrateAt);
    // The effect plays where the crate stands, in front of it.
    GameObject* fx = ActiveEffect();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->transform()->position(), (Vector3{kCrateAt.x, kCrateAt.y, -3}));
    // This tap comes while the crate's effect is still playing, and it must not start a second
    // removal: the wall is still standing at the end and only one object has left the list.
    Tap(kWallAt);
    EXPECT_TRUE(crate->activeSelf()) << "the crate goes when its effect ends";
    // One second is enough for the effect to finish; the crate is switched off and the aim ends
    // within that time.
    Seconds(1);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_FALSE(gameplay->isBoosting);
    EXPECT_FALSE(Shown("EraseFilter"));
    ASSERT_EQ(gameplay->listRemovableObjectInLevel.size(), 1u);
    EXPECT_EQ(gameplay->listRemovableObjectInLevel[0], wall->GetComponent<RemovableObject>());
    EXPECT_EQ(gameplay->onErase.size(), 1u);
    EXPECT_EQ(Sprite(wall)->sortingLayerName, "Default");
    // The aiming taps went to the booster only.
    EXPECT_EQ(rope->ropeHead->position(), head);
    EXPECT_FALSE(rope->isTap);
    EXPECT_EQ(humans->currentHuman, 0);
    EXPECT_FALSE(game->isClicked);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(EraseTest, ErasingTheLastObstacleHidesTheEraseButton) {
    // On the second pass the check at the top shows that the button outlives the first removal,
    // because the wall is still in the list.
    for (Vector2 at : {kCrateAt, kWallAt}) {
        EXPECT_TRUE(button->activeSelf());
        gameplay->OnEraseBoosting();
        Frame();
        Tap(at);
        Seconds(1);
    }
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_TRUE(gameplay->listRemovableObjectInLevel.empty());
    EXPECT_FALSE(button->activeSelf());
    // The next level brings its obstacles back, and the button with them.
    ASSERT_TRUE(app->StartLevel(GameMode::Normal, kLevel, screen::game));
    Seconds(0.5);
    EXPECT_EQ(gameplay->listRemovableObjectInLevel.size(), 2u);
    // The test asks for the check itself, now that the list holds two obstacles again.
    GameUI::instance->CheckErase();
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(EraseTest, PiecesPlayInTheLevelsCopyAndAReplayLeavesNoGuideBehind) {
    // Collects the platforms that sit under a parent named Shuttle. More than one would mean that
    // a second copy of the level is playing.
    auto shuttles = [] {
        std::vector<MoveablePlatform*> live;
        for (MoveablePlatform* p : World::FindObjectsOfType<MoveablePlatform>())
            if (p->name() == "Platform" && p->gameObject()->parent()->name() == "Shuttle") live.push_back(p);
        return live;
    };
    // The first pass looks at the level SetUp started, the second starts it again, so both are
    // judged after the same half second.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        if (play == 1) {
            ASSERT_TRUE(app->StartLevel(GameMode::Normal, kLevel, screen::game));
            Seconds(0.5);
        }
        std::vector<MoveablePlatform*> live = shuttles();
        ASSERT_EQ(live.size(), 1u);
        MoveablePlatform* mp = live[0];
        EXPECT_TRUE(mp->canMove);
        // The holder reference points into this copy, not into the template.
        ASSERT_TRUE(mp->wayPointHolder);
        EXPECT_EQ(mp->wayPointHolder->parent(), mp->gameObject()->parent());
        // The platform starts at x = -4 and must have passed -3.5 by now, which proves that it
        // moves and is not merely flagged as able to.
        EXPECT_GT(mp->rb->position().x, -4.0f + 0.5f);
        int guides = 0;
        for (Transform* t : World::FindObjectsOfType<Transform>())
            guides += t->name() == "Platform guide" ? 1 : 0;
        // There is one platform, so one guide. A guide surviving from the first play would make it
        // two on the second pass.
        EXPECT_EQ(guides, 1);
        GameObject* flyer = Find("Flyer");
        ASSERT_TRUE(flyer);
        // The block starts at y = -8 and must have risen above -7.7.
        EXPECT_GT(flyer->transform()->position().y, -8.0f + 0.3f);
    }
}

}  // namespace
