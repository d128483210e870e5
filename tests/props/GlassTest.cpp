// Glass on real physics: what breaks it through its body and its foot, the stick's energy rule at
// its threshold, the hint once per kind, a ball bursting on a spike, and a level that requires
// nobody won, stored and paid when its glass breaks.

#include "blocks/BlocksFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "flow/FlowFixture.h"
#include "flow/WinGamePanel.h"
#include "objects/BallController.h"
#include "objects/EffectController.h"
#include "objects/GlassController.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

using namespace zr;
using namespace zr::test;

namespace {

// Drops, throws and places prefabs in a stepped physics world, then reads the outcome from
// component state, stored flags and the recorded sound history. The fixture supplies the sound
// manager and helpers for a motionless glass and for counting shards. Tests that loop over cases
// either reset the world and fetch the manager again, or destroy their objects before the next
// case. Where sounds are counted, the history is cleared just before the measured seconds, so the
// counts belong to one case. The last test uses the game flow instead and judges a whole level by
// its result.
class GlassTest : public BlocksFixture {
protected:
    void SetUp() override {
        BlocksFixture::SetUp();
        GameObject::Create("Sound")->AddComponent<SoundManager>()->preloadClips = false;
        // A frame runs before Instance is read. The pointer belongs to the current world, so a
        // test that calls ResetWorld repeats these steps to replace it.
        Frame();
        sound = SoundManager::Instance;
        ASSERT_TRUE(sound && sound->sfx);
    }
    // Matches the whole clip name and counts repeats, so callers can check an exact number or just
    // more than zero.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const PlayRecord& p : sound->sfx->history()) n += p.clip == clip ? 1 : 0;
        return n;
    }
    // A glass floating still at the origin (no gravity), so only what is thrown at it counts.
    GlassController* StillGlass(const char* prefab = "Glass") {
        GameObject* go = Place(prefab, {0, 0});
        auto* glass = go->GetComponent<GlassController>();
        glass->rigid->setGravityScale(0);
        return glass;
    }
    // An empty slot counts as not shown, so a result of kPieces means that many pieces exist and
    // are switched on.
    static int ShardsShown(const GlassController* g) {
        int n = 0;
        for (const auto& p : g->listPiece) n += p && p->activeSelf() ? 1 : 0;
        return n;
    }
    SoundManager* sound = nullptr;
};

// Some rows differ in one thing only: the TeaCup on a Block breaks at 90 degrees and survives at
// 0, so the part that touches decides. The Cup breaks from 0.3 on a Spike but not from 4.0 on an
// untagged floor, so height does not replace the tag.
TEST_F(GlassTest, EveryKindBreaksOnGroundBlockOrSpikeButASoftTouchOnlyClinks) {
    struct Case {
        const char* prefab;
        const char* floorTag;
        float dropHeight;
        float angle;  // 90: it lands on its side, body first
        bool breaks;
    } cases[] = {
        {"Glass", "Ground", 0.3f, 0, true},
        {"TeaCup", "Block", 0.3f, 90, true},
        {"Cup", "Spike", 0.3f, 0, true},
        {"Bottle", "Ground", 0.3f, 0, true},
        {"Glass", "Untagged", 0.3f, 0, false},
        // A block under its foot only carries it; a hard fall on an untagged floor only clinks.
        {"TeaCup", "Block", 0.3f, 0, false},
        {"Cup", "Untagged", 4.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " on " + c.floorTag);
        FrameLoop::ResetWorld();
        GameObject::Create("Sound")->AddComponent<SoundManager>()->preloadClips = false;
        Frame();
        sound = SoundManager::Instance;
        GameObject* floor = Floor({0, -1}, {6, 0.4f}, c.floorTag);
        // The floor's top is at -1 + 0.4 / 2 = -0.8. The further 0.6 lifts the object's origin, so
        // a drop of 0.3 starts at y = 0.1 and the drop of 4.0 at y = 3.8.
        GameObject* go = Place(c.prefab, {0, -0.8f + c.dropHeight + 0.6f});
        go->transform()->setLocalEulerAngles({0, 0, c.angle});
        auto* glass = go->GetComponent<GlassController>();
        ASSERT_TRUE(glass && floor);
        ASSERT_EQ(static_cast<int>(glass->listPiece.size()), GlassController::kPieces);
        sound->sfx->ClearHistory();
        Seconds(2);
        EXPECT_EQ(glass->isBreak, c.breaks);
        EXPECT_EQ(ShardsShown(glass), c.breaks ? GlassController::kPieces : 0);
        // The drawing goes and the body stops as a kinematic one.
        EXPECT_EQ(glass->glass->transform()->GetChild(0)->gameObject()->activeSelf(), !c.breaks);
        EXPECT_EQ(glass->rigid->isKinematic(), c.breaks);
    }
}

// Energy is half the mass times the speed squared, here 0.5 * 2 * 1.7 * 1.7 = 2.89. The rows
// bracket each limit: 2.89 and 4.0 around 3.5 for the foot, 0.81 and 1.44 around 1 for the body.
// Breaking through the foot plays no clink, while breaking through the body does.
TEST_F(GlassTest, AStickBreaksThroughTheFootAboveThreePointFiveAndThroughTheBodyAboveOne) {
    struct Case {
        const char* part;
        float y;      // the stick's height against the glass (the foot is its bottom strip)
        float speed;  // a 2-mass stick: energy = speed squared
        bool breaks;
        bool clinks;
    } cases[] = {
        {"foot", -0.41f, 1.70f, false, true},   // 2.89: a clink only
        {"foot", -0.41f, 2.00f, true, false},   // 4.0
        {"foot", -0.41f, 0.90f, false, false},  // 0.81: nothing at all
        {"body", 0.30f, 0.90f, false, false},   // 0.81
        {"body", 0.30f, 1.20f, true, true},     // 1.44
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " at " + std::to_string(c.speed));
        FrameLoop::ResetWorld();
        GameObject::Create("Sound")->AddComponent<SoundManager>()->preloadClips = false;
        Frame();
        sound = SoundManager::Instance;
        GlassController* glass = StillGlass();
        GameObject* stick = Place("Stick", {-1.4f, c.y});
        auto* rb = stick->GetComponent<Rigidbody2D>();
        // Without gravity the stick keeps its height, so it meets the part its row names, and
        // falling adds nothing to the energy.
        rb->setGravityScale(0);
        rb->setVelocity({c.speed, 0});
        // Clearing after this frame keeps sounds from the set-up from passing as a clink.
        Frame();
        sound->sfx->ClearHistory();
        Seconds(1);
        EXPECT_EQ(glass->isBreak, c.breaks);
        EXPECT_EQ(Played("objVGlass") > 0, c.clinks);
    }
}

TEST_F(GlassTest, TheHintShowsOnlyTheFirstTimeEachKindAppears) {
    struct Step {
        const char* prefab;
        bool shown;
    } steps[] = {{"Glass", true},  {"Glass", false}, {"TeaCup", true}, {"Cup", true},
                 {"Bottle", true}, {"Cup", false},   {"Bottle", false}};
    // Order matters, because the steps share the stored flags: Cup shows its hint at the fourth
    // step and must hide it at the sixth, although TeaCup and Bottle came up in between.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.prefab);
        GlassController* glass = StillGlass(s.prefab);
        Frame();
        EXPECT_EQ(glass->tut->activeSelf(), s.shown);
        // Removed at once so the next glass does not share the origin with it. The stored flag
        // outlives the object, which is what the repeated kinds rely on.
        GameObject::DestroyImmediate(glass->gameObject());
    }
    EXPECT_EQ(PrefKeys::GlassTut.Get(), 1);
    EXPECT_EQ(PrefKeys::TeaCupTut.Get(), 1);
    EXPECT_EQ(PrefKeys::CupTut.Get(), 1);
    EXPECT_EQ(PrefKeys::BottleTut.Get(), 1);
}

TEST_F(GlassTest, ABallBurstsOnASpikeAndOnlySoundsOnOtherFloors) {
    GameObject* fx = GameObject::Create("Effects");
    GameObject* burst = Prefabs::Instantiate("BallMini", fx);
    ASSERT_TRUE(burst);
    fx->AddComponent<EffectController>()->miniBall = burst->GetComponent<ParticleSystem>();
    struct Case {
        const char* floor;
        bool bursts;
    } cases[] = {{"Spike", true}, {"Ground", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        // The std::string makes this compare characters; two plain char pointers would compare
        // addresses.
        GameObject* floor =
            c.floor == std::string("Spike") ? Place("Spike", {0, -1}) : Floor({0, -1}, {3, 0.2f});
        GameObject* ball = Place("Ball", {0, 1});
        sound->sfx->ClearHistory();
        Seconds(1);
        // A burst ball is switched off rather than destroyed, so the pointer can still be read
        // here and destroyed below.
        EXPECT_EQ(ball->activeSelf(), !c.bursts);
        EXPECT_EQ(Played("ballExplose"), c.bursts ? 1 : 0);
        if (c.bursts) {
            EXPECT_TRUE(burst->GetComponent<ParticleSystem>()->isPlaying());
            // Accepts -0.9 to -0.3, a band just above the spike's position at y = -1.
            EXPECT_NEAR(burst->transform()->position().y, -0.6f, 0.3f);
        }
        // A fall of two units is well above the sound speed.
        EXPECT_GE(Played("ballCollision"), 1);
        GameObject::DestroyImmediate(ball);
        GameObject::DestroyImmediate(floor);
    }
}

class GlassLevelTest : public ScriptedFlowFixture {};

// No person has to be brought in, so the glass falling from y = 1.5 onto the ledge is what settles
// the level.
TEST_F(GlassLevelTest, ALevelThatRequiresNobodyIsWonStoredAndPaidWhenItsGlassBreaks) {
    WriteLevel(25, R"({"name": "Level 25", "components": [{"type": "LevelMap", "totalManInHouse": 1,
        "totalManRequire": 0, "totalManMax": 1}],
      "children": [{"name": "Template", "children": [{"name": "Dynamic", "children": [
          {"prefab": "Glass", "name": "Glass", "position": [0, 1.5]}]},
        {"name": "Static", "children": [
          {"name": "StartPosition", "position": [-2.6, 1.8]}, {"name": "EndPosition", "position": [2.4, -3.2]},
          {"prefab": "Ledge", "name": "Table", "position": [0, 0], "set": {"BoxCollider2D": {"size": [2, 0.5]}}}]}]}]})");
    Boot();
    // Read before the level starts, so the later comparison isolates the 15 coins from whatever
    // was already owned.
    int coins = PrefInfo::GetCoin();
    ASSERT_TRUE(app->StartLevel(GameMode::Normal, 25, screen::menulevel));
    // The fall, the break and the win handling all have to finish within these three seconds, with
    // no input from the test.
    Seconds(3);
    ASSERT_TRUE(game->levelMap());
    EXPECT_EQ(game->lastResult(), 3);
    EXPECT_FALSE(game->canDrag);
    EXPECT_EQ(PrefInfo1::Instance()->GetStar(25, GameMode::Normal), 3);
    EXPECT_EQ(PrefInfo::GetCoin(), coins + 15);
    EXPECT_TRUE(Shown("WinPanel"));
}

}  // namespace
