#pragma once
// The real game scene on a fresh store, with levels served from a scratch folder so a test can
// give any level number a small playable asset (copies of the shipped first level).

#include <filesystem>
#include <fstream>
#include <string>

#include "core/LevelGenerator.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Input.h"
#include "flow/ChapterProgression.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameScenes.h"
#include "services/Analytics.h"
#include "services/DevSwitch.h"
#include "services/LevelData.h"
#include "services/MasterControl.h"
#include "services/RemoteConfig.h"
#include "services/ScreenStack.h"
#include "support/QuietScript.h"
#include "support/SceneFixture.h"

namespace zr::test {

class FlowFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Physics2D::ResetSettings();
        Input::Install();
        Input::Reset();
        PlayerPrefs::DeleteAll();
        Analytics::Reset();
        MasterControl::Reset();
        RemoteConfig::Reset();
        WallClock::Set(*DateTime::Parse("2026-12-22T12:00:00"));
        levels = Paths::MakeTempDir("zipline-flow-levels");
        LevelGenerator::SetLevelsDir(levels);
    }
    void TearDown() override {
        LevelGenerator::SetLevelsDir("");
        WallClock::UseSystem();
        Input::Reset();
        SceneFixture::TearDown();
    }

    // Loads the game scene and runs the start-up until home is shown.
    void Boot() {
        ASSERT_TRUE(GameScenes::LoadGame());
        app = Controller::Instance;
        ASSERT_TRUE(app);
        for (int i = 0; i < 120 && !app->startedUp; ++i) Frame();
        ASSERT_TRUE(app->startedUp);
        game = GameController::instance;
        ASSERT_TRUE(game);
    }
    // A playable asset under that level's name (the shipped first level).
    void AddLevel(int level, GameMode mode = GameMode::Normal) {
        std::filesystem::path to = levels + "/" + LevelAssetName(mode, level) + ".json";
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(
            std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/NormalRemote1/Level 1.json", to,
            std::filesystem::copy_options::overwrite_existing);
    }
    // Starts a level as its level button would and lets the set-up settle.
    void Start(int level, screen from = screen::menuchap, GameMode mode = GameMode::Normal) {
        AddLevel(level, mode);
        ASSERT_TRUE(app->StartLevel(mode, level, from));
        Seconds(0.5);
        ASSERT_TRUE(game->isInGame) << "level " << level << " did not set up";
    }

public:
    // A small level with no hazards: `people` in the house, `require` for one star, `max` for three.
    static std::string SmallLevel(int people, int require, int max) {
        return R"({"name": "Level", "components": [{"type": "LevelMap", "totalManInHouse": )" +
               std::to_string(people) + R"(, "totalManRequire": )" + std::to_string(require) +
               R"(, "totalManMax": )" + std::to_string(max) + R"(}],
          "children": [{"name": "Template", "children": [{"name": "Dynamic"}, {"name": "Static", "children": [
            {"name": "StartPosition", "position": [-2.6, 2.4]}, {"name": "EndPosition", "position": [2.4, -3.2]}]}]}]})";
    }

protected:
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    }

    std::string levels;
    Controller* app = nullptr;
    GameController* game = nullptr;
};

// The flow fixture with a quiet script runner: Play("{...}, {...}") runs those actions.
class ScriptedFlowFixture : public FlowFixture, public QuietScript {
protected:
    bool Play(const std::string& actions) { return RunScript(("{\"actions\": [" + actions + "]}").c_str()); }
    // A level asset of the normal family under that number.
    void WriteLevel(int level, const std::string& text) {
        std::filesystem::create_directories(levels + "/NormalRemote1");
        std::ofstream(levels + "/NormalRemote1/Level " + std::to_string(level) + ".json") << text;
    }
};

}  // namespace zr::test
