#pragma once
// Finds and loads the asset of a level by name and starts it: on demand (one map in memory,
// reloaded only when the family or number changes) or from maps preloaded under per-family
// holders, as the "OptimizeV7" preference chooses.

#include <array>
#include <vector>

#include "core/ICleanable.h"
#include "core/IOnLevelFinished.h"
#include "core/LevelMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "services/LevelData.h"

namespace zr {

class LevelGenerator : public SingleInstance<LevelGenerator>, public ICleanable, public IOnLevelFinished {
    ZR_COMPONENT(LevelGenerator)
public:
    ZR_INSTANCE_NAME(Instance)

    std::vector<Ref<GameObject>> mapholder;  // one holder per family (preloaded path)
    std::array<std::vector<Ref<LevelMap>>, kGameModeCount> levelMaps;
    Ref<GameObject> listLevel;
    // The map in play (on demand, a child of this loader; preloaded, one of levelMaps).
    Ref<LevelMap> selectedLevelMap;
    LevelDataRef selectedLevelData;
    IOnLevelFinished* listenner = nullptr;
    std::vector<int> levelCounts;
    bool isInit = false;
    int currentMode = 0;
    int currentLevel = 0;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;

    // The one owner of the level in play: the map last set up (null before the first level).
    static LevelMap* CurrentMap();
    // A map set up by other means becomes the map in play (tests and tools that build a map
    // themselves).
    static void Adopt(LevelMap* map);

    // Loads (if needed) and starts the level; false (logged) when its asset is missing or broken.
    // With "OptimizeV7" 0 the preloaded maps are used, and a level missing from them is loaded
    // on demand instead (logged).
    bool SetUp(IOnLevelFinished* listenner, const LevelDataRef& levelData);
    void Clean() override;
    void OnFinished(LevelMap* levelMap, int totalStar, bool isSkipped) override;
    void Init();

    // Builds a level's map from its asset file (detached); null with a logged error naming the asset.
    static std::unique_ptr<GameObject> LoadLevelAsset(const std::string& assetName,
                                                      std::string* error = nullptr);
    // The same from a level asset file anywhere (a level of the player's own); label names it in
    // the messages.
    static std::unique_ptr<GameObject> LoadLevelFile(const std::string& path, const std::string& label,
                                                     std::string* error = nullptr);
    // What keeps a loaded level tree from being played (no template, no start or end position, a
    // people count below 0 or above kMaxPeople); empty when it can be played. The loader refuses
    // such a level, and the level check reports the same lines.
    static std::vector<std::string> PlayableProblems(const GameObject& root);
    static constexpr int kMaxPeople = 100;
    // Where a level's asset lives: assets/levels/<asset name>.json, or under the folder given to
    // SetLevelsDir (tests and level authoring; empty: back to assets/levels).
    static std::string AssetPath(const std::string& assetName);
    static void SetLevelsDir(const std::string& dir);

private:
    bool SetUpOnDemand(IOnLevelFinished* listenner, const LevelDataRef& levelData);
    bool SetUpPreloaded(IOnLevelFinished* listenner, const LevelDataRef& levelData);
    // Hides the map in play and lets it go (destroyed when this loader loaded it).
    void DropSelected();
    // The selected map was loaded by this loader (and is destroyed when another replaces it).
    bool ownsSelected_ = false;
    // The outside file the selected map came from (empty: the catalogue's asset).
    std::string currentFile_;
    static inline Ref<LevelMap> adopted_;
};

}  // namespace zr
