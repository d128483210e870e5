#pragma once
// A small stage for rope tests with real physics: a camera, the game controller, the HUD, the sound
// manager, the stage with the hero's hand and the rescue point's target trigger, the people
// controller, the shipped rope prefab and a touch area carrying RopeMove. Helpers drive the pointer
// through the input layer and place round or square obstacles.

#include <gtest/gtest.h>

#include <string>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "core/RopeMove.h"
#include "core/SpiderMan.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Input.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"
#include "objects/Obstance.h"
#include "services/SoundManager.h"
#include "support/SceneFixture.h"

namespace zr::test {

// Counts the contacts that begin on an obstacle (what the physics hands to Obstance).
class EnterCounter : public Component {
    ZR_COMPONENT(EnterCounter)
public:
    int enters = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
};

class RopeFixture : public SceneFixture {
protected:
    static constexpr Vector2 kHand{-2.0f, 2.0f};
    static constexpr Vector2 kTarget{1.5f, -3.0f};

    void SetUp() override {
        SceneFixture::SetUp();
        Physics2D::ResetSettings();
        Input::Install();
        Input::Reset();
        Paths::SetAssetsDir(std::string(ZIPLINE_SOURCE_DIR) + "/assets");

        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->setTag("MainCamera");
        camObj->transform()->setPosition({0, 0, -10});
        camObj->AddComponent<Camera>();
        game = GameObject::Create("Game")->AddComponent<GameController>();
        game->Show();  // a level is in play (the controller hides itself until one starts)
        ui = GameObject::Create("HUD")->AddComponent<GameUI>();

        GameObject* stage = GameObject::Create("Stage");
        gameplay = stage->AddComponent<GameplayController>();
        GameObject* start = GameObject::Create("Start", stage);
        hero = GameObject::Create("Hero", start)->AddComponent<SpiderMan>();
        GameObject* arm = GameObject::Create("Arm", hero->gameObject());
        arm->transform()->setPosition({kHand.x, kHand.y, 0});
        hero->startArm = arm;
        gameplay->spider = hero;
        GameObject* rescue = GameObject::Create("RescuePoint", stage);
        rescue->transform()->setPosition({kTarget.x, kTarget.y, 0});
        target = GameObject::Create("Target", rescue);
        target->setLayer(Layers::NameToLayer("RopeTarget"));
        target->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        gameplay->endPos = rescue;
        humans = GameObject::Create("People", stage)->AddComponent<HumanController>();
        gameplay->humanController = humans;

        GameObject* ropeObj = Prefabs::Instantiate("Rope", stage);
        EXPECT_NE(ropeObj, nullptr);
        rope = ropeObj ? ropeObj->GetComponent<RopeController>() : nullptr;
        ASSERT_NE(rope, nullptr);
        line = rope->ropeLine;

        GameObject* area = GameObject::Create("PlayArea", stage);
        area->transform()->setPosition({0, 0, 5});
        area->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        area->GetComponent<BoxCollider2D>()->setSize({20, 20});
        area->setLayer(Layers::NameToLayer("TouchArea"));
        area->AddComponent<RopeMove>();

        rope->OnStart();
        rope->Create({kHand.x, kHand.y, 0}, {kTarget.x, kTarget.y, 0}, true);
        rope->active = true;
        Frame();
    }
    void TearDown() override {
        Input::Reset();
        SceneFixture::TearDown();
        Physics2D::ResetSettings();
        Paths::SetAssetsDir("");
    }

    static Vector2 Screen(Vector2 world) {
        return Camera::main()->WorldToScreenPoint({world.x, world.y, 0}).xy();
    }
    // Pointer actions take effect in the next frame's input stage.
    void Press(Vector2 world) {
        pointer = world;
        Input::SimulatePointerDown(Screen(world));
        Frame();
    }
    void Move(Vector2 world) {
        pointer = world;
        Input::SimulatePointerMove(Screen(world));
        Frame();
    }
    void Release() {
        Input::SimulatePointerUp(Screen(pointer));
        Frame();
    }
    Vector2 Head() const { return rope->HeadPosition(); }
    // The sound manager, made on first use (its music is made as it plays).
    SoundManager* Sound() {
        if (!SoundManager::Instance) {
            GameObject::Create("Sound")->AddComponent<SoundManager>()->preloadClips = false;
            Frame();
        }
        return SoundManager::Instance;
    }
    // How often the effects channel was asked to play the clip.
    int Played(const AudioClipPtr& clip) {
        int n = 0;
        for (const PlayRecord& r : Sound()->sfx->history()) n += clip && r.clip == clip->name() ? 1 : 0;
        return n;
    }
    // Keeps the pointer on `world` until the head is within `near` of it (or `maxFrames` pass).
    bool HeadTo(Vector2 world, float near = 0.01f, int maxFrames = 600) {
        Move(world);
        for (int i = 0; i < maxFrames; ++i) {
            if ((Head() - world).magnitude() <= near) return true;
            Frame();
        }
        return false;
    }
    // A full drag: press at the head, trace the points, release.
    void Drag(std::initializer_list<Vector2> points) {
        Press(Head());
        for (Vector2 p : points) EXPECT_TRUE(HeadTo(p)) << "head at " << Head().x << ", " << Head().y;
        Release();
    }

    // A round obstacle (the shipped prefab) or a square one, at a position with a radius.
    GameObject* Round(Vector2 at, float radius) {
        GameObject* o = Prefabs::Instantiate("Obstance");
        o->transform()->setPosition({at.x, at.y, 0});
        o->GetComponent<CircleCollider2D>()->setRadius(radius);
        o->AddComponent<EnterCounter>();
        return o;
    }
    GameObject* Square(Vector2 at, float side) {
        GameObject* o = GameObject::Create("Square");
        o->setLayer(Layers::NameToLayer("Obstacle"));
        o->transform()->setPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>()->setSize({side, side});
        o->AddComponent<Obstance>();
        o->AddComponent<EnterCounter>();
        return o;
    }

    // The level in play is decided (a bare map in play reports its loss), and open again.
    void FinishLevel() {
        if (!doneMap) {
            doneMap = GameObject::Create("DecidedLevel")->AddComponent<LevelMap>();
            doneMap->totalManInHouse = doneMap->totalManRequire = 1;
        }
        LevelGenerator::Adopt(doneMap);
        doneMap->RemovePeople();
        ASSERT_TRUE(doneMap->IsFinished());
    }
    void ReopenLevel() {
        if (doneMap) doneMap->ClearReport();
    }

    LevelMap* doneMap = nullptr;
    GameController* game = nullptr;
    GameUI* ui = nullptr;
    GameplayController* gameplay = nullptr;
    SpiderMan* hero = nullptr;
    GameObject* target = nullptr;
    HumanController* humans = nullptr;
    RopeController* rope = nullptr;
    LineRenderer* line = nullptr;
    Vector2 pointer;
};

}  // namespace zr::test
