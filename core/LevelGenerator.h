#pragma once
// Finds and loads the asset of a level by name and starts it: on demand (one map in memory,
// reloaded only when the family or number changes) or from maps preloaded under per-family
// holders, as the "OptimizeV7" preference chooses.

#include <array>
#include <vector>

#include "core/ICleanable.h"
#include "core/IOnLevelFinished.h"
#include "core/LevelData.h"
#include "engine/scene/Component.h"

namespace zr {

class LevelMap;

class LevelGenerator : public Component, public ICleanable, public IOnLevelFinished {
    ZR_COMPONENT(LevelGenerator)
public:
    static inline LevelGenerator* Instance = nullptr;

    std::vector<Ref<GameObject>> mapholder;  // one holder per family (preloaded path)
    std::array<std::vector<LevelMap*>, kGameModeCount> levelMaps;
    Ref<GameObject> listLevel;
    LevelMap* selectedLevelMap = nullptr;
    LevelDataRef selectedLevelData;
    IOnLevelFinished* listenner = nullptr;
    std::vector<int> levelCounts;
    bool isInit = false;
    int currentMode = 0;
    int currentLevel = 0;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;

    // Loads (if needed) and starts the level; false (logged) when its asset is missing or broken.
    bool SetUp(IOnLevelFinished* listenner, const LevelDataRef& levelData);
    void Clean() override;
    void OnFinished(LevelMap* levelMap, int totalStar, bool isSkipped) override;
    void Init();

    // Builds a level's map from its asset file (detached); null with a logged error naming the asset.
    static std::unique_ptr<GameObject> LoadLevelAsset(const std::string& assetName,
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
};

}  // namespace zr
