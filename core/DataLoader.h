#pragma once
// The level catalogue: one list of level records per family, built once when the component is
// created, with every record linked to its successor.

#include <array>

#include "core/Data.h"
#include "engine/scene/Component.h"

namespace zr {

class DataLoader : public Component {
    ZR_COMPONENT(DataLoader)
public:
    static inline DataLoader* Instance = nullptr;

    std::array<Data, kGameModeCount> loadedData;

    void Awake() override;
    void OnDestroy() override;
    // The catalogue, built on first use.
    std::array<Data, kGameModeCount>& Load();

private:
    bool built_ = false;
};

}  // namespace zr
