#pragma once
// Scenes by index: each is a JSON file of root objects (assets/scenes/NAME.json, {"objects": [nodes]})
// or a builder function. Loading replaces the current scene's roots, keeping objects marked
// DontDestroyOnLoad. Asynchronous loads take a few frames; their progress holds at exactly 0.9
// until activation is allowed, then the scene switches and progress reads 1.

#include <functional>
#include <memory>
#include <string>

namespace zr {

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    int sceneIndex = -1;
};

class SceneManager {
public:
    // A scene made in code: build creates its roots (GameObject::Create, Instantiate...).
    static void Register(int index, const std::string& name, std::function<void()> build);
    // A scene read from assets/scenes/<file>.
    static void RegisterFile(int index, const std::string& name, const std::string& assetPath);
    static int IndexOf(const std::string& name);
    static int SceneCount();

    // Replaces the current scene at once; false (logged) when the index is unknown or the file is broken.
    static bool LoadScene(int index);
    // Starts loading over the next frames; null when the index is unknown.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);

    static int ActiveSceneIndex();
    static std::string ActiveSceneName();

    // Frame loop: advances the asynchronous load.
    static void Tick();
    // Forgets registrations and the active scene (tests).
    static void Reset();
};

}  // namespace zr
