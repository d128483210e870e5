#pragma once
// A small stage for level tests: the gameplay controller with its houses, rescue places and
// hero, the rope, the people controller with a start holder of people, the game controller and
// the HUD, and a listener that records the level's reports. Level assets come from fixtures/.

#include <vector>

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/IOnLevelFinished.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/platform/Paths.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"
#include "support/SceneFixture.h"

namespace zr::test {

struct Reports : IOnLevelFinished {
    std::vector<int> stars;
    void OnFinished(LevelMap*, int totalStar, bool) override { stars.push_back(totalStar); }
};

class StageFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Paths::SetAssetsDir(std::string(ZIPLINE_SOURCE_DIR) + "/tests/level/fixtures");
        GameObject::Create("App")->AddComponent<Controller>();
        game = GameObject::Create("Game")->AddComponent<GameController>();
        game->Show();  // a level is in play (the controller hides itself until one starts)
        ui = GameObject::Create("HUD")->AddComponent<GameUI>();
        GameObject* stage = GameObject::Create("Stage");
        gameplay = stage->AddComponent<GameplayController>();
        start = GameObject::Create("Start", stage);
        holder = GameObject::Create("House", start);
        for (int i = 0; i < 6; ++i)
            people.push_back(GameObject::Create("Man" + std::to_string(i), holder)->AddComponent<Human>());
        GameObject* ends = GameObject::Create("Ends", stage);
        end = GameObject::Create("RescuePoint", ends);
        GameObject::Create("TeleportSpot", end);
        for (const char* n : {"HouseA", "HouseB"}) {
            GameObject* h = GameObject::Create(n, start);
            GameObject::Create("Fire", h);
            gameplay->houseHolder.emplace_back(h);
        }
        gameplay->startPos = start;
        gameplay->endPos = end;
        gameplay->postTransform = GameObject::Create("Post", start);
        gameplay->boardTransform = GameObject::Create("Board", ends);
        gameplay->ambulanceObj = GameObject::Create("Ambulance", end);
        gameplay->planeObj = GameObject::Create("Plane", end);
        gameplay->hospitalObj = GameObject::Create("Hospital", end);
        hero = GameObject::Create("Hero", start)->AddComponent<SpiderMan>();
        gameplay->spider = hero;
        rope = GameObject::Create("Rope", stage)->AddComponent<RopeController>();
        humans = GameObject::Create("People", stage)->AddComponent<HumanController>();
        humans->firedHouse = holder;
        generator = GameObject::Create("Levels")->AddComponent<LevelGenerator>();
    }
    void TearDown() override {
        Paths::SetAssetsDir("");
        SceneFixture::TearDown();
    }

    // Marks person i of the start group as arrived and tells the map.
    void Save(int i) {
        people[static_cast<size_t>(i)]->isWaitingForOther = true;
        people[static_cast<size_t>(i)]->isMoving = false;
        map()->AddPeople();
    }
    void Kill(int i) {
        people[static_cast<size_t>(i)]->isDead = true;
        people[static_cast<size_t>(i)]->isMoving = false;
        map()->RemovePeople();
    }
    LevelMap* map() { return game->levelMap(); }

    GameController* game = nullptr;
    GameUI* ui = nullptr;
    GameplayController* gameplay = nullptr;
    GameObject *start = nullptr, *holder = nullptr, *end = nullptr;
    std::vector<Human*> people;
    SpiderMan* hero = nullptr;
    RopeController* rope = nullptr;
    HumanController* humans = nullptr;
    LevelGenerator* generator = nullptr;
    Reports reports;
};

}  // namespace zr::test
