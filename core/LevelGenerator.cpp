#include "core/LevelGenerator.h"

#include <filesystem>

#include "core/LevelMap.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Prefab.h"
#include "flow/Controller.h"

namespace zr {

void LevelGenerator::Awake() {
    if (!Instance) Instance = this;
}

void LevelGenerator::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelGenerator::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("mapholder", mapholder);
}

namespace {
std::string& LevelsDir() {
    static std::string dir;
    return dir;
}
}  // namespace

void LevelGenerator::SetLevelsDir(const std::string& dir) {
    LevelsDir() = dir;
}

std::string LevelGenerator::AssetPath(const std::string& assetName) {
    if (!LevelsDir().empty()) return LevelsDir() + "/" + assetName + ".json";
    return Paths::Asset("levels/" + assetName + ".json");
}

std::unique_ptr<GameObject> LevelGenerator::LoadLevelAsset(const std::string& assetName, std::string* error) {
    std::string path = AssetPath(assetName);
    if (!Files::IsFile(path)) {
        std::string msg = "level asset \"" + assetName + "\" not found (" + path + ")";
        Log::Error("LEVEL: ", msg);
        if (error) *error = msg;
        return nullptr;
    }
    std::vector<std::string> errors;
    auto root = PrefabLoader::FromFile(path, &errors);
    if (!root) {
        std::string msg =
            "level asset \"" + assetName + "\" is broken: " + (errors.empty() ? "?" : errors[0]);
        Log::Error("LEVEL: ", msg);
        if (error) *error = msg;
        return nullptr;
    }
    if (!root->GetComponent<LevelMap>()) {
        std::string msg = "level asset \"" + assetName + "\" has no LevelMap on its root";
        Log::Error("LEVEL: ", msg);
        if (error) *error = msg;
        return nullptr;
    }
    if (auto problems = PlayableProblems(*root); !problems.empty()) {
        std::string msg = "level asset \"" + assetName + "\" cannot be played: " + problems[0];
        Log::Error("LEVEL: ", msg);
        if (error) *error = msg;
        return nullptr;
    }
    return root;
}

std::vector<std::string> LevelGenerator::PlayableProblems(const GameObject& root) {
    std::vector<std::string> out;
    const GameObject* tmpl = root.child(0);
    if (!tmpl) {
        out.push_back("the root has no template (first child)");
    } else if (const GameObject* stat = tmpl->FindChild("Static"); !stat) {
        out.push_back("the template has no \"Static\"");
    } else {
        if (!stat->FindChild("StartPosition")) out.push_back("\"Static\" has no \"StartPosition\"");
        if (!stat->FindChild("EndPosition")) out.push_back("\"Static\" has no \"EndPosition\"");
    }
    if (const LevelMap* map = root.GetComponent<LevelMap>()) {
        auto count = [&](const char* field, int v, int min) {
            if (v < min || v > kMaxPeople)
                out.push_back(std::string(field) + " " + std::to_string(v) + " is outside " +
                              std::to_string(min) + " to " + std::to_string(kMaxPeople));
        };
        count("totalManInHouse", map->totalManInHouse, 0);
        count("totalManRequire", map->totalManRequire, 1);
        count("totalManMax", map->totalManMax, 1);
    }
    return out;
}

void LevelGenerator::Init() {
    if (isInit) return;
    isInit = true;
    for (int m = 0; m < kGameModeCount; ++m) {
        auto& list = levelMaps[static_cast<size_t>(m)];
        list.clear();
        GameObject* holder =
            m < static_cast<int>(mapholder.size()) ? mapholder[static_cast<size_t>(m)].get() : nullptr;
        if (!holder) continue;
        int count = Controller::GetTotalLevel(static_cast<GameMode>(m));
        // A holder with fewer maps than the family's count ends that family's list.
        for (int i = 0; i < count; ++i) {
            GameObject* child = holder->child(i);
            LevelMap* map = child ? child->GetComponent<LevelMap>() : nullptr;
            if (!map) break;
            list.push_back(map);
        }
    }
}

bool LevelGenerator::SetUp(IOnLevelFinished* l, const LevelDataRef& levelData) {
    if (!levelData) return false;
    int mode = static_cast<int>(levelData->mode);
    if (PlayerPrefs::GetInt("OptimizeV7", 1) != 0) {
        if (mode != currentMode || levelData->level != currentLevel || !selectedLevelMap) {
            if (selectedLevelMap) GameObject::DestroyImmediate(selectedLevelMap->gameObject());
            selectedLevelMap = nullptr;
            currentMode = -1;
            currentLevel = 0;
            auto root = LoadLevelAsset(LevelAssetName(levelData->mode, levelData->level));
            if (!root) return false;
            root->setName("Level " + std::to_string(levelData->level));
            GameObject* go = gameObject()->AddChild(std::move(root));
            selectedLevelMap = go->GetComponent<LevelMap>();
            selectedLevelMap->Init();
        }
        currentMode = mode;
        currentLevel = levelData->level;
        selectedLevelData = levelData;
        selectedLevelMap->SetUp(levelData, l);
        selectedLevelMap->Show();
        return true;
    }
    Init();
    Clean();
    selectedLevelData = levelData;
    listenner = l;
    auto& list = levelMaps[static_cast<size_t>(mode)];
    int index = levelData->level - 1;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Error("LEVEL: no preloaded map for ", LevelAssetName(levelData->mode, levelData->level));
        selectedLevelMap = nullptr;
        return false;
    }
    selectedLevelMap = list[static_cast<size_t>(index)];
    selectedLevelMap->SetUp(levelData, this);
    listLevel = mode < static_cast<int>(mapholder.size()) ? mapholder[static_cast<size_t>(mode)] : nullptr;
    return true;
}

void LevelGenerator::Clean() {
    if (selectedLevelMap) selectedLevelMap->gameObject()->SetActive(false);
}

void LevelGenerator::OnFinished(LevelMap* levelMap, int totalStar, bool) {
    if (listenner) listenner->OnFinished(levelMap, totalStar, false);
}

ZR_REGISTER_COMPONENT(LevelGenerator);

}  // namespace zr
