/*
 * Turns a level record into a running map, either by loading its asset file or by picking a map
 * that already stands in the scene. SetUp chooses the path: the preloaded one indexes lists that
 * Init builds from the family holders, while the on-demand one builds a tree from a file, checks
 * it and hangs it under this object. Both share selectedLevelMap and the current mode, level and
 * file, and ownsSelected_ tells whether dropping the map destroys it or just hides it. Results go
 * straight to the caller's listener on demand, and through OnFinished for preloaded maps.
 */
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
#include "services/LevelCatalogue.h"
#include "services/PrefKeys.h"

namespace zr {

void LevelGenerator::Awake() {}

void LevelGenerator::OnDestroy() {}

void LevelGenerator::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("mapholder", mapholder);
}

namespace {
// A function-local static is built on first use, so the folder can be set or read without
// depending on the order in which other statics are initialised.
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
    return LoadLevelFile(AssetPath(assetName), assetName, error);
}

// Each check relies on the one before it: the file exists, it parses to a tree, the root carries a
// LevelMap, and PlayableProblems finds nothing. The first failure is logged, copied to error when
// the caller passed one, and ends the load with null. On success error is left untouched, and the
// caller owns the returned tree.
std::unique_ptr<GameObject> LevelGenerator::LoadLevelFile(const std::string& path,
                                                          const std::string& assetName, std::string* error) {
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

// Collects problems instead of stopping at the first, though a missing parent hides the checks on
// its children. The people counts are checked even without a template. Both bounds are allowed:
// for a minimum of 0, counts of 0 and 100 pass, while -1 adds "totalManRequire -1 is outside 0 to
// 100".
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
        // 0: a level won by breaking its glass.
        count("totalManRequire", map->totalManRequire, 0);
        // The minimum is 1 because StarRule gives three stars once saved reaches this count, so 0
        // would grant them with nobody saved.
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
        int count = LevelCatalogue::GetTotalLevel(static_cast<GameMode>(m));
        // A holder with fewer maps than the family's count ends that family's list.
        for (int i = 0; i < count; ++i) {
            GameObject* child = holder->child(i);
            LevelMap* map = child ? child->GetComponent<LevelMap>() : nullptr;
            // Stopping at a gap keeps list position equal to level number minus one. With maps at
            // children 0, 1 and 3, levels 1 and 2 are listed and the map at child 3 cannot pass
            // for level 3.
            if (!map) break;
            list.push_back(map);
        }
    }
}

// The loader's selection comes first; the adopted map answers when there is no loader or it has
// nothing selected.
LevelMap* LevelGenerator::CurrentMap() {
    if (Instance && Instance->selectedLevelMap) return Instance->selectedLevelMap.get();
    return adopted_.get();
}

// The map is remembered even without a loader, so CurrentMap still finds it. With one, a different
// map that the loader had loaded is hidden, and clearing ownsSelected_ makes the next on-demand
// setup load afresh.
void LevelGenerator::Adopt(LevelMap* map) {
    adopted_ = map;
    if (!Instance) return;
    if (Instance->ownsSelected_ && Instance->selectedLevelMap && Instance->selectedLevelMap.get() != map)
        Instance->selectedLevelMap->gameObject()->SetActive(false);
    Instance->selectedLevelMap = map;
    Instance->ownsSelected_ = false;
}

bool LevelGenerator::SetUp(IOnLevelFinished* l, const LevelDataRef& levelData) {
    if (!levelData) return false;
    // A record that names its own file skips the preloaded lists, which are indexed by family and
    // number alone.
    if (PrefKeys::OptimizeV7.Get() == 0 && levelData->file.empty()) {
        if (SetUpPreloaded(l, levelData)) return true;
        Log::Warning("LEVEL: no preloaded map for ", LevelAssetName(levelData->mode, levelData->level),
                     "; loading it on demand");
    }
    return SetUpOnDemand(l, levelData);
}

bool LevelGenerator::SetUpOnDemand(IOnLevelFinished* l, const LevelDataRef& levelData) {
    int mode = static_cast<int>(levelData->mode);
    // A replay of the same family, number and file reuses the loaded map; LevelMap::SetUp then
    // makes a fresh copy from its template. A map that was adopted or preloaded is not reused
    // here.
    if (!ownsSelected_ || mode != currentMode || levelData->level != currentLevel ||
        levelData->file != currentFile_ || !selectedLevelMap) {
        DropSelected();
        // Cleared before loading, so that after a failed load these fields do not still describe
        // the dropped level.
        currentMode = -1;
        currentLevel = 0;
        currentFile_.clear();
        auto root = levelData->file.empty()
                        ? LoadLevelAsset(LevelAssetName(levelData->mode, levelData->level))
                        : LoadLevelFile(levelData->file, "my level " + levelData->custom);
        if (!root) return false;
        currentFile_ = levelData->file;
        root->setName("Level " + std::to_string(levelData->level));
        GameObject* go = gameObject()->AddChild(std::move(root));
        selectedLevelMap = go->GetComponent<LevelMap>();
        ownsSelected_ = true;
        selectedLevelMap->Init();
    }
    currentMode = mode;
    currentLevel = levelData->level;
    selectedLevelData = levelData;
    listenner = l;
    selectedLevelMap->SetUp(levelData, l);
    selectedLevelMap->Show();
    return true;
}

bool LevelGenerator::SetUpPreloaded(IOnLevelFinished* l, const LevelDataRef& levelData) {
    Init();
    int mode = static_cast<int>(levelData->mode);
    auto& list = levelMaps[static_cast<size_t>(mode)];
    int index = levelData->level - 1;
    // Levels count from 1 and the list from 0. This test comes before DropSelected, so a miss
    // leaves the current map alone for the on-demand path to handle.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)])
        return false;
    DropSelected();
    currentFile_.clear();
    selectedLevelData = levelData;
    listenner = l;
    selectedLevelMap = list[static_cast<size_t>(index)];
    currentMode = mode;
    currentLevel = levelData->level;
    selectedLevelMap->SetUp(levelData, this);
    listLevel = mode < static_cast<int>(mapholder.size()) ? mapholder[static_cast<size_t>(mode)] : nullptr;
    return true;
}

// The map is hidden first, then destroyed at once if this loader loaded it. A preloaded map stays
// under its holder, ready to be selected again.
void LevelGenerator::DropSelected() {
    Clean();
    if (ownsSelected_ && selectedLevelMap) GameObject::DestroyImmediate(selectedLevelMap->gameObject());
    selectedLevelMap = nullptr;
    ownsSelected_ = false;
}

void LevelGenerator::Clean() {
    if (selectedLevelMap) selectedLevelMap->gameObject()->SetActive(false);
}

// SetUpPreloaded registers this loader as the map's listener, so the result is passed on from here
// to the listener given to SetUp.
void LevelGenerator::OnFinished(LevelMap* levelMap, int totalStar, bool) {
    if (listenner) listenner->OnFinished(levelMap, totalStar, false);
}

ZR_REGISTER_COMPONENT(LevelGenerator);

}  // namespace zr
