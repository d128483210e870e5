#include "core/DataLoader.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/LevelCatalogue.h"

namespace zr {

void DataLoader::Awake() {
    Load();
}

void DataLoader::OnDestroy() {}

std::array<Data, kGameModeCount>& DataLoader::Load() {
    if (built_) return loadedData;
    for (int m = 0; m < kGameModeCount; ++m) {
        GameMode mode = static_cast<GameMode>(m);
        Data& d = loadedData[static_cast<size_t>(m)];
        d.data.clear();
        for (int level = 1; level <= LevelCatalogue::GetTotalLevel(mode); ++level)
            d.Add(LevelData::Make(level, mode));
    }
    built_ = true;
    return loadedData;
}

ZR_REGISTER_COMPONENT(DataLoader);

}  // namespace zr
