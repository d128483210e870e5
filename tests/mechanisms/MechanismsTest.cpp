// The small machines on real physics: a key under the real rope, a button opening its door for
// good, a hook catching what falls into it, a rotor's ratio, arms and travelling points turning
// back at their ends, splashes by energy, and the timer that removes its object while paused.

#include <algorithm>
#include <cmath>

#include "blocks/BlocksFixture.h"
#include "core/RopeController.h"
#include "engine/anim/Animator.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "flow/FlowFixture.h"
#include "objects/DoorButton.h"
#include "objects/EffectController.h"
#include "objects/Hook.h"
#include "objects/Key.h"
#include "objects/MoveTrackingPoint.h"
#include "objects/Pipe.h"
#include "objects/RotateHook.h"
#include "objects/RotateLimitAngle.h"
#include "services/SoundManager.h"

using namespace zr;
using namespace zr::test;

namespace {

// Keys are tried in a played level, driven by script steps, because the rope has to be drawn by
// the hero; the later machines are simply placed in a bare world.
class KeyTest : public ScriptedFlowFixture {};

// The first key sits at the exact middle of the rope's line: (-1.64 + 2.4) / 2 = 0.38 and (2.04 -
// 2.6) / 2 = -0.28. Moving the start or end position moves that line, so the key has to move with
// it.
TEST_F(KeyTest, TheDoorIsOpenOnlyWhileTheRopeLiesAcrossItsKey) {
    // The rope runs straight from the hero's hand (-1.64, 2.04) to the target (2.4, -2.6); the
    // first key lies on that line, the second well off it.
    WriteLevel(26, R"({"name": "Level 26", "components": [{"type": "LevelMap", "totalManInHouse": 1,
        "totalManRequire": 1, "totalManMax": 1}],
      "children": [{"name": "Template", "children": [{"name": "Dynamic"},
        {"name": "Static", "children": [
          {"name": "StartPosition", "position": [-2.6, 1.8]}, {"name": "EndPosition", "position": [2.4, -3.2]},
          {"prefab": "Key", "name": "Key", "position": [0.38, -0.28], "set": {"Key": {"targetDoor": "Template/Static/Door"}}},
          {"prefab": "Door", "name": "Door", "position": [3.5, 2]},
          {"prefab": "Key", "name": "Far key", "position": [-3, -4], "set": {"Key": {"targetDoor": "Template/Static/Far door"}}},
          {"prefab": "Door", "name": "Far door", "position": [-4, 2]}]}]}]})");
    Boot();
    ASSERT_TRUE(Play(R"({"start": {"family": "Normal", "level": 26}})")) << Output();
    GameObject* door = GameObject::Find("Door");
    GameObject* farDoor = GameObject::Find("Far door");
    ASSERT_TRUE(door && farDoor);
    auto* key = GameObject::Find("Key")->GetComponent<Key>();
    EXPECT_TRUE(door->activeSelf());
    EXPECT_FALSE(key->isUnlocking);

    ASSERT_TRUE(Play(R"({"drag": ["target"]}, {"until": "rope_connected", "timeout": 3}, {"wait": 0.1})"))
        << Output();
    EXPECT_TRUE(key->isUnlocking);
    // An open door is an inactive object, so activeSelf reads the opposite way round from "open".
    EXPECT_FALSE(door->activeSelf());
    EXPECT_TRUE(key->lockEffect && !key->lockEffect->activeSelf());
    // The far pair is the control: a rope merely being connected must not open a door whose own
    // key it misses.
    EXPECT_TRUE(farDoor->activeSelf());

    // The rope leaves (the stage clears it): the door shuts again.
    RopeController::instance->Clear();
    // The key is read only after some frames have run since the rope was cleared, so that it can
    // notice the change.
    Seconds(0.1);
    EXPECT_FALSE(key->isUnlocking);
    EXPECT_TRUE(door->activeSelf());
    EXPECT_TRUE(key->lockEffect->activeSelf());
}

class MechanismsTest : public BlocksFixture {};

TEST_F(MechanismsTest, AButtonPressedByAFallingBlockOpensItsDoorForGood) {
    Floor({0, -0.5f}, {6, 0.4f});
    GameObject* button = Place("DoorButton", {0, -0.3f});
    GameObject* door = Place("ButtonDoor", {2, 1});
    // The button is given its door by hand, since the two prefabs are placed separately and no
    // level file links them.
    button->GetComponent<DoorButton>()->door = door;
    GameObject* block = Place("Block", {0, 2});
    Frame();
    auto* anim = door->GetComponent<Animator>();
    EXPECT_FALSE(anim->GetBool("Open"));
    Seconds(1.5);
    EXPECT_TRUE(button->GetComponent<DoorButton>()->isPress);
    EXPECT_TRUE(anim->GetBool("Open"));
    // The block goes: the door stays open.
    GameObject::DestroyImmediate(block);
    Seconds(1);
    EXPECT_TRUE(anim->GetBool("Open"));
    // The flag alone would not show that anything moved. This door opens by its animation
    // shrinking it in height, while the object itself stays, unlike the key's door.
    EXPECT_LT(door->transform()->localScale().y, 0.1f);
}

TEST_F(MechanismsTest, AHookHoldsTheBlockOrStickThatFallsIntoItAndOnlyABlockForGood) {
    GameObject* stickHook = Place("Hook", {-3, 0});
    GameObject* stick = Place("Stick", {-3, 1.2f});
    GameObject* hook = Place("Hook", {2, 0});
    GameObject* block = Place("Block", {2, 2.5f});
    Seconds(3);
    EXPECT_EQ(stickHook->GetComponent<HingeJoint2D>()->connectedBody(), stick->GetComponent<Rigidbody2D>());
    // A caught stick leaves check false although the joint holds it; only the block sets it, so
    // check cannot stand for "holding something".
    EXPECT_FALSE(stickHook->GetComponent<Hook>()->check);
    auto* joint = hook->GetComponent<HingeJoint2D>();
    EXPECT_EQ(joint->connectedBody(), block->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(hook->GetComponent<Hook>()->check);
    // Both hang from their hooks instead of falling away.
    EXPECT_GT(block->transform()->position().y, -2.0f);
    // Three seconds of free fall would carry either body far below -2, so this height tells
    // hanging from a joint that is connected but holds nothing.
    EXPECT_GT(stick->transform()->position().y, -2.0f);
}

TEST_F(MechanismsTest, ARotorTurnsEachFrameByItsRatioTimesTheWheelsSpeed) {
    GameObject* rotor = Place("Rotor", {0, 0});
    auto* wheel = rotor->FindChild("Wheel")->GetComponent<Rigidbody2D>();
    auto* gear = rotor->FindChild("Gear")->GetComponent<RotateHook>();
    Frame();
    // Without drag the wheel keeps its spin through the twenty frames instead of slowing down.
    wheel->setAngularDrag(0);
    wheel->setAngularVelocity(90);
    Frames(2);
    float expected = 0;
    float before = gear->transform()->localEulerAngles().z;
    for (int i = 0; i < 20; ++i) {
        Frame();
        float speed = gear->hinge->jointSpeed();
        EXPECT_NEAR(gear->rotateSpeed, gear->cos * speed, 1e-4f);
        // The product is added as degrees per frame, with no delta time, so the gear's turn
        // depends on the number of frames run.
        expected += gear->cos * speed;
    }
    float turned = gear->transform()->localEulerAngles().z - before;
    // Euler angles wrap, so a plain difference can be a full turn out: from 10 to 350 gives 340,
    // which the remainder turns into -20. The expected sum is wrapped the same way before they are
    // compared.
    turned = std::remainder(turned, 360.0f);
    EXPECT_NEAR(turned, std::remainder(expected, 360.0f), 0.5f);
    // The gear turns against the wheel.
    EXPECT_LT(expected, -10);
}

TEST_F(MechanismsTest, ArmsAndTravellingPointsTurnBackAtTheirEnds) {
    GameObject* arm = Place("SwingArm", {0, 0});
    auto* swing = arm->GetComponent<RotateLimitAngle>();
    swing->angle1 = 20;  // the first angle given is where it starts, whichever is larger
    swing->angle2 = -20;
    swing->speed = 60;
    GameObject* track = Place("TrackingPoint", {0, 3});
    auto* point = track->FindChild("Point")->GetComponent<MoveTrackingPoint>();
    Frame();
    EXPECT_NEAR(swing->angleTmp.z, 20, 1.5f);
    EXPECT_FALSE(swing->dir);
    float lo = 1e9f, hi = -1e9f, xmin = 1e9f, xmax = -1e9f;
    int turns = 0;
    bool wasDir = point->dir;
    // Six seconds at 60 frames each. The arm needs 40 / 60 = 0.67 s for a sweep and the point 3 /
    // 1.5 = 2 s for a crossing, so both reach their two ends and the point turns at least twice.
    for (int i = 0; i < 60 * 6; ++i) {
        Frame();
        lo = std::min(lo, swing->angleTmp.z);
        hi = std::max(hi, swing->angleTmp.z);
        float x = point->transform()->position().x;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        if (point->dir != wasDir) ++turns;
        wasDir = point->dir;
    }
    // At most one frame's step past either end.
    EXPECT_NEAR(lo, -20, 1.1f);
    EXPECT_NEAR(hi, 20, 1.1f);
    // Two markers 3 apart at 1.5 a second: it shuttles between them.
    EXPECT_NEAR(xmin, -1.5f, 0.11f);
    EXPECT_NEAR(xmax, 1.5f, 0.11f);
    EXPECT_GE(turns, 2);
}

TEST_F(MechanismsTest, ABlowerPipePushesABallByItsPowerAndNotAtPowerZero) {
    struct Case {
        float power;
        bool pushed;
    } cases[] = {{5, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        // Each case needs an empty world: the first case's pipe, still blowing at power 5, would
        // push the ball of the power 0 case.
        FrameLoop::ResetWorld();
        Floor({0, -0.5f}, {12, 0.4f});
        GameObject* pipe = Prefabs::Instantiate("Pipe");
        pipe->transform()->setPosition({-3, 0, 0});
        pipe->GetComponent<Pipe>()->power = c.power;
        GameObject* ball = Place("Ball", {-1.5f, -0.05f});
        Seconds(2);
        // The force on the particle system is derived from the pipe's power: 5 gives 10, and 0
        // gives 0.
        EXPECT_FLOAT_EQ(pipe->GetComponent<Pipe>()->lightPS->colliderForce, 2 * c.power);
        // Pushed means carried more than one unit away from the pipe, from -1.5 past -0.5; a small
        // drift or settling does not count.
        EXPECT_EQ(ball->transform()->position().x > -0.5f, c.pushed) << ball->transform()->position().x;
    }
}

TEST_F(MechanismsTest, WaterSplashesOnlyForEntriesWithEnergyAboveOne) {
    GameObject::Create("Sound")->AddComponent<SoundManager>()->preloadClips = false;
    GameObject* fx = GameObject::Create("Effects");
    GameObject* splash = Prefabs::Instantiate("WaterSplash", fx);
    fx->AddComponent<EffectController>()->waterSplash = splash->GetComponent<ParticleSystem>();
    Place("WaterSurface", {0, 0});
    Frame();
    SoundManager* sound = SoundManager::Instance;
    // Splashes are counted by the "water" clips played, which is why the test needs a sound
    // manager as well as the effect.
    auto drops = [&] {
        int n = 0;
        for (const PlayRecord& p : sound->sfx->history()) n += p.clip == "water" ? 1 : 0;
        return n;
    };
    struct Case {
        float speed;  // downwards, a 1-mass block: energy = speed squared / 2
        int splashes;
    } cases[] = {{1.0f, 0}, {2.0f, 1}};
    // The speeds lie on either side of the limit: 1 gives an energy of 0.5 and 2 gives 2, while
    // exactly 1 would need about 1.41.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        sound->sfx->ClearHistory();
        GameObject* block = Place("Block", {0, 1.6f});
        auto* rb = block->GetComponent<Rigidbody2D>();
        // Gravity would speed the block up on its way down and add energy, so the case's speed
        // would no longer decide the result.
        rb->setGravityScale(0);
        rb->setVelocity({0, -c.speed});
        Seconds(1);
        EXPECT_EQ(drops(), c.splashes);
        GameObject::DestroyImmediate(block);
    }
}

TEST_F(MechanismsTest, ADestroyTimerRemovesItsObjectAfterTwoRealSecondsEvenWhilePaused) {
    GameObject* go = Place("DestroyTimer", {0, 0});
    Frame();
    Time::setTimeScale(0);
    Seconds(1.9);
    // The checks at about 1.9 and 2.1 seconds bracket the two-second limit. The object is looked
    // up by name each time because a pointer to it must not be used once it is destroyed.
    EXPECT_TRUE(GameObject::Find("DestroyTimer"));
    Seconds(0.2);
    EXPECT_FALSE(GameObject::Find("DestroyTimer"));
    (void)go;
}

}  // namespace
