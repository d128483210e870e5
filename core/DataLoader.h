#pragma once
// The level catalogue: one list of level records per family, built once when the component is
// created, with every record linked to its successor.

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "services/Data.h"

namespace zr {

class DataLoader : public SingleInstance<DataLoader> {
    ZR_COMPONENT(DataLoader)
public:
    ZR_INSTANCE_NAME(Instance)

    std::array<Data, kGameModeCount> loadedData;

    void Awake() override;
    void OnDestroy() override;
    // The catalogue, built on first use.
    std::array<Data, kGameModeCount>& Load();
    // The record of a level; null (logged) when the family or the level is not in the catalogue.
    LevelDataRef Find(GameMode mode, int level);

private:
    bool built_ = false;
};

}  // namespace zr
