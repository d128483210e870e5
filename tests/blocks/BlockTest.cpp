// Blocks on real physics: the four gravity directions with the drifting texture, the three
// materials in water, the paused start with its one-time push, the delayed hiding and the knock.

#include <algorithm>
#include <cmath>

#include "BlocksFixture.h"
#include "core/Human.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "objects/Block.h"
#include "objects/BlockController.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

using namespace zr;
using namespace zr::test;

namespace {

class BlockTest : public BlocksFixture {};

TEST_F(BlockTest, EachGravityPullsItsWayAndOnlyCustomGravityDriftsTheTexture) {
    struct Case {
        Block::GravityType gravity;
        Vector2 pull;  // expected acceleration, world units per second squared
    } cases[] = {
        {Block::GravityType::Down, {0, -9.81f}},
        {Block::GravityType::Up, {0, 9.81f}},
        {Block::GravityType::Left, {-9.81f, 0}},
        {Block::GravityType::Right, {9.81f, 0}},
    };
    MaterialPtr fly = Materials::Get("BlockFly");
    ASSERT_TRUE(fly);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gravity));
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        fly->mainTextureOffset = {};
        // Every case wears the drifting material, so a Down block shows that it leaves it alone.
        GameObject* go = Place("BlockFly", {0, 0});
        Block* block = go->GetComponent<Block>();
        block->gravityType = c.gravity;
        Frames(30);
        bool custom = c.gravity != Block::GravityType::Down;
        Rigidbody2D* rb = block->GetBody();
        ASSERT_TRUE(rb);
        double t = Time::time();
        Vector2 expected = c.pull * static_cast<float>(t);
        EXPECT_NEAR(rb->velocity().x, expected.x, 0.35f);
        EXPECT_NEAR(rb->velocity().y, expected.y, 0.35f);
        EXPECT_EQ(block->isEffectByCustomGravity, custom);
        EXPECT_FLOAT_EQ(rb->gravityScale(), custom ? 0.0f : 1.0f);
        if (custom) {
            EXPECT_EQ(block->flyMat, fly);
            EXPECT_NEAR(fly->mainTextureOffset.y, -t * 0.1, 0.01);
        } else {
            EXPECT_EQ(fly->mainTextureOffset, (Vector2{0, 0}));
        }
        // The first block with its own gravity marks the tutorial flag; a plain one does not.
        EXPECT_EQ(PrefKeys::TutBlock.Get(), custom ? 1 : 0);
    }
    fly->mainTextureOffset = {};
}

TEST_F(BlockTest, MaterialsSinkHoverOrRiseInWaterAndWoodKeepsRisingOnceOut) {
    struct Case {
        BlockMaterial material;
        float drag, gravityScale;
        int direction;  // of the vertical motion in the water: -1 sinks, 0 hovers, 1 rises
    } cases[] = {
        {BlockMaterial::Metal, 4, 1, -1},
        {BlockMaterial::Plastic, 3, 0, 0},
        {BlockMaterial::Wood, 3, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.material));
        FrameLoop::ResetWorld();
        Place("Water", {0, 0});
        GameObject* go = Place("Block", {0, 0});
        Block* block = go->GetComponent<Block>();
        block->material = c.material;
        Frames(3);
        Rigidbody2D* rb = block->GetBody();
        EXPECT_FLOAT_EQ(rb->drag(), c.drag);
        EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
        EXPECT_FLOAT_EQ(rb->gravityScale(), c.gravityScale);
        float y0 = go->transform()->position().y;
        Seconds(0.5);
        float dy = go->transform()->position().y - y0;
        if (c.direction == 0) {
            // The fall of the step before the water took it dies away, and it stays.
            EXPECT_LT(std::fabs(dy), 0.1f);
            EXPECT_LT(std::fabs(rb->velocity().y), 0.05f);
        } else {
            EXPECT_GT(dy * static_cast<float>(c.direction), 0.1f);
        }
    }
    // The wooden one of the last case: out through the surface (the pool is 3 high), it loses
    // its drag but keeps the water's upward pull.
    Block* wood = World::FindObjectOfType<Block>();
    ASSERT_TRUE(wood);
    Rigidbody2D* rb = wood->GetBody();
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return wood->transform()->position().y > 2.2f; }, 5 * 60));
    EXPECT_FLOAT_EQ(rb->drag(), 0.0f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.05f);
    EXPECT_FLOAT_EQ(rb->gravityScale(), -1.0f);
    float v0 = rb->velocity().y;
    Seconds(0.5);
    EXPECT_GT(rb->velocity().y, v0 + 3.0f);
}

TEST_F(BlockTest, OnePoolSinksBlocksAndPutsOutABurningPerson) {
    // Each tag on its own collider: "Underwater" for blocks, "Water" for people.
    Place("Water", {0, 0});
    GameObject* person = Place("Person", {1, 0});
    ASSERT_TRUE(person);
    Human* h = person->GetComponent<Human>();
    Frame();
    h->SetBurningHuman(true);
    GameObject* metal = Place("Block", {-1, 0.5f});
    Frames(5);
    EXPECT_FALSE(h->isBurning);
    EXPECT_FLOAT_EQ(metal->GetComponent<Block>()->GetBody()->drag(), 4.0f);
}

TEST_F(BlockTest, AStartWhilePausedHoldsTheBodyUntilTheFirstRunningFrameAndThePushComesOnce) {
    Time::setTimeScale(0);
    GameObject* go = Place("Block", {0, 0});
    Block* block = go->GetComponent<Block>();
    block->initVelocity = {2, 0, 0};
    block->initAngularVelocity = 90;
    Frames(10);
    Rigidbody2D* rb = block->GetBody();
    ASSERT_TRUE(rb);
    EXPECT_FALSE(rb->simulated());
    EXPECT_EQ(block->initVelocity, (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(block->initAngularVelocity, 0);
    Time::setTimeScale(1);
    Frame();
    EXPECT_TRUE(rb->simulated());
    Seconds(0.5);
    // The push survived the pause: it drifts right while it falls, and turns.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 0.05f);
    EXPECT_GT(go->transform()->position().x, 0.9f);
    // Less the body's own angular drag (0.05 per second).
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 3.0f);
}

TEST_F(BlockTest, DelayedHidingWaitsItsTime) {
    struct Case {
        const char* what;
        float delay;
    } cases[] = {{"Destroy", 0.1f}, {"DelayDeactive", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameLoop::ResetWorld();
        Floor({0, -0.6f}, {4, 0.2f});
        GameObject* go = Place("Block", {0, 0});
        Block* block = go->GetComponent<Block>();
        Frame();
        if (std::string(c.what) == "Destroy")
            block->Destroy();
        else
            block->DelayDeactive(c.delay);
        Seconds(c.delay - 0.04);
        EXPECT_TRUE(go->activeSelf());
        Seconds(0.06);
        EXPECT_FALSE(go->activeSelf());
    }
}

TEST_F(BlockTest, KnocksOnlyOnBlocksAndGround) {
    GameObject::Create("Sound")->AddComponent<SoundManager>()->preloadClips = false;
    Frame();
    SoundManager* sm = SoundManager::Instance;
    ASSERT_TRUE(sm && sm->sfx);
    struct Case {
        const char* floorTag;
        bool knocks;
    } cases[] = {{"Ground", true}, {"Block", true}, {"Untagged", false}, {"Saw", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floorTag);
        GameObject* floor = Floor({0, -1}, {4, 0.2f}, c.floorTag);
        GameObject* go = Place("Block", {0, 0});
        Frame();
        sm->sfx->ClearHistory();
        Seconds(1);
        int knocks = 0;
        for (const PlayRecord& p : sm->sfx->history()) knocks += p.clip == "objVObj" ? 1 : 0;
        EXPECT_EQ(knocks, c.knocks ? 1 : 0);
        GameObject::DestroyImmediate(go);
        GameObject::DestroyImmediate(floor);
    }
}

TEST_F(BlockTest, EveryLookLoadsAsAKnockingBlock) {
    const char* prefabs[] = {"Block",         "BlockBrownWood", "BlockYellow",   "BlockOrange",
                             "BlockBlueBery", "BlockGreen",     "BlockLavender", "BlockRed",
                             "BlockGrass",    "BlockBrown",     "BlockWood",     "BlockFly"};
    ProblemLog log;
    std::vector<int> looks;
    for (const char* name : prefabs) {
        SCOPED_TRACE(name);
        GameObject* go = Place(name, {0, 0});
        ASSERT_TRUE(go);
        Block* block = go->GetComponent<Block>();
        ASSERT_TRUE(block);
        EXPECT_TRUE(go->GetComponent<BlockController>());
        EXPECT_TRUE(go->CompareTag("Block"));
        ASSERT_TRUE(block->sr);
        EXPECT_TRUE(block->sr->sprite);
        looks.push_back(static_cast<int>(block->type));
    }
    // The eleven looks each have their prefab (the flying one wears the default look).
    std::sort(looks.begin(), looks.end());
    looks.erase(std::unique(looks.begin(), looks.end()), looks.end());
    EXPECT_EQ(looks.size(), 11u);
    EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
}

}  // namespace
