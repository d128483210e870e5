/*
 * Keeps a table of scenes by index and switches the world between them, either at once or spread
 * over several ticks. Both routes end in Activate, which destroys the old scene's roots, takes a
 * new scene handle and only then brings in the new objects. File scenes are built detached before
 * that step, so a broken file leaves the current scene untouched. Builder scenes create their
 * objects straight in the world, so their function runs inside Activate, after the handle has
 * changed. One asynchronous load is held at a time.
 */
#include "engine/scene/SceneManager.h"
#include "engine/base/JsonText.h"

#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"

namespace zr {
namespace {

struct SceneInfo {
    std::string name;
    std::function<void()> build;
    std::string assetPath;
};

struct Loading {
    // Shared with the caller of LoadSceneAsync, so the operation can still be read after this
    // record is gone.
    std::shared_ptr<AsyncOperation> op;
    int frames = 0;
    std::vector<std::unique_ptr<GameObject>> roots;  // file scenes are built detached while loading
    bool built = false;
    bool ok = true;
};

struct State {
    std::map<int, SceneInfo> scenes;
    int active = -1;
    // World starts with handle 1, so counting from 2 keeps the first loaded scene apart from
    // objects added before it.
    int nextHandle = 2;
    std::unique_ptr<Loading> loading;
};
// Never destroyed: a scene still loading at exit holds objects whose components unregister from
// other lists (cameras, canvases) that may be gone by then.
State& S() {
    static State* s = new State();
    return *s;
}

bool BuildFile(const SceneInfo& info, std::vector<std::unique_ptr<GameObject>>& out) {
    std::string path = Paths::Asset(info.assetPath);
    std::string text, why;
    if (!ReadTextFile(path, text, &why)) {
        Log::Error("SCENE: cannot read ", path, " (", why, ")");
        return false;
    }
    Json j;
    if (!JsonText::Parse(text, j, &why, true)) {
        Log::Error("SCENE: ", path, ": ", why);
        return false;
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Log::Error("SCENE: ", path, ": expected {\"objects\": [nodes]}");
        return false;
    }
    for (const Json& node : j["objects"]) {
        LoadContext ctx(path);
        auto go = PrefabLoader::Build(node, ctx);
        // Roots built before the failing node stay in out; the callers discard the whole vector,
        // so a partly built scene never reaches the world.
        if (!go) return false;
        out.push_back(std::move(go));
    }
    return true;
}

void Activate(int index, std::vector<std::unique_ptr<GameObject>>* prebuilt) {
    auto& s = S();
    int old = World::CurrentSceneHandle();
    World::DestroySceneRoots(old);
    // The new handle must be set before roots are added, because AddRoot stamps the current one on
    // them. Objects kept across the load retain their older handle, so later calls here pass them
    // by.
    World::SetCurrentSceneHandle(s.nextHandle++);
    s.active = index;
    const SceneInfo& info = s.scenes[index];
    if (prebuilt) {
        for (auto& r : *prebuilt) World::AddRoot(std::move(r));
        prebuilt->clear();
    } else if (info.build) {
        info.build();
    }
    Log::Info("SCENE: loaded ", info.name, " (", index, ")");
}

}  // namespace

void SceneManager::Register(int index, const std::string& name, std::function<void()> build) {
    S().scenes[index] = SceneInfo{name, std::move(build), {}};
}

void SceneManager::RegisterFile(int index, const std::string& name, const std::string& assetPath) {
    S().scenes[index] = SceneInfo{name, nullptr, assetPath};
}

int SceneManager::IndexOf(const std::string& name) {
    // The map runs in ascending index order, so of two scenes with the same name the lowest index
    // is returned.
    for (auto& [i, info] : S().scenes)
        if (info.name == name) return i;
    return -1;
}

int SceneManager::SceneCount() {
    return static_cast<int>(S().scenes.size());
}

bool SceneManager::LoadScene(int index) {
    auto& s = S();
    auto it = s.scenes.find(index);
    if (it == s.scenes.end()) {
        Log::Error("SCENE: no scene with index ", index);
        return false;
    }
    if (!it->second.assetPath.empty()) {
        std::vector<std::unique_ptr<GameObject>> roots;
        if (!BuildFile(it->second, roots)) return false;
        Activate(index, &roots);
    } else {
        Activate(index, nullptr);
    }
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto& s = S();
    if (!s.scenes.contains(index)) {
        Log::Error("SCENE: no scene with index ", index);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex = index;
    // Assigning drops a load still in progress together with its roots, so only the latest request
    // can reach Activate.
    s.loading = std::make_unique<Loading>();
    s.loading->op = op;
    return op;
}

void SceneManager::Tick() {
    auto& s = S();
    if (!s.loading) return;
    Loading& l = *s.loading;
    AsyncOperation& op = *l.op;
    ++l.frames;
    const SceneInfo& info = s.scenes[op.sceneIndex];
    // Loading takes three frames (read, build, ready), then waits for permission at 0.9.
    if (l.frames == 1) {
        op.progress = 0.3f;
        return;
    }
    if (l.frames == 2) {
        // A builder scene has nothing to prepare here, since its function would put objects into
        // the running scene.
        if (!info.assetPath.empty()) l.ok = BuildFile(info, l.roots);
        l.built = true;
        op.progress = 0.6f;
        return;
    }
    op.progress = 0.9f;
    if (!l.ok) {
        // A broken scene file keeps the current scene; the operation ends without switching.
        Log::Error("SCENE: load of ", info.name, " failed; staying on the current scene");
        op.isDone = true;
        s.loading.reset();
        return;
    }
    if (!op.allowSceneActivation) return;
    // Everything needed later is taken out first, because the reset frees l. The reset comes
    // before Activate so that a new LoadSceneAsync made by a builder or an Awake is not thrown
    // away afterwards.
    auto keep = l.op;
    auto roots = std::move(l.roots);
    bool fromFile = !info.assetPath.empty();
    int index = op.sceneIndex;
    s.loading.reset();
    Activate(index, fromFile ? &roots : nullptr);
    keep->progress = 1.0f;
    keep->isDone = true;
}

int SceneManager::ActiveSceneIndex() {
    return S().active;
}

std::string SceneManager::ActiveSceneName() {
    auto& s = S();
    auto it = s.scenes.find(s.active);
    return it == s.scenes.end() ? std::string() : it->second.name;
}

void SceneManager::Reset() {
    auto& s = S();
    s.scenes.clear();
    s.active = -1;
    s.loading.reset();
}

}  // namespace zr
