#include "core/DataLoader.h"

#include "engine/scene/ComponentRegistry.h"
#include "flow/Controller.h"

namespace zr {

void DataLoader::Awake() {
    if (!Instance) Instance = this;
    Load();
}

void DataLoader::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::array<Data, kGameModeCount>& DataLoader::Load() {
    if (built_) return loadedData;
    for (int m = 0; m < kGameModeCount; ++m) {
        GameMode mode = static_cast<GameMode>(m);
        Data& d = loadedData[static_cast<size_t>(m)];
        d.data.clear();
        for (int level = 1; level <= Controller::GetTotalLevel(mode); ++level)
            d.Add(LevelData::Make(level, mode));
    }
    built_ = true;
    return loadedData;
}

ZR_REGISTER_COMPONENT(DataLoader);

}  // namespace zr
