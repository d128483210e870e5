#include "flow/GameScenes.h"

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

}  // namespace zr
