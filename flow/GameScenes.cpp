#include "flow/GameScenes.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"

namespace zr {

void GameScenes::RegisterAll() {
    SceneManager::RegisterFile(kLoading, "Loading", "scenes/Loading.json");
    SceneManager::RegisterFile(kGame, "Game", "scenes/Game.json");
}

bool GameScenes::LoadGame() {
    RegisterAll();
    return SceneManager::LoadScene(kGame);
}

bool GameScenes::LoadLoading() {
    RegisterAll();
    return SceneManager::LoadScene(kLoading);
}

bool GameScenes::LoadNamed(const std::string& name) {
    // A name is a plain file name: no folders, so a script cannot reach outside the scenes.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        name.find("..") != std::string::npos) {
        Log::Error("SCENE: not a scene name: \"", name, "\"");
        return false;
    }
    std::string rel = "scenes/" + name + ".json";
    if (!Files::IsFile(Paths::Asset(rel))) {
        Log::Error("SCENE: no scene file ", Paths::Asset(rel));
        return false;
    }
    RegisterAll();
    SceneManager::RegisterFile(kNamedScene, name, rel);
    return SceneManager::LoadScene(kNamedScene);
}

}  // namespace zr
