/*
 * Builds one list of level records per game mode on first need and answers lookups from it. Find
 * goes through Load, so a lookup made before Awake still gets a filled table.
 */
#include "core/DataLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "services/LevelCatalogue.h"

namespace zr {

void DataLoader::Awake() {
    Load();
}

void DataLoader::OnDestroy() {}

LevelDataRef DataLoader::Find(GameMode mode, int level) {
    int m = static_cast<int>(mode);
    if (m < 0 || m >= kGameModeCount) {
        Log::Error("GAME: no family ", m, " in the level catalogue");
        return nullptr;
    }
    const Data& list = Load()[static_cast<size_t>(m)];
    // Levels count from 1: with 30 records, 1 and 30 pass while 0 and 31 return null.
    if (level < 1 || level > list.Count()) {
        Log::Error("GAME: ", GameModeName(mode), " has no level ", level);
        return nullptr;
    }
    return list.Get(level);
}

std::array<Data, kGameModeCount>& DataLoader::Load() {
    if (built_) return loadedData;
    for (int m = 0; m < kGameModeCount; ++m) {
        GameMode mode = static_cast<GameMode>(m);
        Data& d = loadedData[static_cast<size_t>(m)];
        // The lists are public, so anything put there before the build is dropped.
        d.data.clear();
        for (int level = 1; level <= LevelCatalogue::GetTotalLevel(mode); ++level)
            d.Add(LevelData::Make(level, mode));
    }
    built_ = true;
    return loadedData;
}

ZR_REGISTER_COMPONENT(DataLoader);

}  // namespace zr
