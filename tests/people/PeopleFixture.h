#pragma once
// The real game scene with a level made in the test: the stage, its people and hero from their
// prefabs, real physics, and helpers to connect the rope along a path, hold the press area and
// put tagged zones (saws, fall zones, floors, water, catching rope pieces) in the level.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/IOnLevelFinished.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/OnClickImg.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "flow/GameController.h"
#include "flow/GameScenes.h"
#include "support/SceneFixture.h"

namespace zr::test {

struct LevelReports : IOnLevelFinished {
    std::vector<int> stars;
    void OnFinished(LevelMap*, int totalStar, bool) override { stars.push_back(totalStar); }
};

// Runs fn after every frame's updates while it lives.
class EachFrame {
public:
    explicit EachFrame(std::function<void()> fn)
        : id_(FrameLoop::AddHook(FrameLoop::Stage::PostUpdate, std::move(fn))) {}
    ~EachFrame() { FrameLoop::RemoveHook(id_); }
    EachFrame(const EachFrame&) = delete;
    EachFrame& operator=(const EachFrame&) = delete;

private:
    int id_;
};

class PeopleFixture : public SceneFixture {
protected:
    // Where the level puts the start and the rescue point, and the path the tests connect.
    static constexpr float kStartX = -3.0f, kStartY = 2.0f;

    void SetUp() override {
        SceneFixture::SetUp();
        Physics2D::ResetSettings();
        Input::Install();
        Input::Reset();
        ASSERT_TRUE(GameScenes::LoadGame());
        Frame();
        game = GameController::instance;
        if (game) game->Show();  // a level is in play (the controller hides itself until one starts)
        humans = HumanController::instance;
        gameplay = GameplayController::instance;
        rope = RopeController::instance;
        ASSERT_TRUE(game && humans && gameplay && rope && gameplay->spider);
        hero = gameplay->spider.get();
    }

    void TearDown() override {
        Input::Reset();
        SceneFixture::TearDown();
    }

    // A fresh scene, as a new test would have (for tables of cases in one test).
    void Restart() {
        FrameLoop::ResetWorld();
        Prefabs::Clear();
        reports.stars.clear();
        SetUp();
    }

    // A level of `group` people at the start, `require` to win and `max` for three stars;
    // `statics` are extra JSON nodes for the template's "Static" (hazards, standing people under
    // a "Humen" node). Sets the level up on the stage and lets the settling pause pass.
    LevelMap* MakeLevel(int group, int require, int max, const std::string& statics = "") {
        std::string text = R"({"name": "Level", "components": [{"type": "LevelMap", "totalManInHouse": )" +
                           std::to_string(group) + R"(, "totalManRequire": )" + std::to_string(require) +
                           R"(, "totalManMax": )" + std::to_string(max) + R"(}],
            "children": [{"name": "Template", "children": [
                {"name": "Dynamic"},
                {"name": "Static", "children": [
                    {"name": "StartPosition", "position": [-3, 2]},
                    {"name": "EndPosition", "position": [4, 0]})" +
                           (statics.empty() ? "" : ", " + statics) + "]}]}]}";
        std::vector<std::string> errors;
        auto root = PrefabLoader::FromText(text, "test level", &errors);
        EXPECT_TRUE(root) << (errors.empty() ? "" : errors.front());
        if (!root) return nullptr;
        GameObject* go = World::AddRoot(std::move(root));
        map = go->GetComponent<LevelMap>();
        map->SetUp(LevelData::Make(1, GameMode::Normal), &reports);
        LevelGenerator::Adopt(map);
        Frames(20);  // the settling pause (real time) is over
        return map;
    }

    // Connects the rope along points (the first is replaced by the hero's hand, as the rope
    // starts there).
    void Connect(std::vector<Vector2> points) {
        rope->positions = std::move(points);
        gameplay->RopeConnected();
    }
    // The default path: from the hand along y = 2.2 to x = 4, then down to the rescue point.
    void ConnectStraight() { Connect({{-2, 2.2f}, {4, 2.2f}, {4.5f, 1.5f}}); }

    // Holds the press area for `seconds` of game time (frames at 60 fps), then lets go.
    void Hold(double seconds) {
        OnClickImg* area = World::FindObjectOfType<OnClickImg>();
        ASSERT_NE(area, nullptr);
        area->Press();
        Seconds(seconds);
        area->Release();
    }

    // A static trigger box tagged `tag`, centred at c with size s (world units).
    GameObject* Zone(const std::string& tag, Vector2 c, Vector2 s) {
        GameObject* go = GameObject::Create(tag + "Zone");
        go->setTag(tag);
        go->transform()->setPosition({c.x, c.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->setIsTrigger(true);
        box->setSize(s);
        return go;
    }
    // A static trigger edge tagged "Rope" along points: a piece of rope that catches falls.
    GameObject* RopePiece(std::vector<Vector2> points) {
        GameObject* go = GameObject::Create("RopePiece");
        go->setTag("Rope");
        auto* edge = go->AddComponent<EdgeCollider2D>();
        edge->setIsTrigger(true);
        edge->setPoints(std::move(points));
        return go;
    }

    Human* person(int i) const { return humans->humen[static_cast<size_t>(i)].get(); }
    // Runs frames until pred holds (at most `seconds`); true when it held.
    static bool RunUntil(const std::function<bool()>& pred, double seconds) {
        return FrameLoop::RunUntil(pred, static_cast<int>(seconds * 60.0 + 0.5));
    }

    GameController* game = nullptr;
    HumanController* humans = nullptr;
    GameplayController* gameplay = nullptr;
    RopeController* rope = nullptr;
    SpiderMan* hero = nullptr;
    LevelMap* map = nullptr;
    LevelReports reports;
};

}  // namespace zr::test
